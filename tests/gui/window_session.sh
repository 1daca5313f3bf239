#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the window tests after they set `tracora`: the program in a
# folder of its own, its own settings, its own X server, a fixed locale and
# the window's test probe. `start_window` brings both up and leaves the
# window's id in `window`; `x` runs a client on that server. A script may set
# before: `lang` (the locale, default en_US.UTF-8: the window's language
# follows it), `language` (0 German, 1 English, 2 French: a language file
# beside the program, which wins over the locale), `screen` (WIDTHxHEIGHT)
# and the array `app_args` (the program's arguments).
#
# Nothing here sleeps for a fixed time to let the window catch up: every
# step waits, up to `patience` seconds, for the state it needs, asking the
# window's probe (`ask`, `widget`, `action`) where a control is and what it
# shows, by the control's object name.
for tool in Xvfb xauth xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# The screen's size; a test may set `screen`, or `screen_w` and `screen_h`,
# before sourcing this file.
screen=${screen:-${screen_w:-1400}x${screen_h:-1000}}
# How long a step may wait for the window, in seconds: generous, for a
# loaded machine.
patience=${patience:-90}

work=$(mktemp -d)
app_pid=
xvfb_pid=
stop_x() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  app_pid= xvfb_pid=
}
cleanup() {
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT

# The locale is fixed: the window's language and hotkeys follow it.
export LANG=${lang:-en_US.UTF-8}
unset LC_ALL LC_MESSAGES LANGUAGE
screen_w=${screen%x*} screen_h=${screen#*x}
mkdir -p "$work/bin"
cp "$tracora" "$work/bin/tracora"
if [[ -n ${language:-} ]]; then
  printf '[Sprache]\r\nSprache=%s\r\n' "$language" >"$work/bin/SPRACHE.INI"
fi

# Its own settings: a fresh data folder, the window at a known place.
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
mkdir -p "$XDG_DATA_HOME/Tracora60"
cat >"$XDG_DATA_HOME/Tracora60/TRACORA60.INI" <<INI
[Window]
WindowMax=0
WindowX=0
WindowY=0
WindowW=$screen_w
WindowH=$screen_h
INI

# A test that cannot check what it came for fails: with the program's log
# and, when the test names one, a picture of the screen.
fail() {
  echo "FAIL: $*" >&2
  [[ -f $work/app.log ]] && cat "$work/app.log" >&2
  [[ -n ${fail_shot:-} && -n ${display:-} ]] && x import -window root "$fail_shot" 2>/dev/null
  exit 1
}

# Its own X server with its own authority file: the server picks a free
# display itself (-displayfd), so other servers on the machine never meet
# this one, and only clients holding the cookie get in. Every client is given
# DISPLAY and XAUTHORITY explicitly.
auth=$work/Xauthority
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
display=
x() { DISPLAY=$display XAUTHORITY=$auth "$@"; }
start_x() {
  : >"$auth"
  # The server takes every cookie of the file, whatever display it names.
  xauth -f "$auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
  : >"$work/display"
  Xvfb -displayfd 3 -auth "$auth" -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display=
  for _ in $(seq $((patience * 10))); do
    [[ -s $work/display ]] && { display=:$(head -n1 "$work/display"); break; }
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n $display ]] || { echo "Xvfb did not report a display" >&2; return 1; }
  xauth -f "$auth" add "$display" MIT-MAGIC-COOKIE-1 "$cookie"
  for _ in $(seq $((patience * 10))); do x xdotool getmouselocation >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not answer on $display" >&2
  return 1
}

