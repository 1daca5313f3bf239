// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/PolygonInset.h"

#include <polyclipping/clipper.hpp>

#include <cmath>

namespace tracora {

namespace {
// Clipper works on integers: sixteenths of a unit keep the result exact
// enough for single-precision board coordinates.
constexpr double kScale = 16.0;
}  // namespace

std::vector<std::vector<PointD>> insetPolygon(const std::vector<PointD>& polygon, double d) {
  ClipperLib::Path path;
  path.reserve(polygon.size());
  for (const PointD& p : polygon)
    path.emplace_back(ClipperLib::cInt(std::llround(p.x * kScale)), ClipperLib::cInt(std::llround(p.y * kScale)));
  ClipperLib::ClipperOffset offset;
  offset.ArcTolerance = 0.25 * kScale;
  // Inward corners get round joins: stroking the result gives them back.
  offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  ClipperLib::Paths result;
  // The orientation of the input decides the sign; take the smaller result.
  offset.Execute(result, -d * kScale);
  double area = 0;
  for (const auto& r : result) area += std::fabs(ClipperLib::Area(r));
  const double original = std::fabs(ClipperLib::Area(path));
  if (area > original) {
    ClipperLib::ReversePath(path);
    ClipperLib::ClipperOffset again;
    again.ArcTolerance = offset.ArcTolerance;
    again.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    again.Execute(result, -d * kScale);
  }
  std::vector<std::vector<PointD>> out;
  for (const ClipperLib::Path& r : result) {
    if (r.size() < 3) continue;
    std::vector<PointD>& poly = out.emplace_back();
    for (const ClipperLib::IntPoint& q : r) poly.push_back({double(q.X) / kScale, double(q.Y) / kScale});
  }
  return out;
}

}  // namespace tracora
