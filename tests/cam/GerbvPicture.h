// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of one Gerber layer compared pixel for pixel: gerbv's rendering
// of our file against a picture of the same layer painted by another route
// (the view's shapes, the plane raster), at the same resolution and origin.

#include <QImage>
#include <QString>
#include <cstdint>

#include "GerbvReader.h"
#include "fab/LayerPicture.h"
#include "model/Rect.h"

namespace tracora::test {

// The window, the comparison and its bound are the program's own, shared
// with the check of the fabrication package.
using tracora::blankPicture;
using tracora::compareAwayFromEdges;
using tracora::kStrayPixelBound;
using PictureWindow = tracora::RasterWindow;
using PictureDifference = tracora::PictureDifference;

// gerbv's rendering of a Gerber file over the window, dark areas white on
// black; a null picture when gerbv failed or complained (log says why).
QImage gerbvPicture(const QString& gerberPath, const PictureWindow& window, QString* log,
                    GerbvComplaints complaints = GerbvComplaints::Fail);

// The extent gerbv gives the file's image (its own bounding box, apertures
// included), in output units, found from the sizes of two pictures gerbv
// scales to it itself at `pxPerMm`: one from the box's lower left corner,
// one from (`originX`, `originY`) (output units, below and left of
// the box's upper right corner). Each side within a pixel or two, as gerbv
// rounds the sizes. False when gerbv failed (log says why).
bool gerbvExtent(const QString& path, double pxPerMm, std::int64_t originX, std::int64_t originY, Rect* extent, QString* log,
                 GerbvComplaints complaints = GerbvComplaints::Fail);

}  // namespace tracora::test
