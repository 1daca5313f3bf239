// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A uniform grid over object rectangles, shared by pair tests, hit tests and
// repaint culling. Candidates come out in ascending object index, so pair
// enumeration yields the same order as a plain double loop over the list.
// The filter is conservative: closed rectangles that merely touch count.

#include <cstdint>
#include <vector>

#include "Rect.h"

namespace tracora {

class SpatialIndex {
 public:
  SpatialIndex() = default;
  // rects[i] belongs to object i; empty (inverted) rectangles are never found.
  explicit SpatialIndex(std::vector<Rect> rects);

  size_t size() const { return rects_.size(); }
  const Rect& rect(size_t i) const { return rects_[i]; }

  // Indices of the rectangles that meet r, ascending, into out (cleared first).
  void query(const Rect& r, std::vector<std::uint32_t>& out) const;
  void queryPoint(std::int32_t x, std::int32_t y, std::vector<std::uint32_t>& out) const {
    query(Rect{x, y, x, y}, out);
  }

  // Calls f(i, j) for every pair i < j whose rectangles meet, in the order
  // of the double loop for i, for j > i.
  template <class F>
  void forEachPair(F f) const {
    std::vector<std::uint32_t> candidates;
    for (std::uint32_t i = 0; i < rects_.size(); ++i) {
      if (!usable(rects_[i])) continue;
      queryAfter(rects_[i], i, candidates);
      for (std::uint32_t j : candidates) f(i, j);
    }
  }

 private:
  static bool usable(const Rect& r) { return r.minX <= r.maxX && r.minY <= r.maxY; }
  // Like query, keeping only indices above `after`.
  void queryAfter(const Rect& r, std::uint32_t after, std::vector<std::uint32_t>& out) const;
  void cellRange(const Rect& r, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1) const;

  std::vector<Rect> rects_;
  std::int64_t originX_ = 0, originY_ = 0;
  std::int64_t cellSize_ = 1;
  std::int64_t columns_ = 0, rows_ = 0;
  std::vector<std::uint32_t> cellStart_;  // CSR: cell c holds entries_[cellStart_[c] .. cellStart_[c + 1])
  std::vector<std::uint32_t> entries_;
  std::vector<std::uint32_t> large_;  // rectangles spanning too many cells, checked always
};

}  // namespace tracora
