// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One full picture of a board: ground planes, template, grid, the layers in
// the order of the active layer, vias, mask zones, selection, drill holes,
// node handles, placement crosses, rubberbands and the origin marker.

#include <QImage>
#include <QRect>

#include "view/SceneInput.h"

namespace tracora {

// Paints the scene into `picture` (any 32-bit format; ARGB32_Premultiplied
// is fastest). Pixel (0, 0) of the picture is board point t^-1(0, 0). Only
// objects meeting `repaint` (pixels) are visited; an empty rectangle means
// the whole picture.
void paintScene(QImage& picture, const Scene& scene, const ScreenTransform& t, QRect repaint = {});

// Paints the scene through any painter (widget, printer, PDF) by way of an
// off-screen picture of the given size placed at the painter's origin.
void paintScene(QPainter& painter, QSize size, const Scene& scene, const ScreenTransform& t);

}  // namespace tracora
