// SPDX-License-Identifier: GPL-3.0-or-later
#include "PadRing.h"

#include <algorithm>
#include <cmath>

#include "model/GeometryPoints.h"

namespace tracora {
namespace {

double segmentDistance(PointD p, PointD u, PointD v) {
  const double dx = v.x - u.x, dy = v.y - u.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - u.x) * dx + (p.y - u.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (u.x + t * dx), p.y - (u.y + t * dy));
}

// Inside a convex polygon: the distance to the nearest edge's line, below
// zero outside it.
double insideConvex(PointD p, const std::vector<PointF>& ring) {
  double area = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const PointF a = ring[i], b = ring[(i + 1) % ring.size()];
    area += double(a.x) * b.y - double(b.x) * a.y;
  }
  const double turn = area < 0 ? -1 : 1;
  double least = 1e300;
  for (size_t i = 0; i < ring.size(); ++i) {
    const PointD a = toPointD(ring[i]), b = toPointD(ring[(i + 1) % ring.size()]);
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len <= 0) continue;
    least = std::min(least, turn * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len);
  }
  return least;
}

// How deep p lies inside the pad's copper.
double insidePad(const LayoutObject& pad, PointD p) {
  const double r = pad.size1;
  switch (pad.form) {
    case 4:
    case 7:
      if (pad.points.size() >= 2) return r - segmentDistance(p, toPointD(pad.points[0]), toPointD(pad.points[1]));
      break;
    case 2:
    case 3:
    case 5:
    case 6:
    case 8:
    case 9:
      if (pad.points.size() >= 3) return insideConvex(p, pad.points);
      break;
    default: break;
  }
  return r - std::hypot(p.x - pad.x, p.y - pad.y);
}

}  // namespace

double copperAroundHoleLine(const LayoutObject& pad) {
  const PointD s = pad.hasSlot() ? toPointD(pad.slot) : PointD{};
  // Depth inside a convex shape is least at an end of the line.
  return std::min(insidePad(pad, {pad.x - s.x, pad.y - s.y}), insidePad(pad, {pad.x + s.x, pad.y + s.y}));
}

}  // namespace tracora
