// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Thermal spokes that join a pad or SMD pad to the ground plane.

#include <array>
#include <cstdint>

#include "model/GeometryPoints.h"
#include "model/LayoutObject.h"

namespace tracora {

inline constexpr double kSpokeExtension = 500;  // reaches 0.05 mm into the plane

// The spoke mask of a pad for a copper layer (SMD pads: always the first byte).
std::uint8_t spokeMaskFor(const LayoutObject& pad, int layer);
inline bool spokeOn(std::uint8_t mask, int k) { return (mask >> (k - 1)) & 1; }

// Spoke width in units as written into the width slot while spokes are
// built: rounded, for the pad enlarged by grow.
std::int32_t spokeWidth(const LayoutObject& pad, std::int32_t grow = 0);

// The bar of spoke k (1..8) of a pad or SMD pad whose rotation is the given
// clockwise angle in degrees, for the pad enlarged by grow.
std::array<PointD, 4> spokeQuad(const LayoutObject& pad, int k, double rotation,
                                double extension = kSpokeExtension, std::int32_t grow = 0);

}  // namespace tracora
