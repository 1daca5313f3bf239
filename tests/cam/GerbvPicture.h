// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of one Gerber layer compared pixel for pixel: gerbv's rendering
// of our file against a picture of the same layer painted by another route
// (the view's shapes, the plane raster), at the same resolution and origin.

#include <QImage>
#include <QString>
#include <cstdint>

#include "GerbvReader.h"
#include "cam/OutputFrame.h"

namespace tracora::test {

// The window of a picture in output units (the file's coordinates): it
// covers X from left to left + width and Y from bottom to bottom + height;
// row 0 is the top. Sizes are whole pixels.
struct PictureWindow {
  std::int64_t left = 0, bottom = 0;
  int widthPx = 0, heightPx = 0;
  double pxPerMm = 20;
  int marginPx = 0;  // around the board, so that its edges lie inside

  double unitsPerPx() const { return 10000.0 / pxPerMm; }
  // The board rectangle as written with this frame (mirrored or not) and a
  // margin on every side.
  static PictureWindow ofBoard(const OutputFrame& frame, double pxPerMm, int marginPx = 10);
};

// gerbv's rendering of a Gerber file over the window, dark areas white on
// black; a null picture when gerbv failed or complained (log says why).
QImage gerbvPicture(const QString& gerberPath, const PictureWindow& window, QString* log,
                    GerbvComplaints complaints = GerbvComplaints::Fail);

// A picture of the window size, black, for painting the expected layer in
// white; pixel (i, j) covers output X = left + i px, Y = top - j px.
QImage blankPicture(const PictureWindow& window);

struct PictureDifference {
  long compared = 0;   // pixels of the window
  long dark = 0;       // of them: dark in ours
  long differing = 0;  // of them: dark in one picture, clear in the other, away from our edges
  QString where;       // the first differing pixels, in mm of output coordinates
};

// Dark is a grey level above the middle. Pixels within one pixel of an edge
// of `ours` are left out: the two renderers put edges on either side of a
// pixel centre. Pictures of different sizes differ everywhere.
PictureDifference compareAwayFromEdges(const QImage& ours, const QImage& gerbv, const PictureWindow& window);

// Differing pixels allowed away from edges: where two shapes nearly touch,
// gerbv may leave a gap of one pixel that we close, or close one we leave
// open. A layer moved by 0.1 mm or a missing pad differs in many hundreds.
inline constexpr long kStrayPixelBound = 100;

}  // namespace tracora::test
