// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one Gerber file of a board should show, painted independently of the
// Gerber writer: the layer's objects as the view shapes them, put together
// by the layer's recipe (plane, clearances, spokes, mask openings, punched
// holes), white where the file is dark.

#include <QImage>

#include "GerbvPicture.h"
#include "cam/GerberLayers.h"

namespace tracora::test {

// The picture covers the board rectangle of `window` (PictureWindow::ofBoard
// with the same mirror setting). Paste-mask offsets below zero are not
// shrunk to the smallest opening the writer keeps.
QImage expectedLayerPicture(const Board& board, GerberKind kind, const GerberOptions& options,
                            const PictureWindow& window);

}  // namespace tracora::test
