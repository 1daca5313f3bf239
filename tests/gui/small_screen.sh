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
fail_shot=$shot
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
start_window || fail "the window did not come up"
# Every panel shows, the autorouter's too: it opens with its mode (A), once
# the canvas has the keys.
for panel in P_Makros TDRC_Dlg P_Eigenschaften P_Bauteile P_Selector TAutoRouter; do
  [[ $panel == TAutoRouter ]] && { find_canvas; click_canvas 200 200; mode_key a SB_AutoRoute; }
  until_true "the panel $panel to show" usable_widget "$panel"
done
eval "$(x xdotool getwindowgeometry --shell "$window")"
echo "window ${WIDTH}x${HEIGHT} at ${X},${Y}"
(( X >= 0 && Y >= 0 && X + WIDTH <= screen_w && Y + HEIGHT <= screen_h )) ||
  fail "the window does not fit the screen: ${WIDTH}x${HEIGHT} at ${X},${Y}"
(( WIDTH == screen_w && HEIGHT == screen_h )) ||
  fail "the window did not take the whole screen: ${WIDTH}x${HEIGHT}"

# The smallest size the window's layout allows, as it tells the X server:
# larger than the screen, the bottom of the window (tabs, status bar) would
# be cut off however the window is placed.
command -v xprop >/dev/null || fail "missing: xprop (x11-utils)"
hints=$(x xprop -id "$window" WM_NORMAL_HINTS)
read -r min_w min_h < <(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$hints")
echo "minimum ${min_w}x${min_h}"
[[ -n $min_w && -n $min_h ]] || fail "the window gives no minimum size: $hints"
(( min_w <= screen_w && min_h <= screen_h )) ||
  fail "the window needs ${min_w}x${min_h}, more than the screen"

# The status bar lies whole on the screen.
widget StatusBar
[[ ${answer[visible]:-} == 1 && ${answer[rect]:-} == "${answer[shown]:-}" ]] ||
  fail "the status bar is cut off: ${answer[shown]:-} of ${answer[rect]:-} shows"

x import -window root "$work/screen.png"
[[ -n $shot ]] && cp "$work/screen.png" "$shot"
# The bottom rows (tabs and status bar) are drawn by the window: Xvfb's bare
# screen is black, the window's status bar is not.
for row in $((screen_h - 5)) $((screen_h - 30)); do
  mean=$(convert "$work/screen.png" -crop "${screen_w}x1+0+${row}" -colorspace Gray -format '%[fx:mean]' info:)
  echo "row $row mean $mean"
  awk -v m="$mean" 'BEGIN { exit !(m > 0.5) }' || fail "row $row is not the window's"
done
echo "small screen OK"
