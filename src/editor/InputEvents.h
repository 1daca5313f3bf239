// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mouse and key input of the drawing area, already turned into board units,
// so that the modes can be driven without a window.

#include <cstdint>

#include "model/LayoutObject.h"

namespace tracora {

enum class Button : std::uint8_t { None, Left, Right, Middle };

struct PointerEvent {
  PointF board;  // board units, y upwards
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  Button button = Button::None;  // the pressed or released button
};

enum class Key : std::uint8_t { Other, Escape, Space, Delete, Left, Right, Up, Down, F9, F11, F12, Letter };

struct KeyEvent {
  Key key = Key::Other;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  // Key::Letter: the upper-case letter (mode hotkeys).
  char letter = 0;
};

}  // namespace tracora
