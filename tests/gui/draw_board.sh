#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws a small board through the real window under Xvfb with xdotool:
# two pads, a track between them, an SMD pad, a save; then the SMD pad moved
# by the arrow keys and a second save. The saved files must hold those
# objects where they were drawn: the track ending on the pad centres, the SMD
# pad two grid steps further right.
# Usage: draw_board.sh TRACORA SAVED_OBJECTS [SCREENSHOT.png]
set -euo pipefail

tracora=$1
saved_objects=$2
shot=${3:-}
source "$(dirname "$0")/window_session.sh"
start_window || exit 1

act() { x xdotool "$@"; sleep 0.2; }
at() { act mousemove --window "$window" "$1" "$2"; }
click() { at "$1" "$2"; act click "${3:-1}"; }
key() { act key "$@"; }
screenshot() { [[ -n $shot ]] && x import -window root "$shot" || true; }
fail() {
  echo "FAIL: $*" >&2
  cat "$work/app.log" >&2
  screenshot
  exit 1
}

# Waits until the file exists and differs from the copy given (if any).
wait_saved() {
  local file=$1 before=${2:-}
  for _ in $(seq 100); do
    if [[ -s $file ]] && { [[ -z $before ]] || ! cmp -s "$file" "$before"; }; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The canvas takes the keys once clicked; Esc is Standard, nothing changes.
click 700 600
key Escape
# Two pads (P), a track from one to the other (L), then an SMD pad (S).
key p
click 500 500
click 800 500
key Escape
key l
click 500 500
click 800 500
click 800 500 3
key Escape
key s
click 650 700
key Escape
# Save under a name.
key ctrl+s
dialog=
for _ in $(seq 100); do
  dialog=$(x xdotool search --onlyvisible --name '^Speichern unter$' 2>/dev/null | head -n1 || true)
  [[ -n $dialog ]] && break
  sleep 0.1
done
[[ -n $dialog ]] || fail "the save dialog did not open"
sleep 0.5
act key ctrl+a
x xdotool type --delay 20 "$work/drawn.trc6"
sleep 0.3
act key Return
wait_saved "$work/drawn.trc6" || fail "nothing was saved"
cp "$work/drawn.trc6" "$work/before.trc6"
# Select the SMD pad, move it two grid steps to the right, save again.
click 650 700
key Right Right
key ctrl+s
wait_saved "$work/drawn.trc6" "$work/before.trc6" || fail "the move was not saved"
screenshot

before=$("$saved_objects" "$work/before.trc6") || fail "the first save does not read back"
after=$("$saved_objects" "$work/drawn.trc6") || fail "the second save does not read back"
echo "first save:"; echo "$before"
echo "second save:"; echo "$after"

# The checks, on the coordinates in units (0.1 µm).
awk -v before="$before" -v after="$after" '
  function read(text, o,    n, lines, i, f, k) {
    n = split(text, lines, "\n")
    for (i = 1; i <= n; i++) {
      k = split(lines[i], f, " ")
      if (f[1] == "grid") o["grid"] = f[2]
      else if (f[1] == "pad") { o["pads"]++; o["pad" o["pads"] "x"] = f[2]; o["pad" o["pads"] "y"] = f[3] }
      else if (f[1] == "smd") { o["smds"]++; o["smdx"] = f[2]; o["smdy"] = f[3] }
      else if (f[1] == "track") { o["tracks"]++; o["points"] = (k - 1) / 2
        o["t1x"] = f[2]; o["t1y"] = f[3]; o["t2x"] = f[k - 1]; o["t2y"] = f[k] }
      else if (f[1] == "other") o["others"]++
    }
  }
  function abs(v) { return v < 0 ? -v : v }
  function check(ok, what) { if (!ok) { print "FAIL: " what > "/dev/stderr"; bad = 1 } }
  BEGIN {
    read(before, a); read(after, b)
    check(a["pads"] == 2 && a["tracks"] == 1 && a["smds"] == 1 && a["others"] == 0,
          "the first save holds not two pads, one track and one SMD pad")
    check(b["pads"] == 2 && b["tracks"] == 1 && b["smds"] == 1 && b["others"] == 0,
          "the second save holds not two pads, one track and one SMD pad")
    # The pads lie 300 pixels apart on one line; the track runs from one
    # centre to the other.
    check(a["pad1y"] == a["pad2y"] && a["pad1x"] < a["pad2x"], "the pads are not side by side")
    check(a["points"] == 2, "the track has " a["points"] " points, not 2")
    check(abs(a["t1x"] - a["pad1x"]) <= 1 && abs(a["t1y"] - a["pad1y"]) <= 1, "the track does not start on the first pad")
    check(abs(a["t2x"] - a["pad2x"]) <= 1 && abs(a["t2y"] - a["pad2y"]) <= 1, "the track does not end on the second pad")
    # Two arrow presses: two grid steps to the right, nothing else moved.
    check(a["grid"] > 0 && a["grid"] == b["grid"], "no grid, or a changed one")
    check(abs(b["smdx"] - a["smdx"] - 2 * a["grid"]) <= 1 && abs(b["smdy"] - a["smdy"]) <= 1,
          "the SMD pad moved by " b["smdx"] - a["smdx"] ", " b["smdy"] - a["smdy"] ", not two grid steps of " a["grid"] " to the right")
    check(a["pad1x"] == b["pad1x"] && a["pad2x"] == b["pad2x"] && a["t1x"] == b["t1x"] && a["t2x"] == b["t2x"],
          "more than the SMD pad moved")
    exit bad
  }' || fail "the saved coordinates are wrong"

# The command line reads the same file.
info=$("$work/bin/tracora" --info "$work/drawn.trc6")
echo "$info"
grep -Eq '^ *Objects: 4$' <<<"$info" || fail "--info does not list the 4 objects"
echo "drawn board OK"
