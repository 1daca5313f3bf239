// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline polygon of a layout object: the contours whose union is its
// copper (or ink) area, in fixed point at a scale.

#include <cstdint>
#include <functional>
#include <span>

#include "FixedPolygon.h"
#include "model/GeometryContext.h"
#include "model/LayoutObject.h"

namespace tracora {

// The outline of the object enlarged by grow units in total (grow / 2 on each
// side; 0 for the object as it is), at scale s (1 for geometric tests, the
// zoom for screen hit tests). Thermal spokes take part where the context
// shows them. A hidden ID or value text gives an empty polygon.
FixedPolygon outlinePolygon(const LayoutObject& object, double scale, const GeometryContext& context,
                            std::int32_t grow = 0);
// The same into an existing polygon, which is cleared first (reuses its memory).
void buildOutlinePolygon(FixedPolygon& out, const LayoutObject& object, double scale, const GeometryContext& context,
                         std::int32_t grow = 0);

// outlinePolygon(...).bounds() without building the polygon: the same
// rectangle, from only the contours that can widen it.
FixedRect outlineBounds(const LayoutObject& object, double scale, const GeometryContext& context, std::int32_t grow = 0);

// The outline of a text at scale 1 with only the strokes that may meet
// `near` (fixed point); true when every stroke was kept. Any other object
// gets its whole outline. For overlapsPart (PolygonPredicates.h).
bool buildTextOutlineNear(FixedPolygon& out, const LayoutObject& text, const GeometryContext& context,
                          const FixedRect& near);

// The drill hole of a pad: a round outline of radius size2 at its centre.
FixedPolygon holePolygon(const LayoutObject& pad, double scale = 1.0);

// The contours of the object's own kind (no zone polygon, no spokes) in
// whole units, each handed to sink in order.
void kindContours(const LayoutObject& object, const GeometryContext& context, std::int32_t grow,
                  const std::function<void(std::span<const IntPoint>)>& sink);

}  // namespace tracora
