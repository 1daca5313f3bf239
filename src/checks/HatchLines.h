// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hatch segments of a hatched zone.

#include <cstdint>
#include <vector>

#include "model/GeometryPoints.h"
#include "model/LayoutObject.h"

namespace tracora {

struct HatchSegment {
  IntPoint start;
  IntPoint end;
  friend bool operator==(const HatchSegment&, const HatchSegment&) = default;
};

// Vertical segments left to right, then horizontal ones bottom to top, for
// grid lines at multiples of pitch. A pitch of 0 or less gives none.
std::vector<HatchSegment> hatchLines(const LayoutObject& zone, std::int32_t pitch);

}  // namespace tracora
