#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the window tests after they set `tracora`: the program in a
# folder of its own with the German language file (the hotkeys the tests
# press are the German ones, whatever lies beside the build), its own
# settings and its own X server. `start_window` brings both up and leaves the
# window's id in `window`; `x` runs a client on that server. A script may set
# `language` (1 English, 2 French), `screen` (WIDTHxHEIGHT) and the array
# `app_args` (the program's arguments) before.
for tool in Xvfb xauth xdotool; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# The screen's size; a test may set `screen`, or `screen_w` and `screen_h`,
# before sourcing this file.
screen=${screen:-${screen_w:-1400}x${screen_h:-1000}}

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

# The program runs from a folder of its own with the language file it needs:
# the hotkeys are those of that language, whatever lies beside the build.
language=${language:-0}
screen_w=${screen%x*} screen_h=${screen#*x}
mkdir -p "$work/bin"
cp "$tracora" "$work/bin/tracora"
printf '[Sprache]\r\nSprache=%s\r\n' "$language" >"$work/bin/SPRACHE.INI"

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
  for _ in $(seq 300); do
    [[ -s $work/display ]] && { display=:$(head -n1 "$work/display"); break; }
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n $display ]] || { echo "Xvfb did not report a display" >&2; return 1; }
  xauth -f "$auth" add "$display" MIT-MAGIC-COOKIE-1 "$cookie"
  # A loaded machine may take seconds to bring the server up.
  for _ in $(seq 300); do x xdotool getmouselocation >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not answer on $display" >&2
  return 1
}
start_app() {
  DISPLAY=$display XAUTHORITY=$auth QT_QPA_PLATFORM=xcb "$work/bin/tracora" ${app_args[@]+"${app_args[@]}"} >"$work/app.log" 2>&1 &
  app_pid=$!
  window=
  for _ in $(seq 300); do
    window=$(x xdotool search --onlyvisible --name '^Tracora' 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the window did not show" >&2
  cat "$work/app.log" >&2
  return 1
}
start_window() {
# Only the start-up is tried again: the server or the window may fail to come
# up on a loaded machine. Once the window shows, every step counts.
started=
for attempt in 1 2 3; do
  if start_x && start_app; then started=1; break; fi
  echo "start-up attempt $attempt failed" >&2
  stop_x
done
[[ -n $started ]] || return 1
x xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" "$screen_w" "$screen_h"
sleep 0.5
}
