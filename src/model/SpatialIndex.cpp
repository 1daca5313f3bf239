// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpatialIndex.h"

#include <algorithm>
#include <cmath>

namespace tracora {

namespace {

// A rectangle covering more cells than this is kept in the list of large ones.
constexpr std::int64_t kMaxCellsPerRect = 64;

}  // namespace

SpatialIndex::SpatialIndex(std::vector<Rect> rects) : rects_(std::move(rects)) {
  std::int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  std::vector<double> extents;
  for (const Rect& r : rects_) {
    if (!usable(r)) continue;
    minX = std::min<std::int64_t>(minX, r.minX);
    minY = std::min<std::int64_t>(minY, r.minY);
    maxX = std::max<std::int64_t>(maxX, r.maxX);
    maxY = std::max<std::int64_t>(maxY, r.maxY);
    // The larger side of each rectangle is collected so that a typical object size can be chosen.
    extents.push_back(std::max(double(r.maxX) - r.minX, double(r.maxY) - r.minY));
  }
  const size_t count = extents.size();
  if (count == 0) return;
  // nth_element finds the median extent in linear time without a full sort.
  std::nth_element(extents.begin(), extents.begin() + count / 2, extents.end());
  const double typical = extents[count / 2];
  originX_ = minX;
  originY_ = minY;
  // Cells about twice the typical object, but no more cells than objects.
  const double width = double(maxX - minX) + 1, height = double(maxY - minY) + 1;
  // For 1000 rectangles of extent 50 spread over 10000×10000, 2×50=100 loses to
  // sqrt(10001²/1000)≈316.3, so cells are 317 wide and the grid is 32×32.
  double cell = std::max(2.0 * typical, std::sqrt(width * height / double(count)));
  // This floor keeps each axis at no more than about 4097 cells, however small the objects are.
  cell = std::max(cell, std::max(width, height) / 4096.0);
  cellSize_ = std::max<std::int64_t>(1, std::int64_t(std::ceil(cell)));
  columns_ = (maxX - minX) / cellSize_ + 1;
  rows_ = (maxY - minY) / cellSize_ + 1;

  // counts is shifted by one slot. After the prefix sum, cellStart_[c]..cellStart_[c+1] is cell
  // c's range in entries_, which stores the grid as one flat array.
  std::vector<std::uint32_t> counts(size_t(columns_ * rows_) + 1, 0);
  auto forCells = [&](const Rect& r, auto f) {
    std::int64_t x0, y0, x1, y1;
    cellRange(r, x0, y0, x1, y1);
    for (std::int64_t y = y0; y <= y1; ++y)
      for (std::int64_t x = x0; x <= x1; ++x) f(size_t(y * columns_ + x));
  };
  auto spansTooMany = [&](const Rect& r) {
    std::int64_t x0, y0, x1, y1;
    cellRange(r, x0, y0, x1, y1);
    return (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerRect;
  };
  for (std::uint32_t i = 0; i < rects_.size(); ++i) {
    const Rect& r = rects_[i];
    if (!usable(r)) continue;
    // A rectangle covering more than 64 cells goes into large_ instead, and every query checks it
    // directly.
    if (spansTooMany(r)) {
      large_.push_back(i);
      continue;
    }
    forCells(r, [&](size_t c) { ++counts[c + 1]; });
  }
  for (size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
  cellStart_ = counts;
  entries_.resize(counts.back());
  // fill starts at each cell's first slot. The second pass must skip exactly the rectangles the
  // counting pass skipped, or the slots would not fill exactly.
  std::vector<std::uint32_t> fill(counts.begin(), counts.end() - 1);
  for (std::uint32_t i = 0; i < rects_.size(); ++i) {
    const Rect& r = rects_[i];
    if (!usable(r) || spansTooMany(r)) continue;
    forCells(r, [&](size_t c) { entries_[fill[c]++] = i; });
  }
}

void SpatialIndex::cellRange(const Rect& r, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1,
                             std::int64_t& y1) const {
  auto clampCell = [](std::int64_t v, std::int64_t n) { return std::clamp<std::int64_t>(v, 0, n - 1); };
  auto cellOf = [&](std::int64_t v, std::int64_t origin) {
    const std::int64_t d = v - origin;
    // Coordinates below the origin map to −1 and are then clamped to cell 0; those beyond the grid
    // are clamped to the last cell. A query outside the bounds therefore still scans the edge
    // cells, and meets() does the final filtering.
    return d < 0 ? -1 : d / cellSize_;
  };
  x0 = clampCell(cellOf(r.minX, originX_), columns_);
  y0 = clampCell(cellOf(r.minY, originY_), rows_);
  x1 = clampCell(cellOf(r.maxX, originX_), columns_);
  y1 = clampCell(cellOf(r.maxY, originY_), rows_);
}

void SpatialIndex::queryAfter(const Rect& r, std::uint32_t after, std::vector<std::uint32_t>& out) const {
  out.clear();
  if (columns_ == 0 || !usable(r)) return;
  const auto consider = [&](std::uint32_t j) {
    // With `after` set, only indices above it are reported, which lets a pairwise sweep find each
    // overlapping pair once. UINT32_MAX turns this limit off.
    if ((after == UINT32_MAX || j > after) && rects_[j].meets(r)) out.push_back(j);
  };
  std::int64_t x0, y0, x1, y1;
  cellRange(r, x0, y0, x1, y1);
  for (std::int64_t y = y0; y <= y1; ++y)
    for (std::int64_t x = x0; x <= x1; ++x) {
      const size_t c = size_t(y * columns_ + x);
      for (std::uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) consider(entries_[k]);
    }
  for (std::uint32_t j : large_) consider(j);
  // A rectangle stored in several of the scanned cells is found once per cell, so sorting and
  // unique leave each index once, in ascending order.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void SpatialIndex::query(const Rect& r, std::vector<std::uint32_t>& out) const { queryAfter(r, UINT32_MAX, out); }

}  // namespace tracora
