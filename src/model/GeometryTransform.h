// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Operations that move, turn or resize an object in place, and the spoke
// mask permutations that go with turning and mirroring a pad.

#include <cstdint>

#include "LayoutObject.h"

namespace tracora {

void translate(LayoutObject& object, double dx, double dy);
// Turns the object about c by a degrees clockwise on the board.
void rotate(LayoutObject& object, PointF c, double angleDegrees);

// New corners of an SMD pad for the sizes sx, sy (a negative size keeps the
// current side length) at the same centre and rotation.
void smdResize(LayoutObject& smd, double sizeX, double sizeY);

// Spoke k becomes spoke k + 1, spoke 8 becomes spoke 1.
std::uint8_t rotateSpokeMask(std::uint8_t mask);
// The mask whose spokes are the mirror images of the given mask's spokes on
// this pad (either mirror axis).
std::uint8_t mirrorSpokeMask(std::uint8_t mask, const LayoutObject& pad);
// The whole spokes slot of a pad or SMD pad with every mask it uses mirrored.
std::int32_t mirroredSpokes(const LayoutObject& pad);

}  // namespace tracora
