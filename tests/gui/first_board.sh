#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "Your first board" through the real window under Xvfb, as a newcomer on a
# 1366 x 768 English desktop meets it: no language file, the locale
# en_US.UTF-8, the default panels. English menus; a new board with an
# outline, a resistor and an LED dragged from the macro library with their
# IDs and values; "C" right after the drop starts a connection, drawn
# between them; the design rule check, its verdict in sight, lists it
# unrouted; the connection routed by the autorouter and the check clean;
# then Gerber, drill and part list written.
# The files must hold what was done: the routed track from pad to pad, a
# clean check, copper and drill files that gerbv renders, a hit per pad in
# the drill file and both parts in the part list.
# Usage: first_board.sh TRACORA SAVED_OBJECTS [SCREENSHOT.png]
set -euo pipefail

tracora=$1
saved_objects=$2
fail_shot=${3:-}
lang=en_US.UTF-8
screen=1366x768
here=$(dirname "$0")
source "$here/window_session.sh"
source "$here/first_board_steps.sh"
for tool in gerbv convert; do command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }; done
[[ ! -e $work/bin/SPRACHE.INI ]] || fail "the program has a language file"
start_window || fail "the window did not come up"

# The menus speak the locale's language.
for menu in "M_File &File" "M_Edit &Edit" "M_Options &Options"; do
  action "${menu%% *}"
  [[ ${answer[text]:-} == "${menu#* }" ]] || fail "the menu ${menu%% *} reads \"${answer[text]:-}\", not \"${menu#* }\""
done

out=$work/out
mkdir -p "$out"
project=$out/blinker.trc6

new_board "LED blinker"
choose_macro "Resistors THT" "R-axial-7.62"
drag_macro 14 15 R1 330
choose_macro "Diodes" "LED-5mm"
drag_macro 29 15 D1 red
# The keys belong to the drawing area right after the drop: "C" is the
# Connection mode, not a search in the library.
mode_key c SB_Connect
save_project "$project"
mapfile -t pads < <(saved_pads "$project")
((${#pads[@]} == 4)) || fail "the saved board has ${#pads[@]} pads, not the 2 + 2 of the parts"
echo "pads (mm from the outline's corner):"; printf '  %s\n' "${pads[@]}"
# The resistor's right pad to the LED's left pad: both on one line, nothing between.
read -r r_x r_y <<<"$(printf '%s\n' "${pads[0]}" "${pads[1]}" | sort -g -k1,1 | tail -n1)"
read -r d_x d_y <<<"$(printf '%s\n' "${pads[2]}" "${pads[3]}" | sort -g -k1,1 | head -n1)"
connect_pads "$r_x" "$r_y" "$d_x" "$d_y"
open_check
check_board check-findings
((findings)) || fail "the window's check does not list the unrouted connection"
autoroute "$r_x" "$r_y" "$d_x" "$d_y"
check_board check
((!findings)) || fail "the window's check lists findings on the routed board"
save_project "$project"
export_gerber
export_drill "$out/blinker.drl"
export_parts "$out/blinker-parts.txt"
shot "done"

# The routed track runs from one connected pad centre to the other.
"$saved_objects" "$project" | awk -v corner="$(outline_corner "$project")" -v ax="$r_x" -v ay="$r_y" -v bx="$d_x" -v by="$d_y" '
  BEGIN { split(corner, c, " ") }
  function near(x, y, mx, my) { return (x - c[1] - mx * 10000) ^ 2 + (y - c[2] - my * 10000) ^ 2 <= 4 }
  $1 == "track" && ((near($2, $3, ax, ay) && near($(NF - 1), $NF, bx, by)) ||
                    (near($2, $3, bx, by) && near($(NF - 1), $NF, ax, ay))) { routed++ }
  END { exit routed == 1 ? 0 : 1 }' || fail "no single track runs from the resistor's pad to the LED's"

# The check with the built-in limits finds nothing.
"$work/bin/tracora" --drc --defaults "$project" || fail "the design rule check has findings"

# gerbv renders each copper side and the drill file: exit 0 and a picture
# of more than one colour.
for file in "$out/blinker_copper_top.gbr" "$out/blinker_copper_bottom.gbr" "$out/blinker.drl"; do
  [[ -s $file ]] || fail "$file is missing"
  gerbv -x png -D 200 -b '#000000' -o "$work/gerbv.png" "$file" >"$work/gerbv.log" 2>&1 ||
    { cat "$work/gerbv.log" >&2; fail "gerbv does not render $file"; }
  colours=$(convert "$work/gerbv.png" -format %k info:)
  ((colours > 1)) || fail "gerbv's picture of $file is empty"
  echo "gerbv: $(basename "$file"), $colours colours"
done
# One drill hit per pad: the resistor's two and the LED's two.
hits=$(grep -cE '^X-?[0-9.]+Y-?[0-9.]+' "$out/blinker.drl" || true)
((hits == 4)) || fail "the drill file has $hits hits, not 4"

# The part list names both parts with their values.
cat "$out/blinker-parts.txt"
grep -Pq '\tR1\t330\t' "$out/blinker-parts.txt" || fail "the part list does not name R1 330"
grep -Pq '\tD1\tred\t' "$out/blinker-parts.txt" || fail "the part list does not name D1 red"
echo "first board OK"
