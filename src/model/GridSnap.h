// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid point nearest to a point: the grid runs through the origin.

#include <cmath>

#include "LayoutObject.h"
#include "Rounding.h"

namespace tracora {

inline PointF gridSnap(PointF p, double grid, double originX, double originY) {
  if (!(grid > 0)) return p;
  const double ox = originX - grid * std::trunc(originX / grid);
  const double oy = originY - grid * std::trunc(originY / grid);
  return {float(ox + grid * roundHalfEven((p.x - ox) / grid)), float(oy + grid * roundHalfEven((p.y - oy) / grid))};
}

// The same on the board's own grid and origin.
struct BoardHeader;
PointF gridSnap(PointF p, const BoardHeader& header);

}  // namespace tracora
