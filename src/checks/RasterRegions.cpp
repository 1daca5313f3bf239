// SPDX-License-Identifier: GPL-3.0-or-later
#include "RasterRegions.h"

#include <algorithm>
#include <cstring>

namespace tracora {
namespace {

// Eight cells at a time, as one word.
std::uint64_t word(const std::uint8_t* p) {
  std::uint64_t v;
  // memcpy reads the eight cells whatever their alignment.
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The first copper cell at or after x, or w.
long skipFree(const std::uint8_t* cells, long x, long w) {
  while (x + 8 <= w && word(cells + x) == 0) x += 8;
  while (x < w && cells[x] == PlaneRaster::Free) ++x;
  return x;
}

// The first free cell at or after x, or w.
long skipCopper(const std::uint8_t* cells, long x, long w) {
  // A zero byte borrows to 0xFF and keeps its high bit, while Copper (1) and Reached (2) bytes
  // fall below 0x80. A hit only ends the word loop; the byte loop after it finds the exact cell.
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  static_assert(PlaneRaster::Free == 0);
  for (; x + 8 <= w; x += 8) {
    const std::uint64_t v = word(cells + x);
    if ((v - kOnes) & ~v & kHighs) break;  // a zero byte among the eight
  }
  while (x < w && cells[x] != PlaneRaster::Free) ++x;
  return x;
}

}  // namespace

// Each run's union-find entry in parent has the same index as the run in runs_. Runs are joined
// with those of the row above, then every run gets its region's label.
RasterRegions::RasterRegions(const PlaneRaster& raster) {
  const long w = raster.width(), h = raster.height();
  rowStart_.assign(size_t(h) + 1, 0);
  std::vector<std::uint32_t> parent;
  auto find = [&](std::uint32_t a) {
    while (parent[a] != a) a = parent[a] = parent[parent[a]];
    return a;
  };
  for (long y = 0; y < h; ++y) {
    // This is set before the row's runs are appended, so a row without copper has an empty range.
    rowStart_[y] = std::uint32_t(runs_.size());
    const std::uint8_t* cells = raster.row(y);
    for (long x = 0; x < w;) {
      x = skipFree(cells, x, w);
      if (x >= w) break;
      const long x0 = x;
      x = skipCopper(cells, x, w);
      parent.push_back(std::uint32_t(runs_.size()));
      runs_.push_back({std::int32_t(x0), std::int32_t(x - 1)});
    }
    if (y == 0) continue;
    std::uint32_t a = rowStart_[y - 1], b = rowStart_[y];
    const std::uint32_t aEnd = rowStart_[y], bEnd = std::uint32_t(runs_.size());
    while (a < aEnd && b < bEnd) {
      // This tests overlap of inclusive column ranges: runs [3,5] above and [6,8] below touch only
      // diagonally and stay apart.
      if (runs_[a].x1 >= runs_[b].x0 && runs_[b].x1 >= runs_[a].x0) {
        const std::uint32_t ra = find(a), rb = find(b);
        // The root stays the region's first run: labels follow first pixels.
        if (ra != rb) parent[std::max(ra, rb)] = std::min(ra, rb);
      }
      // Both rows are sorted by x, so the run that ends first cannot overlap any later run of the
      // other row.
      if (runs_[a].x1 < runs_[b].x1) ++a;
      else ++b;
    }
  }
  rowStart_[size_t(h)] = std::uint32_t(runs_.size());
  runLabel_.assign(runs_.size(), 0);
  for (std::uint32_t i = 0; i < runs_.size(); ++i) {
    const std::uint32_t root = find(i);
    // A root has the smallest index in its region, so it is labelled before every other run of it.
    runLabel_[i] = root == i ? ++labels_ : runLabel_[root];
  }
}

std::uint32_t RasterRegions::labelAt(long x, long y) const {
  // Rows outside 0..height−1 give 0.
  if (y < 0 || size_t(y) + 1 >= rowStart_.size()) return 0;
  std::uint32_t lo = rowStart_[size_t(y)], hi = rowStart_[size_t(y) + 1];
  const std::uint32_t end = hi;
  while (lo < hi) {  // first run ending at or after x
    const std::uint32_t mid = (lo + hi) / 2;
    if (runs_[mid].x1 < x) lo = mid + 1;
    else hi = mid;
  }
  return lo < end && runs_[lo].x0 <= x ? runLabel_[lo] : 0;
}

std::vector<RasterExtent> RasterRegions::extents() const {
  std::vector<RasterExtent> out(size_t(labels_) + 1);
  for (size_t y = 0; y + 1 < rowStart_.size(); ++y)
    for (std::uint32_t k = rowStart_[y]; k < rowStart_[y + 1]; ++k) {
      RasterExtent& e = out[runLabel_[k]];
      const long x0 = runs_[k].x0, x1 = runs_[k].x1, row = long(y);
      // The region's first run sets the box, since the default minX and minY of 0 would otherwise
      // stay the minimum.
      if (e.pixels == 0) e = {0, x0, row, x1, row};
      e.pixels += size_t(x1 - x0 + 1);
      e.minX = std::min(e.minX, x0);
      e.maxX = std::max(e.maxX, x1);
      e.minY = std::min(e.minY, row);
      e.maxY = std::max(e.maxY, row);
    }
  return out;
}

LabelledRaster labelled(PlaneRaster raster) {
  RasterRegions regions(raster);
  // The regions are built from the rows before the cells are freed.
  raster.dropCells();
  return {std::move(raster), std::move(regions)};
}

}  // namespace tracora
