#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The pads of KiCad footprints as KiCad's own reader (pcbnew) sees them.

    kicad_pads.py LIBRARY_FOLDER [STEP]

Writes one JSON line per footprint of every ".pretty" library below
LIBRARY_FOLDER (every STEP-th footprint of each library, default 1):
{"library", "name", "reference", "pads": [{"number", "x", "y" (nm, y down),
"angle" (degrees), "shape", "w", "h" (nm), "attribute", "drill_shape",
"drill_x", "drill_y", "offset_x", "offset_y" (nm), "front", "back"
(copper), "paste_front", "paste_back", "mask_front", "mask_back",
"polygon": the pad's copper as KiCad makes it, a list of outlines, each a
list of rings (the first the outline, the others its holes), each a flat
list x0, y0, x1, y1, ... in nm}]}.

Arcs are made of chords that stay within 1/4000 of the pad's smaller side
of the true arc (at least 10 nm), so the polygon's area lies within about
0.05 % of the true one.
"""
import json
import os
import sys

import pcbnew

SHAPES = {
    pcbnew.PAD_SHAPE_CIRCLE: "circle",
    pcbnew.PAD_SHAPE_RECT: "rect",
    pcbnew.PAD_SHAPE_OVAL: "oval",
    pcbnew.PAD_SHAPE_TRAPEZOID: "trapezoid",
    pcbnew.PAD_SHAPE_ROUNDRECT: "roundrect",
    pcbnew.PAD_SHAPE_CHAMFERED_RECT: "chamfered",
    pcbnew.PAD_SHAPE_CUSTOM: "custom",
}
ATTRIBUTES = {
    pcbnew.PAD_ATTRIB_PTH: "pth",
    pcbnew.PAD_ATTRIB_SMD: "smd",
    pcbnew.PAD_ATTRIB_CONN: "connect",
    pcbnew.PAD_ATTRIB_NPTH: "npth",
}


def ring(chain):
    flat = []
    for i in range(chain.PointCount()):
        p = chain.CPoint(i)
        flat += [p.x, p.y]
    return flat


def polygon(pad, board):
    # The polygon is made on first demand with the board's arc error.
    size = pad.GetSize()
    board.GetDesignSettings().m_MaxError = max(10, min(size.x, size.y) // 4000)
    poly = pad.GetEffectivePolygon()
    outlines = []
    for i in range(poly.OutlineCount()):
        rings = [ring(poly.Outline(i))]
        for h in range(poly.HoleCount(i)):
            rings.append(ring(poly.Hole(i, h)))
        outlines.append(rings)
    return outlines


def pad_record(pad, board):
    pos, size, drill, offset = pad.GetPosition(), pad.GetSize(), pad.GetDrillSize(), pad.GetOffset()
    copper = pad.IsOnLayer(pcbnew.F_Cu) or pad.IsOnLayer(pcbnew.B_Cu)
    return {
        "number": pad.GetNumber(),
        "x": pos.x, "y": pos.y,
        "angle": pad.GetOrientationDegrees(),
        "shape": SHAPES.get(pad.GetShape(), "other"),
        "w": size.x, "h": size.y,
        "attribute": ATTRIBUTES.get(pad.GetAttribute(), "other"),
        "drill_shape": "oval" if pad.GetDrillShape() == pcbnew.PAD_DRILL_SHAPE_OBLONG else "round",
        "drill_x": drill.x, "drill_y": drill.y,
        "offset_x": offset.x, "offset_y": offset.y,
        "front": pad.IsOnLayer(pcbnew.F_Cu),
        "back": pad.IsOnLayer(pcbnew.B_Cu),
        "paste_front": pad.IsOnLayer(pcbnew.F_Paste),
        "paste_back": pad.IsOnLayer(pcbnew.B_Paste),
        "mask_front": pad.IsOnLayer(pcbnew.F_Mask),
        "mask_back": pad.IsOnLayer(pcbnew.B_Mask),
        "polygon": polygon(pad, board) if copper else [],
    }


def main():
    root = sys.argv[1]
    step = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    plugin = pcbnew.IO_MGR.PluginFind(pcbnew.IO_MGR.KICAD_SEXP)
    out = sys.stdout
    for library in sorted(os.listdir(root)):
        if not library.endswith(".pretty"):
            continue
        path = os.path.join(root, library)
        names = sorted(plugin.FootprintEnumerate(path))
        for name in names[::step]:
            footprint = plugin.FootprintLoad(path, name)
            if footprint is None:
                continue
            board = pcbnew.BOARD()
            board.Add(footprint)
            record = {"library": library, "name": name, "reference": footprint.GetReference(),
                      "pads": [pad_record(p, board) for p in footprint.Pads()]}
            out.write(json.dumps(record, separators=(",", ":")) + "\n")
    out.flush()


if __name__ == "__main__":
    main()
