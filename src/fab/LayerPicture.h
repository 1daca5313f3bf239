// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one Gerber file of a board should show, painted from the objects and
// independently of the Gerber writer: the layer's objects as the view shapes
// them, put together by the layer's recipe (plane, clearances, spokes, mask
// openings, punched holes), white where the file is dark; and the pixel
// comparison of two such pictures.

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

#include "cam/GerberLayers.h"
#include "cam/OutputFrame.h"
#include "view/ScreenTransform.h"

namespace tracora {

// The window of a picture in output units (the file's coordinates): it
// covers X from left to left + width and Y from bottom to bottom + height;
// row 0 is the top. Sizes are whole pixels.
struct RasterWindow {
  std::int64_t left = 0, bottom = 0;
  int widthPx = 0, heightPx = 0;
  double pxPerMm = 20;
  int marginPx = 0;  // around the board, so that its edges lie inside

  double unitsPerPx() const { return 10000.0 / pxPerMm; }
  // The board rectangle as written with this frame (mirrored or not) and a
  // margin on every side.
  static RasterWindow ofBoard(const OutputFrame& frame, double pxPerMm, int marginPx = 10);
  // File coordinates (output units, y up) to pixels of the window.
  ScreenTransform fileTransform() const;
};

// A picture of the window size, black, for painting a layer in white; pixel
// (i, j) covers output X = left + i px, Y = top - j px.
QImage blankPicture(const RasterWindow& window);

// Objects an import read from a file, painted white on black with the
// transform: their copper, drill holes cleared, bare holes white.
void paintImportedObjects(QImage& picture, const std::vector<LayoutObject>& objects, const ScreenTransform& t);

// The board's layer as the kind's file should show it over `window`
// (RasterWindow::ofBoard with the same mirror setting). Paste-mask offsets
// below zero are not shrunk to the smallest opening the writer keeps.
QImage expectedLayerPicture(const Board& board, GerberKind kind, const GerberOptions& options,
                            const RasterWindow& window);

struct PictureDifference {
  long compared = 0;   // pixels of the window
  long dark = 0;       // of them: dark in ours
  long differing = 0;  // of them: dark in one picture, clear in the other, away from our edges
  QString where;       // the first differing pixels, in mm of output coordinates
};

// Dark is a grey level above the middle. Pixels within one pixel of an edge
// of `ours` are left out: two renderers put edges on either side of a pixel
// centre. Pictures of different sizes differ everywhere.
PictureDifference compareAwayFromEdges(const QImage& ours, const QImage& other, const RasterWindow& window);

// Differing pixels allowed away from edges: where two shapes nearly touch,
// one renderer may leave a gap of one pixel that the other closes. A layer
// moved by 0.1 mm or a missing pad differs in many hundreds.
inline constexpr long kStrayPixelBound = 100;

}  // namespace tracora
