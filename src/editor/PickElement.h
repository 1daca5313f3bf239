// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which element the pointer means on the canvas, which vertex handle it is
// on, and what a rubber rectangle takes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/NodeCommands.h"
#include "model/Board.h"
#include "model/Rect.h"
#include "model/SpatialIndex.h"

namespace tracora {

// The element can be picked: its layer is visible (a via while any copper
// layer is), a keep-out only on the active layer, no hidden ID or value text.
bool pickable(const BoardHeader& header, const LayoutObject& object);

// The element under the board point p at the zoom (pixels per unit), or -1.
// Selected elements come first (the one selected track, zone or circle also
// by its node handles); then the layers in the order of the active layer,
// the topmost element of a layer winning unless a lower one is a better
// target (a pad over other kinds, a solid element over a keep-out or a
// mask-only zone, a via over the rest).
long pickElement(const Board& board, PointF p, double zoom);

// The hit rectangles of a board's elements in a spatial index, so that a
// pick looks only at the elements near the pointer (same result as without
// it). It describes the board as it was built, for the active layer and
// ground planes of that moment; elements appended since are looked at one by
// one. An index of a board that has lost elements since, or whose active
// layer or ground planes changed, is not used. Whoever keeps one drops it
// whenever the board's elements change.
class PickIndex {
 public:
  explicit PickIndex(const Board& board);
  bool fits(const Board& board) const;
  size_t count() const { return count_; }
  // Positions of the elements whose hit rectangle meets r, ascending, into out.
  void candidates(const Rect& r, std::vector<std::uint32_t>& out) const;

 private:
  const Board* board_;
  size_t count_ = 0;
  std::uint8_t activeLayer_ = 0;
  std::array<std::uint8_t, 7> groundPlane_{};
  std::array<std::string, 7> planeNet_;
  SpatialIndex index_;
  std::vector<std::uint32_t> unbounded_;  // empty rectangles a grown hit area may still reach
};
// With index null or not fitting the board, every element is looked at.
long pickElement(const Board& board, PointF p, double zoom, const PickIndex* index);

// The vertex of the one selected track or zone whose handle lies under p.
std::optional<NodeRef> vertexUnderPointer(const Board& board, PointF p, double zoom);

// The elements a rubber rectangle r (board units) selects: on a visible
// layer, with an outline inside r or crossing its edges. Ascending.
std::vector<size_t> elementsInRectangle(const Board& board, const Rect& r);

}  // namespace tracora
