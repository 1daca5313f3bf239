// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automatic ground plane as the fabrication check expects to find it in
// a copper file, built from the objects' fields alone and never from the
// plane code the writers share: the area the plane fills, which objects cut
// it and by how much, which ones join it by spokes. Everything the check
// knows about the plane lies here, so that it follows when the plane's rules
// change.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/Board.h"
#include "model/GeometryPoints.h"

namespace tracora {

struct ExpectedContour {
  std::vector<PointD> points;  // board units
  bool hole = false;           // cleared out of the contour around it
};

// The area the plane fills before objects cut it: inside the closed
// outlines drawn on layer O (a closed outline inside another one is a
// cut-out), kept `edgeDistance` from their centre lines, within the board
// rectangle; the whole rectangle when no outline closes.
std::vector<ExpectedContour> expectedPlaneArea(const Board& board, std::int32_t edgeDistance);

struct ExpectedPlaneCut {
  bool cuts = false;
  std::int32_t grow = 0;  // units on every side
};

// What an object of the layer cuts out of the plane (as a solid shape).
ExpectedPlaneCut expectedPlaneCut(const LayoutObject& o);
// Drawn in copper over the plane.
bool expectedOverPlane(const LayoutObject& o);
// Joined to the plane of the layer by thermal spokes: a plane with a net
// joins the pads and SMD pads of its net, one without the pads marked
// thermal.
bool expectedSpokes(const LayoutObject& o, int layer, const BoardHeader& header);

struct GerberPrimitive;
// The copper an object draws, as primitives in one frame for every object.
using ExpectedShapes = std::function<void(const LayoutObject&, std::vector<GerberPrimitive>&)>;

// The copper the plane of `layer` takes in as its own: every piece of copper
// that is no pad (a via without a net counts as copper), joined by touching
// copper, the plane left out, to pads of the plane's net and to no pad of
// another net. Empty on a plane without a net.
std::unordered_set<const LayoutObject*> expectedPlaneNetCopper(const Board& board, int layer,
                                                               const ExpectedShapes& shapes);
// The object lies on the layer (vias on every copper layer of the board).
bool expectedOnLayer(const LayoutObject& o, int layer, const BoardHeader& header);
// The object takes part in the plane of the layer: it lies on it, or it is
// a through-hole pad of another copper layer with copper about its hole,
// whose plated barrel a plane with a net meets there.
bool expectedInPlane(const LayoutObject& o, int layer, const BoardHeader& header);

// The centre lines drawn on layer O, arcs as chords; closed ones repeat
// their first point. Board units.
std::vector<std::vector<PointD>> expectedOutlineLines(const Board& board);

// The parts of a polygon (a spoke) inside the area.
std::vector<std::vector<PointD>> insideArea(const std::vector<ExpectedContour>& area,
                                            const std::vector<PointD>& polygon);

}  // namespace tracora
