// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ground plane of one copper layer around a piece of copper, built
// exactly enough to measure how far the copper lies from it: the plane's
// area less every clearance area and keep-out nearby, each with chords
// within 0.5 µm of its true arcs and round ends. Thermal spokes are left
// out: they join pads, they are no plane to keep away from.

#include <vector>

#include "CopperShape.h"
#include "PlaneArea.h"
#include "model/Board.h"
#include "model/GeometryContext.h"
#include "model/SpatialIndex.h"

namespace tracora {

class PlaneNearby {
 public:
  // `area` is the plane's area (planeArea), the same on every layer;
  // `netCopper` the board's copper of plane nets (built here when null).
  // jobs: the threads that find the cutting objects (1: the caller's).
  PlaneNearby(const Board& board, int layer, const PlaneArea& area, const class PlaneNetCopper* netCopper = nullptr,
              unsigned jobs = 1);
  ~PlaneNearby();
  PlaneNearby(const PlaneNearby&) = delete;
  PlaneNearby& operator=(const PlaneNearby&) = delete;

  // The distance from the copper to the plane, 0 where they meet; at or
  // above limit only says "not closer than limit".
  ShapeGap gap(const CopperShape& copper, double limit);

  // The copper of an object as the plane check measures it (no spokes).
  CopperShape copperOf(const LayoutObject& object) const;

 private:
  struct Clearances;
  const Board& board_;
  GeometryContext ctx_;
  std::vector<std::uint32_t> cutters_;  // objects that cut the plane, by list index
  std::vector<std::int32_t> grows_;     // their clearance areas' growth, by cutter
  SpatialIndex index_;                  // their clearance areas' rectangles
  Clearances* areas_;
};

}  // namespace tracora
