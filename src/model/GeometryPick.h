// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Points by which objects are probed and grabbed, and their node handles.

#include <cstdint>

#include "GeometryPoints.h"
#include "LayoutObject.h"

namespace tracora {

// The point by which an object is probed in a raster, rounded.
IntPoint referencePoint(const LayoutObject& object);

// The point of a pressed object that follows the mouse pressed at p.
PointD grabPoint(const LayoutObject& object, PointD p);

inline constexpr int kSegmentHandleBase = 500000;
// The node handle under p at the given zoom (pixels per unit): a vertex
// index, kSegmentHandleBase + segment index, circle end 0 (start) or 1
// (stop), or -1.
int nodeHit(const LayoutObject& object, IntPoint p, double zoom);

}  // namespace tracora