# --- the window's probe ---
probe=$work/probe
probe_id=0
declare -A answer
# ask COMMAND [NAME]: the probe's answer in `answer` (key -> value).
ask() {
  local id=$((++probe_id)) line key value
  mkdir -p "$probe"
  printf '%s %s\n' "$id" "$*" >"$probe/request.new"
  mv "$probe/request.new" "$probe/request"
  for _ in $(seq $((patience * 20))); do
    if [[ -f $probe/answer ]] && [[ $(head -n1 "$probe/answer") == "id $id" ]]; then
      answer=()
      while IFS= read -r line; do
        key=${line%% *} value=${line#* }
        [[ $key == "$line" ]] && value=
        answer[$key]=$value
      done < <(tail -n +2 "$probe/answer")
      return 0
    fi
    alive
    sleep 0.05
  done
  fail "the window's probe did not answer \"$*\""
}
widget() { ask widget "$1"; }
action() { ask action "$1"; }
alive() { [[ -z $app_pid ]] || kill -0 "$app_pid" 2>/dev/null || fail "the program ended"; }
# until DESCRIPTION COMMAND...: runs COMMAND until it succeeds, at most
# `patience` seconds; fails the test with DESCRIPTION otherwise.
until_true() {
  local what=$1 end=$((SECONDS + patience))
  shift
  while ! "$@"; do
    ((SECONDS < end)) || fail "waited ${patience} s in vain: $what"
    sleep 0.1
  done
}
# The probe's answer for a widget or action that shows and can be used.
usable_widget() { widget "$1"; [[ ${answer[visible]:-} == 1 && ${answer[enabled]:-} == 1 ]] && shown_some; }
usable_action() { action "$1"; [[ ${answer[visible]:-} == 1 && ${answer[enabled]:-} == 1 ]]; }
shown_some() { local r=(${answer[shown]:-0 0 0 0}); ((r[2] > 0 && r[3] > 0)); }
# The middle of the last answer's shown part (or rect), screen pixels, in `mid`.
middle() {
  local r=(${answer[${1:-shown}]:-0 0 0 0})
  mid=($((r[0] + r[2] / 2)) $((r[1] + r[3] / 2)))
}
act() {
  alive
  x xdotool "$@"
}
key() { act key "$@"; }
type_text() { act type --delay 30 "$1"; }
# Screen pixels (the window lies at 0,0 of the screen).
click_at() { act mousemove "$1" "$2" click "${3:-1}"; }
# A click on a control found by its object name, once it shows and is enabled.
click_widget() {
  until_true "\"$1\" to show and be usable" usable_widget "$1"
  middle
  click_at "${mid[@]}"
}
# A click on a menu item or tool button found by its action's object name
# (the menu, or the menu bar, must be open, or its tool bar shown).
click_action() {
  until_true "the menu item \"$1\" to show" usable_action "$1"
  middle rect
  click_at "${mid[@]}"
}
# A menu command: its menu in the menu bar, then the item.
menu_item() {
  click_action "$1"
  click_action "$2"
}
# The keys go to the widget named NAME.
has_focus() { ask focus; [[ ${answer[widget]:-} == "$1" ]]; }
wait_focus() { until_true "the keys to go to \"$1\"" has_focus "$1"; }
widget_text_is() { widget "$1"; [[ ${answer[text]:-} == "$2" ]]; }
is_checked() { widget "$1"; [[ ${answer[checked]:-} == 1 ]]; }
file_written() { [[ -s $1 ]]; }

# Without a window manager nobody hands the keys to a new dialog or back to
# the main window.
focus_main() { act windowfocus --sync "$window"; }
# The pointer out of the way (over the status bar), for a clean picture.
pointer_away() { act mousemove 5 "$((screen_h - 5))"; }

active_window_is() { ask focus; [[ ${answer[window]:-} == "$1" ]]; }
# Waits until COUNT top-level windows are titled TITLE (exactly), the newest
# of them other than the window BEFORE, and it has the keys; its id in
# `dialog`.
dialog_shows() {
  local title=$1 count=$2 before=$3 ids
  ids=$(x xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | sort -n || true)
  [[ -n $ids ]] && (($(wc -l <<<"$ids") >= count)) && [[ $(tail -n1 <<<"$ids") != "$before" ]] || return 1
  dialog=$(tail -n1 <<<"$ids")
}
wait_dialog() {
  local title
  title=$(sed 's/[][()|.*+?^$\\{}]/\\&/g' <<<"$1")
  dialog=
  until_true "the dialog \"$1\" to open" dialog_shows "$title" "${2:-1}" "${3:-}"
  act windowfocus --sync "$dialog"
  until_true "the dialog \"$1\" to take the keys" active_window_is "$1"
}
hidden() { widget "$1"; [[ ${answer[visible]:-} != 1 ]]; }
wait_closed() { until_true "\"$1\" to close" hidden "$1"; }
# Types VALUE into the field named NAME, over what it holds.
fill() {
  click_widget "$1"
  key ctrl+a
  type_text "$2"
}
# A file dialog's name field has the keys: the whole path, then Return; the
# file must then be written.
answer_file() {
  key ctrl+a
  type_text "$1"
  key Return
  until_true "$1 to be written" file_written "$1"
}
not_busy() { ask focus; [[ ${answer[busy]:-} == 0 ]]; }

# KEY switches the drawing area to the mode of the button BUTTON.
mode_key() {
  key "$1"
  until_true "the key \"$1\" to switch to $2" is_checked "$2"
}

# The file exists and differs from the copy BEFORE.
file_changed() { [[ -s $1 ]] && ! cmp -s "$1" "$2"; }

start_app() {
  DISPLAY=$display XAUTHORITY=$auth QT_QPA_PLATFORM=xcb TRACORA_TEST_PROBE=$probe \
    "$work/bin/tracora" ${app_args[@]+"${app_args[@]}"} >"$work/app.log" 2>&1 &
  app_pid=$!
  window=
  for _ in $(seq $((patience * 10))); do
    window=$(x xdotool search --onlyvisible --name '^Tracora' 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the window did not show" >&2
  cat "$work/app.log" >&2
  return 1
}
window_fills_screen() { widget Form1; [[ ${answer[rect]:-} == "0 0 $screen_w $screen_h" ]]; }
start_window() {
  # Only the start-up is tried again: the server or the window may fail to
  # come up on a loaded machine. Once the window shows, every step counts.
  local started=
  for attempt in 1 2 3; do
    if start_x && start_app; then started=1; break; fi
    echo "start-up attempt $attempt failed" >&2
    stop_x
  done
  [[ -n $started ]] || return 1
  x xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" "$screen_w" "$screen_h"
  until_true "the window to fill the screen" window_fills_screen
  # The drawing area shows and has the keys.
  until_true "the drawing area to show" usable_widget PaintBox1
  act windowfocus --sync "$window"
}

# The drawing area's top left corner on the screen, in `canvas`; `on_canvas
# DX DY` gives the screen pixel DX DY into it, in `px`.
find_canvas() {
  until_true "the drawing area to show" usable_widget PaintBox1
  read -r -a canvas <<<"${answer[shown]}"
}
on_canvas() { px=($((canvas[0] + $1)) $((canvas[1] + $2))); }
click_canvas() { on_canvas "$1" "$2"; click_at "${px[@]}" "${3:-1}"; }
move_canvas() { on_canvas "$1" "$2"; act mousemove "${px[@]}"; }
