// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The area the automatic ground plane fills before objects cut it: inside
// the board's closed outline on layer O, kept the board-edge distance away
// from it, and within the board rectangle; the whole board rectangle where
// no closed outline is drawn. Every consumer of the plane (screen, photo,
// print, Gerber, plane raster, check) lays the plane over this area only.

#include <cstdint>
#include <span>
#include <vector>

#include "model/Board.h"
#include "model/GeometryPoints.h"

namespace tracora {

// How far the plane keeps from a closed outline, units: the check's
// board-edge distance, set by whoever reads that setting (default 0.3 mm).
std::int32_t planeEdgeDistance();
void setPlaneEdgeDistance(std::int32_t units);

struct PlaneContour {
  std::vector<PointD> points;  // closed from the last point back to the first
  bool hole = false;           // a free area inside the contour before it
};

struct PlaneArea {
  // Outer contours before the holes inside them, so that laying them in
  // order (holes clear) gives the area; filled by the even-odd rule.
  std::vector<PlaneContour> contours;
  bool clipped = false;  // bounded by a closed outline, not the board rectangle
  bool isEmpty() const { return contours.empty(); }
  // Whether p lies inside the area (even-odd over all contours).
  bool contains(PointD p) const;
};

PlaneArea planeArea(const Board& board);
PlaneArea planeArea(const ObjectList& objects, const BoardHeader& header, std::int32_t edgeDistance);

// The part of a polygon (a thermal spoke) that lies inside the area: the
// polygon itself when it lies wholly inside.
std::vector<std::vector<PointD>> clippedToPlane(const PlaneArea& area, std::span<const PointD> polygon);

}  // namespace tracora
