#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Nets, footprints and placement of KiCad's demo boards, as pcbnew sees them.

    kicad_demo_nets.py OUT_FOLDER

Finds the demo boards where the Debian package kicad-demos installed them
and writes, per board, a folder OUT_FOLDER/<board>/ holding:
  netlist.net       KiCad's netlist format: every footprint as a component
                    (ref, value, footprint), every net with its nodes;
  fp.pretty/fp<i>.kicad_mod
                    footprint i in library form (front side, not turned,
                    origin at 0, 0);
  placement.tsv     "i ref x y angle flipped" per footprint (nm, KiCad's y
                    down; the library form is turned by angle degrees
                    counter-clockwise, then mirrored top to bottom when
                    flipped, then moved to x, y);
  pads.tsv          "ref number x y net" per pad with a number;
  copper_layers     the board's number of copper layers.
A reference used twice gets "#2", "#3", ... appended. Prints the folders.
"""
import os
import subprocess
import sys

import pcbnew


def demo_boards():
    files = subprocess.run(["dpkg", "-L", "kicad-demos"], capture_output=True, text=True, check=True).stdout
    return sorted(f for f in files.splitlines() if f.endswith(".kicad_pcb") and os.path.isfile(f))


def quoted(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_board(path, out):
    board = pcbnew.LoadBoard(path)
    os.makedirs(out, exist_ok=True)
    lib = out + "/fp.pretty"
    os.makedirs(lib, exist_ok=True)
    seen = {}
    components = []
    nets = {}
    placement = []
    pads = []
    for i, fp in enumerate(board.GetFootprints()):
        ref = fp.GetReference()
        seen[ref] = seen.get(ref, 0) + 1
        if seen[ref] > 1:
            ref = "%s#%d" % (ref, seen[ref])
        components.append((ref, fp.GetValue(), fp.GetFPIDAsString()))
        for pad in fp.Pads():
            number = pad.GetNumber()
            if not number:
                continue
            pos = pad.GetPosition()
            pads.append("%s\t%s\t%d\t%d\t%s" % (ref, number, pos.x, pos.y, pad.GetNetname()))
            if pad.GetNetCode() > 0:
                nodes = nets.setdefault(pad.GetNetname(), [])
                if (ref, number) not in nodes:
                    nodes.append((ref, number))
        pos = fp.GetPosition()
        flipped = fp.IsFlipped()
        if flipped:
            fp.Flip(pos, False)
        placement.append("%d\t%s\t%d\t%d\t%.6f\t%d" % (i, ref, pos.x, pos.y, fp.GetOrientationDegrees(), flipped))
        fp.SetOrientationDegrees(0)
        fp.SetPosition(pcbnew.wxPoint(0, 0))
        fp.SetFPID(pcbnew.LIB_ID("fp", "fp%d" % i))
        pcbnew.FootprintSave(lib, fp)
    with open(out + "/netlist.net", "w", encoding="utf-8") as f:
        f.write('(export (version "E")\n  (components\n')
        for ref, value, footprint in components:
            f.write("    (comp (ref %s) (value %s) (footprint %s))\n" % (quoted(ref), quoted(value), quoted(footprint)))
        f.write("  )\n  (nets\n")
        for code, (name, nodes) in enumerate(sorted(nets.items()), 1):
            f.write('    (net (code "%d") (name %s)' % (code, quoted(name)))
            for ref, number in nodes:
                f.write("\n      (node (ref %s) (pin %s))" % (quoted(ref), quoted(number)))
            f.write(")\n")
        f.write("  )\n)\n")
    with open(out + "/placement.tsv", "w", encoding="utf-8") as f:
        f.write("\n".join(placement) + "\n")
    with open(out + "/pads.tsv", "w", encoding="utf-8") as f:
        f.write("\n".join(pads) + "\n")
    with open(out + "/copper_layers", "w", encoding="utf-8") as f:
        f.write("%d\n" % board.GetCopperLayerCount())


def main():
    out = sys.argv[1]
    boards = demo_boards()
    if not boards:
        sys.exit("no demo boards: is kicad-demos installed?")
    for path in boards:
        name = os.path.splitext(os.path.basename(path))[0].replace(" ", "_")
        write_board(path, os.path.join(out, name))
        print(os.path.join(out, name))


if __name__ == "__main__":
    main()
