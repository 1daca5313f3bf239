// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One board in KiCad's board file format (.kicad_pcb, as KiCad 6 reads it),
// written from the objects' fields: components as footprints with their
// pads and silkscreen, loose vias, tracks and arcs as segments and arcs,
// zones as filled copper polygons, texts, the board edge, the nets and the
// ground plane as a zone on its net that KiCad fills again.

#include <string>
#include <vector>

#include "model/Board.h"

namespace tracora {

struct KicadBoardFile {
  std::string text;
  // What KiCad has no counterpart for, one line each ("2 hatched zones
  // written solid"); empty when everything was written as it is.
  std::vector<std::string> unmatched;
};

KicadBoardFile kicadBoardFile(const Board& board);

// The KiCad layer name of a layer code ("F.Cu", "B.SilkS", "Edge.Cuts").
const char* kicadLayerName(int layer);

}  // namespace tracora
