// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Visiting order for a set of points: from a start point, always go to the
// nearest point not yet visited (on equal distance the one listed first).

#include <cstddef>
#include <vector>

#include "model/LayoutObject.h"

namespace tracora {

// Indexes into points in visiting order.
std::vector<size_t> nearestNeighbourOrder(const std::vector<PointF>& points, PointF start);

}  // namespace tracora
