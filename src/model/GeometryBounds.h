// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rectangles that cover an object together with its ground-plane clearance,
// used to limit repaints and as the first filter of pair tests. The exact
// extent without clearance needs the outline polygon and lives in
// checks/ObjectBounds.h.

#include <cstdint>
#include <functional>

#include "GeometryContext.h"
#include "GeometryPoints.h"
#include "LayoutObject.h"
#include "Rect.h"

namespace tracora {

// A thermal pad or SMD pad whose spokes join the ground plane of the
// current layer.
bool showsSpokes(const LayoutObject& object, const GeometryContext& context);

// The rectangle covering the object grown by its clearance, for the object
// enlarged by grow units in total (0: as it is). (0, 0, 0, 0) for unknown kinds.
Rect clearanceBounds(const LayoutObject& object, const GeometryContext& context, std::int32_t grow = 0);

// A rectangle that holds clearanceBounds(object, context) and costs less for
// a text: one pass over all its stroke points, grown by the largest reach of
// a stroke. For the other kinds it is clearanceBounds itself. Meant for
// filters that only need a cover.
Rect clearanceCover(const LayoutObject& object, const GeometryContext& context);

// The smallest rectangle holding the rounded points; (0, 0, 0, 0) for none.
Rect pointsBox(const std::vector<PointF>& points);

// The screen area to repaint for an object: its clearance rectangle mapped
// through the view transform, normalised and grown by 5 pixels.
Rect repaintRect(const Rect& clearanceRect, const std::function<PointD(PointD)>& boardToScreen);

}  // namespace tracora
