// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the geometry tests.

#include "checks/OutlinePolygon.h"
#include "checks/PolygonPredicates.h"
#include "model/GeometryContext.h"

namespace tracora::test {

// Does the board point (x, y) lie inside the object's outline at scale 1?
inline bool covers(const LayoutObject& o, double x, double y, const GeometryContext& ctx = {}, std::int32_t grow = 0) {
  return inside(FixedScale(1.0).toFixed(PointD{x, y}), outlinePolygon(o, 1.0, ctx, grow));
}

// A context in which the ground plane of `layer` is on and `layer` is current.
inline GeometryContext planeOn(int layer) {
  GeometryContext ctx;
  ctx.currentLayer = layer;
  ctx.groundPlane[layer - 1] = 1;
  return ctx;
}

inline LayoutObject track(std::vector<PointF> points, std::int32_t width, std::uint8_t layer = Layer::C1) {
  LayoutObject t = LayoutObject::makeTrack(width, layer);
  t.points = std::move(points);
  return t;
}

inline LayoutObject zone(std::vector<PointF> points, std::int32_t width, std::uint8_t layer = Layer::C1) {
  LayoutObject z = LayoutObject::makeZone(width, layer);
  z.points = std::move(points);
  return z;
}

inline LayoutObject arc(double startDeg, double stopDeg, float outer, float inner, PointF centre = {0, 0}) {
  LayoutObject c = LayoutObject::makeCircle(centre, outer, Layer::C1, inner);
  c.spokes = std::int32_t(startDeg * 1000);
  c.width = std::int32_t(stopDeg * 1000);
  return c;
}

}  // namespace tracora::test
