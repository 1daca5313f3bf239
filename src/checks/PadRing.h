// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far a through-hole pad's copper reaches around its hole's centre line
// (a slot's from end to end, a round hole's centre): the annular ring of a
// slot is this less the drill radius, measured around the whole slot.

#include "model/LayoutObject.h"

namespace tracora {

// The least distance from the hole's centre line to the pad's edge, in
// units; below zero where the line leaves the pad. The pad's own points
// (turned with it) give its edge; a round pad is its outer radius.
double copperAroundHoleLine(const LayoutObject& pad);

}  // namespace tracora
