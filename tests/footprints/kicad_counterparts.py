#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The pads of named KiCad footprints as KiCad's own reader (pcbnew) sees them.

    kicad_counterparts.py LIBRARY_FOLDER LIBRARY:FOOTPRINT...

Writes one JSON line per footprint: {"footprint": "LIBRARY:FOOTPRINT",
"pads": [{"number", "x", "y" (nm, y down), "angle" (degrees), "w", "h"
(nm, before the turn), "drill" (nm, 0 for none), "attribute", "copper"}]}, or
{"footprint", "error"} when pcbnew cannot load it.
"""
import json
import os
import sys

import pcbnew


def main():
    root = sys.argv[1]
    for wanted in sys.argv[2:]:
        library, name = wanted.split(":", 1)
        footprint = pcbnew.FootprintLoad(os.path.join(root, library + ".pretty"), name)
        if footprint is None:
            print(json.dumps({"footprint": wanted, "error": "not found"}), flush=True)
            continue
        pads = []
        for pad in footprint.Pads():
            pos, size, drill = pad.GetPosition(), pad.GetSize(), pad.GetDrillSize()
            pads.append({
                "number": pad.GetNumber(),
                "x": pos.x, "y": pos.y,
                "angle": pad.GetOrientationDegrees(),
                "w": size.x, "h": size.y,
                "drill": min(drill.x, drill.y),
                "attribute": "smd" if pad.GetAttribute() == pcbnew.PAD_ATTRIB_SMD else "other",
                "copper": pad.IsOnLayer(pcbnew.F_Cu) or pad.IsOnLayer(pcbnew.B_Cu),
            })
        print(json.dumps({"footprint": wanted, "pads": pads}), flush=True)


if __name__ == "__main__":
    main()
