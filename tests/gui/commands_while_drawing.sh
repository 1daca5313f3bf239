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
shot=${2:-}
source "$(dirname "$0")/window_session.sh"
start_window || exit 1

alive() {
  kill -0 "$app_pid" 2>/dev/null || { echo "the program ended $1" >&2; cat "$work/app.log" >&2; exit 1; }
}
act() {
  alive "before: xdotool $*"
  x xdotool "$@"
  sleep 0.2
}
at() { act mousemove --window "$window" "$1" "$2"; }
click() { at "$1" "$2"; act click "${3:-1}"; }
key() { act key "$@"; }

# The canvas takes the keys once clicked; Esc is Standard. Two pads (P).
click 700 600
key Escape
key p
click 500 500
click 800 500
key Escape
# Track mode (L): one click starts a track; Select all and Cut take the
# pads; the pointer moves on over the canvas.
key l
click 600 700
key ctrl+a
key ctrl+x
at 650 720
at 700 740
at 750 760
alive "after Cut while a track was drawn"
# A track of two vertices is being drawn when Paste starts; a click places
# the pads. The track ends as ESC would end it.
click 400 300
click 700 300
at 700 350
key ctrl+v
click 600 800
key Escape
alive "after Paste while a track was drawn"
# The origin key while a track is drawn.
key l
click 900 400
key 0
at 950 450
key Escape
alive "after the origin key while a track was drawn"

key ctrl+s
dialog=
for _ in $(seq 100); do
  dialog=$(x xdotool search --onlyvisible --name '^(Speichern unter|Save as)$' 2>/dev/null | head -n1 || true)
  [[ -n $dialog ]] && break
  sleep 0.1
done
[[ -n $dialog ]] || { echo "the save dialog did not open" >&2; alive "before saving"; exit 1; }
sleep 0.5
act key ctrl+a
x xdotool type --delay 20 "$work/drawn.trc6"
sleep 0.3
act key Return
for _ in $(seq 100); do [[ -s $work/drawn.trc6 ]] && break; sleep 0.1; done
if [[ -n $shot ]] && command -v import >/dev/null; then
  x import -window root "$shot"
fi
[[ -s $work/drawn.trc6 ]] || { echo "nothing was saved" >&2; cat "$work/app.log" >&2; exit 1; }
alive "after saving"

info=$("$tracora" --info "$work/drawn.trc6")
echo "$info"
expect() {
  grep -Eq "$1" <<<"$info" || { echo "expected '$1' in the saved file's info" >&2; exit 1; }
}
expect '^ *Objects: 3$'
expect '^ *pads: 2 '
expect '^ *tracks: 1 '
echo "commands while drawing OK"
