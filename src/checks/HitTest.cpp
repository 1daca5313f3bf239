// SPDX-License-Identifier: GPL-3.0-or-later
#include "HitTest.h"

#include <cmath>

#include "ObjectBounds.h"
#include "OutlinePolygon.h"
#include "PolygonPredicates.h"
#include "model/GeometryBounds.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// Enlargement of a screen hit test: three pixels in total.
std::int32_t screenGrow(double zoom) { return zoom > 0 ? roundToInt32(3 / zoom) : 0; }

}  // namespace

bool hitTest(const LayoutObject& o, IntPoint p, bool onScreen, const GeometryContext& ctx) {
  if (!onScreen) return inside(FixedScale(1.0).toFixed(p), outlinePolygon(o, 1.0, ctx));
  const double zoom = ctx.zoom > 0 ? ctx.zoom : 1.0;
  return inside(FixedScale(zoom).toFixed(p), outlinePolygon(o, zoom, ctx, screenGrow(ctx.zoom)));
}

Rect hitRect(const LayoutObject& o, const GeometryContext& ctx) {
  const Rect b = bounds(o, ctx);
  // The bounds of a round pad leave its thermal spokes out.
  if (o.type == Kind::Pad && o.form == 1 && ctx.spokesEnabled && showsSpokes(o, ctx))
    return b.united(fixedToUnits(outlinePolygon(o, 1.0, ctx).bounds()));
  return b;
}

SpatialIndex boundsIndex(const ObjectList& list, const GeometryContext& ctx) {
  std::vector<Rect> rects;
  rects.reserve(list.size());
  for (const LayoutObject& o : list) rects.push_back(hitRect(o, ctx));
  return SpatialIndex(std::move(rects));
}

std::vector<std::uint32_t> hitObjects(const ObjectList& list, const SpatialIndex& index, IntPoint p, bool onScreen,
                                      const GeometryContext& ctx) {
  // A screen hit reaches half the enlargement beyond the bounds, plus the
  // rounding of the coarser fixed point at the zoom.
  std::int32_t margin = 1;
  if (onScreen && ctx.zoom > 0)
    margin = screenGrow(ctx.zoom) / 2 + 2 + roundToInt32(std::ceil(10000.0 / (ctx.zoom * 65536.0)));
  std::vector<std::uint32_t> candidates, hits;
  index.query(Rect{p.x, p.y, p.x, p.y}.grown(margin), candidates);
  for (std::uint32_t i : candidates)
    if (i < list.size() && hitTest(list[i], p, onScreen, ctx)) hits.push_back(i);
  return hits;
}

}  // namespace tracora
