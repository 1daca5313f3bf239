// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the artwork sits on the sheet and the picture of one page for the
// clipboard: helpers of the print dialog that need no widgets.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "print/PrintPage.h"

namespace tracora {

// The printed objects' extent in print units (µm, y up) over all tiles,
// mirrored when the page is mirrored; empty when nothing is printed.
QRectF printedObjectsExtent(const Board& board, const PrintSettings& settings);

// The artwork position (PrintSettings::positionX/Y) that centres the print
// on a printable area of `printableMm`: the whole tiled artwork when a frame,
// alignment crosses or both sides are printed, else the printed objects.
QPointF centredPosition(const Board& board, const PrintSettings& settings, QSizeF printableMm);

// Pixels per inch of the clipboard picture, and its largest size in bytes.
inline constexpr int kClipboardDpi = 300;
inline constexpr double kClipboardPictureLimit = 1024.0 * 1024 * 1024;

// The pixel size of the clipboard picture: the board (and the second image
// with its 1 cm gap when both sides are printed) at kClipboardDpi.
QSize clipboardPictureSize(const Board& board, const PrintSettings& settings);

// One page drawn with the artwork's top-left corner at the picture's, on
// white, 24 bits per pixel, without tiles, info line or calibration. A null
// image when the picture would exceed the limit or memory.
QImage clipboardPicture(const Board& board, const PrintSettings& settings);

}  // namespace tracora
