#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the pictures of the README and the manual from the real window under
# Xvfb, in English at 1366x768: "Your first board" step by step (the steps of
# the window test tests/gui/first_board.sh), then the bundled example in the
# main window. Run by hand after a change of the window; not part of CI.
# Usage: tools/screenshots/take.sh [BUILD_DIR] (default ./build)
# Writes the manual's docs/manual/images/first-board-*.png and the README's
# docs/screenshots/main-window.png, edit-selection.png and photo-view.png.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
tracora=$build/src/app/tracora
saved_objects=$build/tests/gui/saved_objects
manual_pictures=$root/docs/manual/images
pictures=$root/docs/screenshots
mkdir -p "$manual_pictures"
for f in "$tracora" "$saved_objects"; do [[ -x $f ]] || { echo "missing: $f (build it first)" >&2; exit 1; }; done
command -v convert >/dev/null || { echo "missing: convert" >&2; exit 1; }
lang=en_US.UTF-8
screen=1366x768
source "$root/tests/gui/window_session.sh"

# Each picture is the whole screen, which the window fills: its dialogs and
# menus are windows of their own. Stored small: 256 colours are plenty for a
# window's flat colours.
save_window() {
  x import -window root "$work/shot.png"
  convert "$work/shot.png" -strip -colors 256 -define png:compression-level=9 "PNG8:$1"
  echo "$(basename "$1")"
}
# The steps' pictures, but the second part's dialog (the first one shows it)
# and the finished export.
shot() {
  case $1 in component-D1 | done) return ;; esac
  save_window "$manual_pictures/first-board-$1.png"
}
source "$root/tests/gui/first_board_steps.sh"

# --- Your first board ---
start_window || exit 1
out=$work/out
mkdir -p "$out"
project=$out/blinker.trc6
new_board "LED blinker"
choose_macro "Resistors THT" "R-axial-7.62"
drag_macro 14 15 R1 330
choose_macro "Diodes" "LED-5mm"
drag_macro 29 15 D1 red
mode_key c SB_Connect
save_project "$project"
mapfile -t pads < <(saved_pads "$project")
read -r r_x r_y <<<"$(printf '%s\n' "${pads[0]}" "${pads[1]}" | sort -g -k1,1 | tail -n1)"
read -r d_x d_y <<<"$(printf '%s\n' "${pads[2]}" "${pads[3]}" | sort -g -k1,1 | head -n1)"
connect_pads "$r_x" "$r_y" "$d_x" "$d_y"
open_check
check_board check-findings
autoroute "$r_x" "$r_y" "$d_x" "$d_y"
# The plane on the active (bottom) copper, then the photo view of it.
focus_canvas
click_widget SB_AutoMasse
until_true "the ground plane to be switched on" is_checked SB_AutoMasse
pointer_away
shot plane
check_board check
focus_canvas
mode_key v SB_RealAnsicht
pointer_away
sleep 1  # the picture settles
shot photo
key Escape
save_project "$project"
export_gerber
export_drill "$out/blinker.drl"
export_parts "$out/blinker-parts.txt"
stop_x

# --- The example in the main window ---
# The same picture as the window's photo view, written without a window.
"$tracora" --photo "$work/photo.png" "$root/examples/example.trc6"
convert "$work/photo.png" -strip -define png:compression-level=9 "$pictures/photo-view.png"
echo "photo-view.png"

cp "$root/examples/example.trc6" "$work/example.trc6"
app_args=("$work/example.trc6")
start_window || exit 1
board_w=50 board_h=34
menu_item M_Options M_ZoomBoard
sleep 1  # the picture settles
# The example's outline is the edge of its working space: the largest dark
# shape on the screen.
pointer_away
x import -window root "$work/screen.png"
read -r -a board_px <<<"$(convert "$work/screen.png" -colorspace gray -threshold 40% -negate \
  -define connected-components:verbose=true -define connected-components:area-threshold=1000 \
  -connected-components 4 null: |
  awk '$NF == "gray(255)" { split($2, g, /[x+]/); if (g[1] * g[2] > best) { best = g[1] * g[2]
    box = g[3] " " g[4] " " g[3] + g[1] - 1 " " g[4] + g[2] - 1 } } END { print box }')"
# The Board menu open.
click_action M_Board
until_true "the Board menu to open" usable_action M_AddBoard
save_window "$pictures/main-window.png"
key Escape
# A click on a pad of the 555 (the fifth part) selects the whole component.
mapfile -t pads < <(saved_pads "$work/example.trc6")
focus_main
pixel_at ${pads[16]}
click_at "${px[@]}"
pointer_away
sleep 1  # the picture settles
save_window "$pictures/edit-selection.png"
