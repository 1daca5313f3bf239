// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Does a point hit an object: inside its outline at scale 1, or on the
// screen within 1.5 pixels of it.

#include <cstdint>
#include <vector>

#include "model/GeometryContext.h"
#include "model/GeometryPoints.h"
#include "model/ObjectList.h"
#include "model/SpatialIndex.h"

namespace tracora {

// On screen the object counts enlarged by round(3 / zoom) units and the
// polygon is built at the context's zoom.
bool hitTest(const LayoutObject& object, IntPoint p, bool onScreen, const GeometryContext& context);

// The rectangle that holds everything of the object a point can hit: its
// bounds, widened by the spokes of a round thermal pad.
Rect hitRect(const LayoutObject& object, const GeometryContext& context);

// The index over the hit rectangles of every object of the list, in list order.
SpatialIndex boundsIndex(const ObjectList& list, const GeometryContext& context);

// Indices of the objects hit by p, in list order, using an index built by
// boundsIndex for the same list and context.
std::vector<std::uint32_t> hitObjects(const ObjectList& list, const SpatialIndex& index, IntPoint p, bool onScreen,
                                      const GeometryContext& context);

}  // namespace tracora
