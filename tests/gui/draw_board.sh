#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws a small board through the real window under Xvfb with xdotool:
# two pads, a track between them, an SMD pad, a save; the ground plane on
# with a net typed beside its button, undone, the plane off; then the SMD pad moved
# by the arrow keys and a second save. The saved files must hold those
# objects where they were drawn: the track ending on the pad centres, the SMD
# pad two grid steps further right.
# Usage: draw_board.sh TRACORA SAVED_OBJECTS [SCREENSHOT.png]
set -euo pipefail

tracora=$1
saved_objects=$2
fail_shot=${3:-}
# A German desktop: the window speaks German, with its hotkeys.
lang=de_DE.UTF-8
source "$(dirname "$0")/window_session.sh"
start_window || fail "the window did not come up"
find_canvas

# The canvas takes the keys once clicked; Esc is Standard, nothing changes.
click_canvas 660 450
key Escape
until_true "Edit mode" is_checked SB_Standard
# Two pads (P), a track from one to the other (L), then an SMD pad (S).
mode_key p SB_Circle
click_canvas 460 350
click_canvas 760 350
key Escape
mode_key l SB_Line
click_canvas 460 350
click_canvas 760 350
click_canvas 760 350 3
key Escape
mode_key s SB_SMDPad
click_canvas 610 550
key Escape
until_true "Edit mode" is_checked SB_Standard
# Save under a name.
key ctrl+s
wait_dialog "Speichern unter"
answer_file "$work/drawn.trc6"
cp "$work/drawn.trc6" "$work/before.trc6"
# The ground plane of the active layer, and its net typed into the box
# beside the button: the box shows only while the plane is on; Ctrl+Z takes
# the net back; the plane goes off again (no undo step, nothing else moved).
focus_main
hidden CB_AutoMasseNetz || fail "the plane-net box shows without a plane"
click_widget SB_AutoMasse
until_true "the ground plane to be on" is_checked SB_AutoMasse
click_widget CB_AutoMasseNetz
box_has_keys() { widget CB_AutoMasseNetz; [[ ${answer[focus]:-} == 1 ]]; }
until_true "the keys to go to the plane-net box" box_has_keys
type_text GND
key Return
until_true "the plane net GND" widget_text_is CB_AutoMasseNetz GND
focus_main
click_canvas 660 450
key ctrl+z
until_true "Undo to take the plane net back" widget_text_is CB_AutoMasseNetz ""
click_widget SB_AutoMasse
until_true "the plane-net box to hide with the plane" hidden CB_AutoMasseNetz
# Select the SMD pad, move it two grid steps to the right, save again.
focus_main
click_canvas 610 550
key Right Right
key ctrl+s
until_true "the move to be saved" file_changed "$work/drawn.trc6" "$work/before.trc6"
[[ -n $fail_shot ]] && x import -window root "$fail_shot"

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
