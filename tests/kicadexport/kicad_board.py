#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A board file as KiCad's own reader (pcbnew) sees it.

    kicad_board.py BOARD.kicad_pcb

Writes one JSON document: "footprints" [{"reference", "value", "layer"}],
"pads" [{"x", "y" (nm, y down), "net" (code), "net_name", "footprint", "left", "right",
"top", "bottom" (the copper's bounding box, nm), "drill", "drill_y" (nm), "orientation" (degrees)}],
"tracks" and "arcs" [{"x1", "y1", "x2", "y2", "net", "layer"}], "vias" [{"x", "y",
"net"}], "zones" [{"layer", "net", "net_name", "keepout", "priority",
"filled_area" (nm², after KiCad's own fill)}], "texts" (the
board's texts and the footprints' own texts beside reference and value),
"nets" (the number of nets, "no net" included).
"""
import json
import sys

import pcbnew


def main():
    board = pcbnew.LoadBoard(sys.argv[1])
    result = {"footprints": [], "pads": [], "tracks": [], "arcs": [], "vias": [], "zones": [], "texts": 0}
    for fp in board.GetFootprints():
        ref = fp.GetReference()
        result["footprints"].append({"reference": ref, "value": fp.GetValue(),
                                     "layer": board.GetLayerName(fp.GetLayer())})
        for pad in fp.Pads():
            pos, box = pad.GetPosition(), pad.GetBoundingBox()
            result["pads"].append({"x": pos.x, "y": pos.y, "net": pad.GetNetCode(),
                                   "net_name": pad.GetNetname(), "footprint": ref,
                                   "left": box.GetLeft(), "right": box.GetRight(),
                                   "top": box.GetTop(), "bottom": box.GetBottom(),
                                   "drill": pad.GetDrillSize().x, "drill_y": pad.GetDrillSize().y,
                                   "orientation": pad.GetOrientationDegrees()})
        for item in fp.GraphicalItems():
            if isinstance(item, pcbnew.FP_TEXT):
                result["texts"] += 1
    for item in board.GetDrawings():
        if isinstance(item, pcbnew.PCB_TEXT):
            result["texts"] += 1
    for track in board.GetTracks():
        if isinstance(track, pcbnew.PCB_VIA):
            pos = track.GetPosition()
            result["vias"].append({"x": pos.x, "y": pos.y, "net": track.GetNetCode()})
            continue
        start, end = track.GetStart(), track.GetEnd()
        record = {"x1": start.x, "y1": start.y, "x2": end.x, "y2": end.y, "net": track.GetNetCode(),
                  "layer": board.GetLayerName(track.GetLayer())}
        result["arcs" if isinstance(track, pcbnew.PCB_ARC) else "tracks"].append(record)
    # KiCad fills the zones again, the ground plane among them.
    pcbnew.ZONE_FILLER(board).Fill(board.Zones())
    for zone in board.Zones():
        result["zones"].append({"layer": board.GetLayerName(zone.GetLayer()), "net": zone.GetNetCode(),
                                "net_name": zone.GetNetname(), "keepout": zone.GetIsRuleArea(),
                                "priority": zone.GetPriority(), "filled_area": zone.CalculateFilledArea()})
    result["nets"] = board.GetNetCount()
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
