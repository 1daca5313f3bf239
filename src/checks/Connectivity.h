// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which objects of a board are joined electrically to a start object: by
// overlapping copper, through the ground plane of a copper layer and,
// optionally, by connections (rubberbands).
//
// A Connectivity object serves any number of floods over one unchanged
// board: rectangles, the spatial index, outlines and the plane regions are
// built once, on first use. Floods are iterative (an explicit stack), so a
// chain of any length cannot exhaust the call stack. Nothing of the board
// is changed: the result is a list of object indices.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "LayeredOutlines.h"
#include "PlaneRaster.h"
#include "RasterRegions.h"
#include "model/Board.h"
#include "model/SpatialIndex.h"

namespace tracora {

struct FloodOptions {
  // Follow connections (the test mode, when the user asks for it).
  bool followConnections = false;
};

class Connectivity {
 public:
  // The joined plane raster of a layer (planeRaster) as regions, or
  // nothing when cancelled: for a caller that builds it together with
  // other stages.
  using RasterSource = std::function<std::optional<LabelledRaster>(int layer)>;

  // progress, when given, may cancel the building of plane regions; a
  // cancelled build treats the plane as absent. rasters, when given,
  // provides the plane rasters instead of planeRaster.
  explicit Connectivity(const Board& board, PlaneProgress* progress = nullptr, RasterSource rasters = {});
  ~Connectivity();

  // Indices of every object joined to object `start`, start first, each
  // once. With `grouped`, objects whose entry is >= 0 are never entered
  // (they belong to a group found earlier).
  std::vector<std::uint32_t> flood(size_t start, const FloodOptions& options = {},
                                   const std::vector<std::int32_t>* grouped = nullptr);

  // Builds the outlines floods compare on `jobs` threads ahead (the same
  // outlines, sooner); stops early when progress is cancelled.
  void prepareOutlines(unsigned jobs);

  // An object that copper contact and the plane can reach: no keep-out,
  // no solder-mask-only zone, no bare hole, no hidden ID or value text.
  static bool conducts(const LayoutObject& o);

 private:
  struct PlaneRegions;
  PlaneRegions* regions(int copperIndex);
  bool isNew(size_t i, const std::vector<std::int32_t>* grouped) const {
    return mark_[i] != generation_ && (!grouped || (*grouped)[i] < 0);
  }

  const Board& board_;
  PlaneProgress* progress_;
  RasterSource rasters_;
  GeometryContext base_;
  std::vector<Rect> rects_;
  SpatialIndex index_;
  LayeredOutlines outlines_;
  std::vector<std::uint32_t> mark_;
  std::uint32_t generation_ = 0;
  std::array<std::unique_ptr<PlaneRegions>, 4> regions_;
  std::array<bool, 4> regionsBuilt_{};
  std::unique_ptr<class PlaneNetCopper> netCopper_;  // built with the first plane regions
};

}  // namespace tracora
