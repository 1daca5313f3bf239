// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values new elements get from the tool bar: track width, pad and SMD
// sizes and shape, clearance and the via option.

#include <cstdint>

namespace tracora {

struct ToolValues {
  // Track, zone and circle line width, units.
  std::int32_t trackWidth = 8000;
  // Through-hole pads: diameters in units (the pad stores radii) and shape 1..9.
  std::int32_t padOuterDiameter = 18000;
  std::int32_t padDrillDiameter = 6000;
  std::uint8_t padForm = 1;
  // SMD pads, units.
  std::int32_t smdSizeX = 9000;
  std::int32_t smdSizeY = 18000;
  // Written into the clearance slot of new elements.
  std::int32_t clearance = 4000;
  // New pads on copper layers become vias.
  bool via = false;
  // New zones are cut-outs (keep-out areas for the ground plane).
  bool cutoutZone = false;
  // The Rectangle mode draws a zone instead of a closed track, or a cut-out.
  bool rectangleAsZone = false;
  bool cutoutRectangle = false;
};

// Sizes changed by keys stay below this.
inline constexpr std::int32_t kToolSizeLimit = 999999;

}  // namespace tracora
