// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Zones that fill a polygon exactly. A zone's outline is its polygon
// stroked with its width, so a polygon whose edge must stay where it is
// becomes the polygon moved inwards by half a stroke (corners that point
// outwards then come back rounded by that half stroke, the smallest
// rounding a zone can have).

#include <vector>

#include "model/GeometryPoints.h"

namespace tracora {

// The polygon moved inwards by d (units), as the polygons that remain
// (none when it vanishes, several when it falls apart).
std::vector<std::vector<PointD>> insetPolygon(const std::vector<PointD>& polygon, double d);

}  // namespace tracora
