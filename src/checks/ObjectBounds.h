// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact extent of objects without clearance, from their outline
// polygons, and the centres derived from it.

#include <optional>

#include "model/GeometryContext.h"
#include "model/GeometryPoints.h"
#include "model/ObjectList.h"
#include "model/Rect.h"

namespace tracora {

// Extent of the object (enlarged by grow units in total) at scale 1, in
// units; Rect::noOutline() for an object without outline.
Rect bounds(const LayoutObject& object, const GeometryContext& context, std::int32_t grow = 0);

// Starts from (0, 0, 0, 0); each object's bounds replace an empty rectangle
// and are united with a non-empty one.
Rect listBounds(const ObjectList& list, bool selectedOnly, const GeometryContext& context);
// The first object's bounds united with those of every further object;
// (0, 0, 0, 0) for an empty list.
Rect allBounds(const ObjectList& list, const GeometryContext& context);
inline Rect selectionBounds(const ObjectList& list, const GeometryContext& context) {
  return listBounds(list, true, context);
}
// (minX + (maxX - minX) / 2, maxY - (maxY - minY) / 2) as reals.
PointD rectCentre(const Rect& r);
inline PointD selectionCentre(const ObjectList& list, const GeometryContext& context) {
  return rectCentre(selectionBounds(list, context));
}

// Pads and circles: the position; SMD pads: the midpoint of corners 0 and 2;
// zones and texts: the centre of their bounds. A track has none.
std::optional<PointD> centre(const LayoutObject& object, const GeometryContext& context);

}  // namespace tracora
