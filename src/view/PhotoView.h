// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The photo view: the board roughly as the manufacturer will deliver it —
// board material, copper under solder mask, open pads in the surface
// finish, white silkscreen, black holes, the far side faintly shining
// through. The view from below is a mirror of the view transform; the
// objects themselves are never touched.

#include <QImage>

#include "view/ColourScheme.h"
#include "view/PhotoOptions.h"
#include "view/SceneInput.h"

namespace tracora {

// The scheme that holds while the photo view is on: background = board
// material, O black, I1 and I2 and the far side's layers in the far-side
// colour, the viewed side's copper and silkscreen in their photo colours.
// The other entries (rubberband, via, grids) are kept from `base`.
ColourScheme photoScheme(const ColourScheme& base, const PhotoOptions& options);

// Paints the whole picture in the photo colours. Every layer counts as
// visible; grid, template, rubberbands, placement crosses and the origin
// marker are not drawn; milling outlines are drawn when the scene has them.
void paintPhotoScene(QImage& picture, const Scene& scene, const PhotoOptions& options, const ScreenTransform& t);

// The transform under which a picture painted as seen from above becomes,
// once mirrored left to right, the view from below under `t`: board point
// x then lands where board point (width - x) lands under `t`.
ScreenTransform mirroredViewTransform(const ScreenTransform& t, double boardWidth, int pictureWidth);

// Reverses every row of a 32-bit picture.
void mirrorRows(QImage& picture);

}  // namespace tracora
