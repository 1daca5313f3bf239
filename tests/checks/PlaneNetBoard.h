// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small board of the plane-net cases: a plane on "GND" over C2 of a
// 20 mm board, pad 0 of GND at (5, 5) mm, pad 1 of SIG at (15, 15).

#include "model/Board.h"

namespace tracora::test {

inline constexpr float kPlaneMm = 10000;

inline LayoutObject planeNetPad(float x, float y, const char* net) {
  LayoutObject p = LayoutObject::makePad({x * kPlaneMm, -y * kPlaneMm}, Layer::C2, 1, 4000, 9000);
  p.clearance = 4000;
  p.net = net;
  return p;
}

inline Board planeNetBoard() {
  Board b("Plane", BoardHeader::forSize(200000, 200000, true));
  b.header.groundPlane[Layer::C2 - 1] = 1;
  b.header.planeNet[Layer::C2 - 1] = "GND";
  b.objects.append(planeNetPad(5, 5, "GND"));
  b.objects.append(planeNetPad(15, 15, "SIG"));
  return b;
}

}  // namespace tracora::test
