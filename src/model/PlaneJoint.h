// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which pads a ground plane joins with thermal spokes. The one rule every
// painter, writer and check of the plane follows (through showsSpokes and
// hasPlaneSpokes):
//   - a plane with a net joins the pads and SMD pads of that net, and only
//     those; every other pad keeps its clearance, whatever its mark;
//   - a plane without a net joins the pads carrying the "thermal pad" mark
//     (the manual way, for boards without nets).

#include <string>

#include "LayoutObject.h"

namespace tracora {

bool planeJoinsWithSpokes(const LayoutObject& o, const std::string& planeNet);

// The pad carries the thermal mark but is not of the plane's net (another
// net or none): the plane does not join it. A pad of the net without the
// mark is no contradiction: the net joins it. Only for a plane with a net.
bool thermalMarkContradictsNet(const LayoutObject& o, const std::string& planeNet);

}  // namespace tracora
