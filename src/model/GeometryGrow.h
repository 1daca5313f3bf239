// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shape an object has while it is enlarged by a units in total (a / 2 on
// each side), computed without touching the object.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "LayoutObject.h"

namespace tracora {

// The grow value by which a pad's reference points are rebuilt: round(a / 2).
std::int32_t padGrowValue(std::int32_t grow);

// Reference points of a through-hole pad enlarged by grow: the stored points
// for grow 0, else the rotated pad outline rebuilt into buffer.
const std::vector<PointF>& grownPadPoints(const LayoutObject& pad, std::int32_t grow, std::vector<PointF>& buffer);

// Sizes of an SMD pad enlarged by grow.
inline double grownSmdSizeX(const LayoutObject& smd, std::int32_t grow) { return double(smd.size1) + grow; }
inline double grownSmdSizeY(const LayoutObject& smd, std::int32_t grow) { return double(smd.size2) + grow; }
// Corners of an SMD pad enlarged by grow about its centre at the same rotation.
const std::vector<PointF>& grownSmdCorners(const LayoutObject& smd, std::int32_t grow, std::vector<PointF>& buffer);

// Line width of a track, zone or text stroke enlarged by grow.
inline std::int32_t grownWidth(const ObjectRecord& o, std::int32_t grow) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(o.width) + grow, INT32_MIN, INT32_MAX));
}
// Radii of a circle enlarged by grow.
inline double grownOuterRadius(const LayoutObject& c, std::int32_t grow) { return double(c.size1) + grow / 2.0; }
inline double grownInnerRadius(const LayoutObject& c, std::int32_t grow) { return double(c.size2) - grow / 2.0; }

}  // namespace tracora
