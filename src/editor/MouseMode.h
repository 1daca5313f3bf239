// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool mode of the drawing area; the values are those of the settings
// and the mode buttons' tags.

#include <cstdint>

namespace tracora {

enum class MouseMode : std::uint8_t {
  Standard = 0,
  Track = 1,
  Pad = 2,
  Zoom = 3,
  Zone = 5,
  Circle = 6,
  Text = 7,
  Test = 8,
  Connection = 9,
  SpecialShape = 10,
  Autoroute = 11,
  Place = 12,
  Measure = 13,
  SmdPad = 14,
  SolderMask = 15,
  PhotoView = 16,
  Rectangle = 17,
};

// The modes that draw something at the pointer: they show the crosshair and
// the preview of what a click would make.
inline bool drawsAtPointer(MouseMode m) {
  switch (m) {
    case MouseMode::Track:
    case MouseMode::Zone:
    case MouseMode::Pad:
    case MouseMode::SmdPad:
    case MouseMode::Circle:
    case MouseMode::Rectangle:
    case MouseMode::Measure: return true;
    default: return false;
  }
}

}  // namespace tracora
