// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings and tool values the edit commands read.

#include <cstdint>

#include "editor/ToolValues.h"

namespace tracora {

// The tool values (clearance and via among them, which edit commands such as
// split track and the via option read too) and the settings of the commands.
struct EditSettings : ToolValues {
  // Rotation angle in degrees chosen in the angle menu, and the user value.
  double rotationAngle = 45;
  double userRotationAngle = 22.5;
  // Component ID and value texts turn to stay readable when rotated.
  bool keepLabelsReadable = true;
  // The rubberband function: 0 off; 1 a track vertex near a moved pad's
  // centre follows it; 2 any vertex on the pad's outline follows it.
  int rubberband = 0;
};

}  // namespace tracora
