#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Commands while a track is drawn, through the real window under Xvfb with
# xdotool: Select all and Cut after the first click of a track, then the
# pointer moves on; Paste and a click while a second track is drawn. The
# program must still run, and the saved file must hold the finished track
# and the two pasted pads, nothing else.
# Usage: commands_while_drawing.sh TRACORA [SCREENSHOT.png]
set -euo pipefail

tracora=$1
fail_shot=${2:-}
# A German desktop: the window speaks German, with its hotkeys.
lang=de_DE.UTF-8
source "$(dirname "$0")/window_session.sh"
start_window || fail "the window did not come up"
find_canvas

# The canvas takes the keys once clicked; Esc is Standard. Two pads (P).
click_canvas 660 450
key Escape
until_true "Edit mode" is_checked SB_Standard
mode_key p SB_Circle
click_canvas 460 350
click_canvas 760 350
key Escape
# Track mode (L): one click starts a track; Select all and Cut take the
# pads; the pointer moves on over the canvas.
mode_key l SB_Line
click_canvas 560 550
key ctrl+a
key ctrl+x
move_canvas 610 570
move_canvas 660 590
move_canvas 710 610
alive
# A track of two vertices is being drawn when Paste starts; a click places
# the pads. The track ends as ESC would end it.
click_canvas 360 150
click_canvas 660 150
move_canvas 660 200
key ctrl+v
click_canvas 560 650
key Escape
alive
# The origin key while a track is drawn.
mode_key l SB_Line
click_canvas 860 250
key 0
move_canvas 910 300
key Escape
until_true "Edit mode" is_checked SB_Standard

key ctrl+s
wait_dialog "Speichern unter"
answer_file "$work/drawn.trc6"
[[ -n $fail_shot ]] && x import -window root "$fail_shot"
alive

info=$("$tracora" --info "$work/drawn.trc6")
echo "$info"
expect() {
  grep -Eq "$1" <<<"$info" || fail "expected '$1' in the saved file's info"
}
expect '^ *Objects: 3$'
expect '^ *pads: 2 '
expect '^ *tracks: 1 '
echo "commands while drawing OK"
