// SPDX-License-Identifier: GPL-3.0-or-later
#include "ObjectBounds.h"

#include "OutlinePolygon.h"
#include "model/GeometryBounds.h"
#include "model/Rounding.h"

namespace tracora {

Rect bounds(const LayoutObject& o, const GeometryContext& ctx, std::int32_t grow) {
  if (o.type == Kind::Pad && o.form == 1) {
    const double r = double(o.size1) + (grow != 0 ? roundHalfEven(grow / 2.0) : 0);
    return Rect{roundToInt32(o.x - r), roundToInt32(o.y - r), roundToInt32(o.x + r), roundToInt32(o.y + r)}
        .normalised();
  }
  return fixedToUnits(outlineBounds(o, 1.0, ctx, grow));
}

namespace {

// Room around the quick clearance rectangle for rounding and spoke ends.
constexpr std::int32_t kQuickMargin = 10000;

bool strictlyInside(const Rect& inner, const Rect& outer) {
  return outer.minX < inner.minX && inner.maxX < outer.maxX && outer.minY < inner.minY && inner.maxY < outer.maxY;
}

}  // namespace

Rect listBounds(const ObjectList& list, bool selectedOnly, const GeometryContext& ctx) {
  Rect r;
  for (const LayoutObject& o : list) {
    if (selectedOnly && !o.selected) continue;
    // An object that lies well inside the rectangle so far cannot grow it:
    // its outline polygon, the costly part, is not needed then.
    if (!r.isEmpty() && strictlyInside(clearanceCover(o, ctx).grown(kQuickMargin), r)) continue;
    const Rect b = bounds(o, ctx);
    r = r.isEmpty() ? b : r.united(b);
  }
  return r;
}

Rect allBounds(const ObjectList& list, const GeometryContext& ctx) {
  Rect r;
  bool first = true;
  for (const LayoutObject& o : list) {
    const Rect b = bounds(o, ctx);
    r = first ? b : r.united(b);
    first = false;
  }
  return r;
}

PointD rectCentre(const Rect& r) {
  return {r.minX + (double(r.maxX) - r.minX) / 2, r.maxY - (double(r.maxY) - r.minY) / 2};
}

std::optional<PointD> centre(const LayoutObject& o, const GeometryContext& ctx) {
  switch (o.type) {
    case Kind::Pad:
    case Kind::Circle:
      return PointD{o.x, o.y};
    case Kind::Smd:
      return smdCentre(o);
    case Kind::Zone:
    case Kind::Text:
      return rectCentre(bounds(o, ctx));
    default:
      return std::nullopt;
  }
}

}  // namespace tracora
