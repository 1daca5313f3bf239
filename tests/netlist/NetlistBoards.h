// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small boards for the netlist tests: components of pads in a row.
#include <initializer_list>

#include "model/Board.h"
#include "model/TextStrokes.h"

namespace tracora {

struct PadAt {
  const char* name;
  float x;
};

// A component of round through-hole pads on y = -5 mm with its ID text.
inline void addComponent(Board& b, std::uint16_t number, const char* id, std::initializer_list<PadAt> pads) {
  for (const PadAt& p : pads) {
    LayoutObject& pad = b.objects.append(LayoutObject::makePad({p.x, -50000}, Layer::C1, 1, 4000, 8000));
    pad.name = p.name;
    pad.component = number;
  }
  LayoutObject& text = b.objects.append(LayoutObject::makeText({0, 50000}, id, false, false, Layer::S1, 1, 1, 13000, 0));
  text.form = 1;
  text.option = 1;
  text.component = number;
  generateStrokes(text);  // a text without strokes is not kept in a file
}

}  // namespace tracora
