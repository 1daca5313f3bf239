#pragma once
// Which point a click really means: the grid and capture of nearby pad
// centres and vertices.

#include "editor/InputEvents.h"
#include "model/Board.h"

namespace tracora {

struct SnapResult {
  PointF point;
  bool captured = false;
};

struct EditorState;
// Makes s the effective point of the state; false when it already was.
bool showSnapped(EditorState& state, const SnapResult& s);

// The nearest capture target within its radius, or p unchanged. Pass 1 takes
// the centres of pads (radius: outer radius) and SMD pads (half the smaller
// side); only when none is near, pass 2 takes track and zone vertices
// (half the width), circle centres (half the ring) and arc ends on the mid
// radius. Radii are kept between 8 and 50 pixels at the board's zoom. Only
// elements on visible layers count (cut-outs only on the active layer), and
// with skipSelected only unselected ones.
SnapResult capturePoint(const Board& board, PointF p, bool skipSelected);

// The grid point nearest to p; with halfGrid on half the board's grid.
PointF gridPoint(const BoardHeader& header, PointF p, bool halfGrid);

// The effective point of a drawing mode: a captured raw point wins; CTRL
// takes the raw point (no grid); otherwise the grid point, captured again.
// SHIFT halves the grid; CTRL and SHIFT together switch capture off, as does
// captureOn (the capture toggle of the tool bar) when false.
SnapResult snapPoint(const Board& board, const PointerEvent& event, bool captureOn);

}  // namespace tracora
