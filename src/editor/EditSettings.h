#pragma once
// Settings and tool values the edit commands read.

#include <cstdint>

namespace tracora {

struct EditSettings {
  // Rotation angle in degrees chosen in the angle menu, and the user value.
  double rotationAngle = 45;
  double userRotationAngle = 22.5;
  // Component ID and value texts turn to stay readable when rotated.
  bool keepLabelsReadable = true;
  // Tool values used by edit commands (split track, via option).
  std::int32_t clearance = 4000;
  bool via = false;
};

}  // namespace tracora
