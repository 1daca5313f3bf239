#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The pads of KiCad footprints as KiCad's own reader (pcbnew) sees them.

    kicad_pads.py LIBRARY_FOLDER [STEP]

Writes one JSON line per footprint of every ".pretty" library below
LIBRARY_FOLDER (every STEP-th footprint of each library, default 1):
{"library", "name", "pads": [{"number", "x", "y" (nm, y down), "angle"
(degrees), "shape", "w", "h" (nm), "attribute", "drill_shape", "drill_x",
"drill_y", "offset_x", "offset_y" (nm), "front", "back" (copper)}]}.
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


def pad_record(pad):
    pos, size, drill, offset = pad.GetPosition(), pad.GetSize(), pad.GetDrillSize(), pad.GetOffset()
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
            record = {"library": library, "name": name, "pads": [pad_record(p) for p in footprint.Pads()]}
            out.write(json.dumps(record) + "\n")
    out.flush()


if __name__ == "__main__":
    main()
