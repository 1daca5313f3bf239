#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tracora plug-in: a flat spiral inductor as one copper track.

Tracora starts the plug-in as
    spiral_inductor.py FILE /L:UK /P:pid /W:width /H:height /M:flags /X:x /Y:y [/A]
FILE holds the objects sent (not needed here). The answer is written to
FILE without its extension + "_out.tmp", and the exit code 4 hands the
spiral to the mouse for placing (2 would insert it at its coordinates).

Parameters, as NAME=VALUE arguments after the ones above or in the file
spiral_inductor.ini beside this script (one NAME=VALUE a line):
    TURNS=5  WIDTH_MM=0.3  GAP_MM=0.3  INNER_MM=2  LAYER=1  PLACE=1
PLACE=0 inserts at the board's centre instead of attaching to the mouse.
"""
import math
import os
import sys

UNITS_PER_MM = 10000


def parameters(args):
    p = {"TURNS": 5.0, "WIDTH_MM": 0.3, "GAP_MM": 0.3, "INNER_MM": 2.0, "LAYER": 1, "PLACE": 1}
    ini = os.path.join(os.path.dirname(os.path.abspath(__file__)), "spiral_inductor.ini")
    lines = []
    if os.path.exists(ini):
        with open(ini, encoding="ascii", errors="replace") as f:
            lines = f.read().splitlines()
    for item in lines + [a for a in args if "=" in a and not a.startswith("/")]:
        name, _, value = item.partition("=")
        name = name.strip().upper()
        if name in p:
            try:
                p[name] = float(value)
            except ValueError:
                pass
    p["TURNS"] = min(max(p["TURNS"], 0.5), 100)
    p["WIDTH_MM"] = min(max(p["WIDTH_MM"], 0.05), 10)
    p["GAP_MM"] = min(max(p["GAP_MM"], 0.05), 10)
    p["INNER_MM"] = min(max(p["INNER_MM"], 0.1), 100)
    p["LAYER"] = int(p["LAYER"]) if int(p["LAYER"]) in (1, 3, 5, 6) else 1
    return p


def spiral_points(p, cx, cy):
    pitch = (p["WIDTH_MM"] + p["GAP_MM"]) * UNITS_PER_MM
    r0 = p["INNER_MM"] / 2 * UNITS_PER_MM
    steps = int(p["TURNS"] * 72)
    pts = []
    for k in range(steps + 1):
        a = 2 * math.pi * k / 72
        r = r0 + pitch * a / (2 * math.pi)
        pts.append((round(cx + r * math.cos(a)), round(cy + r * math.sin(a))))
    return pts


def main():
    if len(sys.argv) < 2:
        print("usage: spiral_inductor.py FILE /W:.. /H:.. ...", file=sys.stderr)
        return 0
    facts = {a[1]: a[3:] for a in sys.argv[2:] if a.startswith("/") and len(a) > 3 and a[2] == ":"}
    p = parameters(sys.argv[2:])
    width = int(facts.get("W", "1600000"))
    height = int(facts.get("H", "1000000"))
    # The file's y grows downwards from the board's top edge.
    pts = spiral_points(p, width // 2, height // 2)
    statement = "TRACK,LAYER=%d,WIDTH=%d," % (p["LAYER"], round(p["WIDTH_MM"] * UNITS_PER_MM))
    statement += ",".join("P%d=%d/%d" % (i, x, y) for i, (x, y) in enumerate(pts)) + ";\r\n"
    answer = os.path.splitext(sys.argv[1])[0] + "_out.tmp"
    with open(answer, "w", encoding="ascii") as f:
        f.write(statement)
    return 4 if p["PLACE"] else 2


if __name__ == "__main__":
    sys.exit(main())
