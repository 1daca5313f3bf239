#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window on a 1366 x 768 screen with every side panel open, through the
# real window under Xvfb: the window's layout needs no more than the screen
# and the window keeps to it, so the status bar and the board tabs along its
# bottom are on screen; its bottom rows are the window's, not the bare screen.
# (Seen failing with QT_SCALE_FACTOR=1.5, which cuts the status bar off.)
# Usage: small_screen.sh TRACORA [SCREENSHOT.png]
set -euo pipefail

tracora=$1
shot=${2:-}
screen_w=1366
screen_h=768
source "$(dirname "$0")/window_session.sh"
# Every panel the settings can open.
cat >>"$XDG_DATA_HOME/Tracora60/TRACORA60.INI" <<'INI'
[Optionen]
Makro=1
DRC=1
Eigenschaften=1
Bauteile=1
Selector=1
INI
start_window || exit 1
alive() {
  kill -0 "$app_pid" 2>/dev/null || { echo "the program ended $1" >&2; cat "$work/app.log" >&2; exit 1; }
}
# The autorouter's panel opens with its mode (A); the canvas takes the key once clicked.
x xdotool mousemove --window "$window" 300 400 click 1
sleep 0.3
x xdotool key a
sleep 1
alive "after opening the panels"

eval "$(x xdotool getwindowgeometry --shell "$window")"
echo "window ${WIDTH}x${HEIGHT} at ${X},${Y}"
(( X >= 0 && Y >= 0 && X + WIDTH <= screen_w && Y + HEIGHT <= screen_h )) ||
  { echo "the window does not fit the screen: ${WIDTH}x${HEIGHT} at ${X},${Y}" >&2; exit 1; }
(( WIDTH == screen_w && HEIGHT == screen_h )) ||
  { echo "the window did not take the whole screen: ${WIDTH}x${HEIGHT}" >&2; exit 1; }

# The smallest size the window's layout allows, as it tells the X server:
# larger than the screen, the bottom of the window (tabs, status bar) would
# be cut off however the window is placed.
command -v xprop >/dev/null || { echo "missing: xprop (x11-utils)" >&2; exit 1; }
hints=$(x xprop -id "$window" WM_NORMAL_HINTS)
read -r min_w min_h < <(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$hints")
echo "minimum ${min_w}x${min_h}"
[[ -n $min_w && -n $min_h ]] || { echo "the window gives no minimum size: $hints" >&2; exit 1; }
(( min_w <= screen_w && min_h <= screen_h )) ||
  { echo "the window needs ${min_w}x${min_h}, more than the screen" >&2; exit 1; }

command -v import >/dev/null || { echo "missing: import (ImageMagick)" >&2; exit 1; }
x import -window root "$work/screen.png"
[[ -n $shot ]] && cp "$work/screen.png" "$shot"
# The bottom rows (tabs and status bar) are drawn by the window: Xvfb's bare
# screen is black, the window's status bar is not.
for row in $((screen_h - 5)) $((screen_h - 30)); do
  mean=$(convert "$work/screen.png" -crop "${screen_w}x1+0+${row}" -colorspace Gray -format '%[fx:mean]' info:)
  echo "row $row mean $mean"
  awk -v m="$mean" 'BEGIN { exit !(m > 0.5) }' || { echo "row $row is not the window's" >&2; exit 1; }
done
echo "small screen OK"
