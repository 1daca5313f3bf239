// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copper regions of a plane raster, labelled once: runs of copper per
// row joined (4-connected) with the overlapping runs of the row above. A
// region is what PlaneRaster::floodReach would reach from any of its
// pixels; regions are numbered 1, 2, ... in the order of their first pixel
// row by row, left to right.

#include <cstdint>
#include <vector>

#include "PlaneRaster.h"

namespace tracora {

class RasterRegions {
 public:
  explicit RasterRegions(const PlaneRaster& raster);

  std::uint32_t count() const { return labels_; }
  // The region of pixel (x, y) of the raster, 0 for a free pixel.
  std::uint32_t labelAt(long x, long y) const;
  // Per region (index = label; entry 0 unused): its pixels and their
  // bounding box, as floodReach reports them.
  std::vector<RasterExtent> extents() const;

 private:
  struct Run {
    std::int32_t x0, x1;
  };
  std::vector<Run> runs_;
  std::vector<std::uint32_t> rowStart_;  // runs of row y: [rowStart_[y], rowStart_[y + 1])
  std::vector<std::uint32_t> runLabel_;
  std::uint32_t labels_ = 0;
};

// A plane raster reduced to its regions: the raster keeps only its size
// and conversions (PlaneRaster::dropCells).
struct LabelledRaster {
  PlaneRaster raster;
  RasterRegions regions;
};
LabelledRaster labelled(PlaneRaster raster);

}  // namespace tracora
