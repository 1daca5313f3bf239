// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of imported objects at the resolution and origin of a gerbv
// picture, for comparing an import with gerbv's reading of the same file.

#include <QImage>
#include <vector>

#include "GerbvPicture.h"
#include "model/LayoutObject.h"

namespace tracora::test {

// A window around the objects (file coordinates) with a margin, at most
// `maxSidePx` pixels on its longer side.
PictureWindow windowAround(const std::vector<LayoutObject>& objects, double pxPerMm, int maxSidePx);

// The objects white on black, as the view shapes them; through-hole pads
// show their drill as a hole, as a Gerber aperture with a hole does.
// Bare holes (drill = outer radius) are painted as dark discs, the way gerbv
// draws a drill file. Tracks thinner than a pixel are drawn one pixel wide, as
// gerbv does.
QImage importedPicture(const std::vector<LayoutObject>& objects, const PictureWindow& window);

}  // namespace tracora::test
