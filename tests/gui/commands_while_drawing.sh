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
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
app_pid=
xvfb_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself and writes its number to the file,
# so parallel runs never race for the same one.
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 300); do
  [[ -s $work/display ]] && { display=:$(head -n1 "$work/display"); break; }
  sleep 0.1
done
[[ -n $display ]] || { echo "Xvfb did not report a display" >&2; exit 1; }
export DISPLAY=$display
# A loaded machine may take seconds to bring the server up.
xvfb_up=
for _ in $(seq 300); do xdotool getmouselocation >/dev/null 2>&1 && { xvfb_up=1; break; }; sleep 0.1; done
[[ -n $xvfb_up ]] || { echo "Xvfb did not start on $display" >&2; exit 1; }

# Its own settings: a fresh data folder, English, the window at a known place.
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
mkdir -p "$XDG_DATA_HOME/Tracora60"
cat > "$XDG_DATA_HOME/Tracora60/TRACORA60.INI" <<'INI'
[Window]
WindowMax=0
WindowX=0
WindowY=0
WindowW=1400
WindowH=1000
INI
QT_QPA_PLATFORM=xcb "$tracora" >"$work/app.log" 2>&1 &
app_pid=$!

window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^Tracora' 2>/dev/null | head -n1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "the window did not show" >&2; cat "$work/app.log" >&2; exit 1; }
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1400 1000
sleep 0.5

alive() {
  kill -0 "$app_pid" 2>/dev/null || { echo "the program ended $1" >&2; cat "$work/app.log" >&2; exit 1; }
}
act() {
  alive "before: xdotool $*"
  xdotool "$@"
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
  dialog=$(xdotool search --onlyvisible --name '^(Speichern unter|Save as)$' 2>/dev/null | head -n1 || true)
  [[ -n $dialog ]] && break
  sleep 0.1
done
[[ -n $dialog ]] || { echo "the save dialog did not open" >&2; alive "before saving"; exit 1; }
sleep 0.5
act key ctrl+a
xdotool type --delay 20 "$work/drawn.trc6"
sleep 0.3
act key Return
for _ in $(seq 100); do [[ -s $work/drawn.trc6 ]] && break; sleep 0.1; done
if [[ -n $shot ]] && command -v import >/dev/null; then
  import -window root "$shot"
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
