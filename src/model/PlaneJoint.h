// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which pads a ground plane joins with thermal spokes. The one rule every
// painter, writer and check of the plane follows (through showsSpokes and
// hasPlaneSpokes):
//   - a plane with a net joins the pads and SMD pads of that net, and only
//     those; every other pad keeps its clearance, whatever its mark;
//   - a plane without a net joins the pads carrying the "thermal pad" mark
//     (the manual way, for boards without nets);
//   - the plated hole of a through-hole pad crosses every copper layer: a
//     plane with a net on another layer than the pad's takes part with the
//     pad there too (joins it when it is of the net, clears it otherwise).
//     SMD pads and planes without a net stay on the pad's own layer.

#include <string>

#include "LayoutObject.h"

namespace tracora {

bool planeJoinsWithSpokes(const LayoutObject& o, const std::string& planeNet);

// A through-hole pad with a plated hole (copper about its drill), not a via:
// its barrel crosses the copper layers besides its own.
bool hasPlatedBarrel(const LayoutObject& o);

// The plane of `layer`, named `planeNet`, meets the barrel of a pad of
// another copper layer (the caller knows the layer is one of the board's).
bool planeMeetsBarrel(const LayoutObject& o, int layer, const std::string& planeNet);

// The pad carries the thermal mark but is not of the plane's net (another
// net or none): the plane does not join it. A pad of the net without the
// mark is no contradiction: the net joins it. Only for a plane with a net.
bool thermalMarkContradictsNet(const LayoutObject& o, const std::string& planeNet);

}  // namespace tracora
