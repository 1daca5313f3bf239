// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/BendPoint.h"

#include <algorithm>
#include <cmath>

namespace tracora {

namespace {
// Finds the bend corner between start and cursor. For modes 0 and 1, sign steps m units diagonally
// from one end on both axes. Unknown modes give no corner, and so does a corner on either end.
double sign(double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; }
}  // namespace

std::optional<PointF> bendPoint(PointF s, PointF c, int bendMode) {
  const double dx = double(c.x) - s.x;
  const double dy = double(c.y) - s.y;
  const double m = std::min(std::fabs(dx), std::fabs(dy));
  PointF bend;
  switch (bendMode) {
    // With s = (0,0) and c = (10,4), m = 4: mode 0 gives (6,0) and mode 1 gives (4,4).
    case 0: bend = {float(c.x - m * sign(dx)), float(c.y - m * sign(dy))}; break;
    case 1: bend = {float(s.x + m * sign(dx)), float(s.y + m * sign(dy))}; break;
    case 2: bend = {s.x, c.y}; break;
    case 3: bend = {c.x, s.y}; break;
    default: return std::nullopt;
  }
  if (bend == s || bend == c) return std::nullopt;
  return bend;
}

}  // namespace tracora
