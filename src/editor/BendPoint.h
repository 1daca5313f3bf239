// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The corner a track or zone preview makes between the last vertex and the
// cursor, so that segments run straight or at 45 degrees.

#include <optional>

#include "model/LayoutObject.h"

namespace tracora {

inline constexpr int kBendModes = 5;

// With d = c - s and m = min(|d.x|, |d.y|), the corner M is for bendMode
//   0  c - m * sign(d)   straight first, 45 degrees at the end
//   1  s + m * sign(d)   45 degrees first, then straight
//   2  (s.x, c.y)        vertical first
//   3  (c.x, s.y)        horizontal first
//   4  none              direct line
// A corner equal to s or c is no corner.
std::optional<PointF> bendPoint(PointF s, PointF c, int bendMode);

}  // namespace tracora
