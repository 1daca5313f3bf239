// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Points in units to Clipper's integer paths and back. Plain conversions,
// rounded halves to even like every other coordinate: no shape is made here,
// so an independent expectation may use them too.

#include <polyclipping/clipper.hpp>

#include <span>
#include <vector>

#include "model/GeometryPoints.h"
#include "model/Rounding.h"

namespace tracora {

inline ClipperLib::Path toClipperPath(std::span<const PointD> points) {
  ClipperLib::Path p;
  p.reserve(points.size());
  for (PointD q : points) p.emplace_back(ClipperLib::cInt(roundToInt64(q.x)), ClipperLib::cInt(roundToInt64(q.y)));
  return p;
}

inline std::vector<PointD> fromClipperPath(const ClipperLib::Path& p) {
  std::vector<PointD> out;
  out.reserve(p.size());
  for (const ClipperLib::IntPoint& q : p) out.push_back({double(q.X), double(q.Y)});
  return out;
}

}  // namespace tracora
