// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which point a click really means: the grid and capture of nearby pad
// centres and vertices.

#include <memory>

#include "editor/InputEvents.h"
#include "model/Board.h"
#include "model/SpatialIndex.h"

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

// The capture targets of a board in a spatial index, so that a capture looks
// only at the elements near the pointer (same result as without it). It
// describes the board as it was built; elements appended since (the one
// being drawn) are looked at one by one, and an index of a board that has
// lost elements since is not used.
class CaptureIndex {
 public:
  explicit CaptureIndex(const Board& board);
  bool fits(const Board& board) const { return &board == board_ && board.objects.size() >= count_; }
  size_t count() const { return count_; }
  // Positions of the elements with a target within `reach` units of p, ascending.
  void near(PointF p, double reach, std::vector<std::uint32_t>& out) const;

 private:
  const Board* board_;
  size_t count_ = 0;
  SpatialIndex index_;
};
SnapResult capturePoint(const Board& board, PointF p, bool skipSelected, const CaptureIndex* index);

// The grid point nearest to p; with halfGrid on half the board's grid.
PointF gridPoint(const BoardHeader& header, PointF p, bool halfGrid);

// The effective point of a drawing mode: a captured raw point wins; CTRL
// takes the raw point (no grid); otherwise the grid point, captured again.
// SHIFT halves the grid; CTRL and SHIFT together switch capture off, as does
// captureOn (the capture toggle of the tool bar) when false.
SnapResult snapPoint(const Board& board, const PointerEvent& event, bool captureOn,
                     const CaptureIndex* index = nullptr);

}  // namespace tracora
