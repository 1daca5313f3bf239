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
// `maxSidePx` pixels on its longer side. A negative image needs no margin:
// gerbv paints its whole picture dark.
PictureWindow windowAround(const std::vector<LayoutObject>& objects, double pxPerMm, int maxSidePx, int marginPx = 10);
// Likewise around an extent in file coordinates (empty: around the origin).
PictureWindow windowAround(const Rect& extent, double pxPerMm, int maxSidePx, int marginPx = 10);
// The extent of the objects, their widths included.
Rect objectsExtent(const std::vector<LayoutObject>& objects);

// The objects white on black, as the view shapes them; through-hole pads
// show their drill as a hole, as a Gerber aperture with a hole does.
// Bare holes (drill = outer radius) are painted as dark discs, the way gerbv
// draws a drill file. Tracks thinner than a pixel are drawn one pixel wide, as
// gerbv does.
QImage importedPicture(const std::vector<LayoutObject>& objects, const PictureWindow& window);

// Dark pixels of gerbv's picture of the whole file in the window gerbv
// chooses itself (10 px/mm); -1 when gerbv failed (log says why). A file
// that draws nothing gives 0.
long gerbvDarkPixelsOfWholeFile(const QString& path, QString* log);

}  // namespace tracora::test
