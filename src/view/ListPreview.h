// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DrawListPreview: an object list fitted into a dialog's preview box (shape
// and tile dialogs, footprint wizard, Gerber import). The view's own zoom is
// not touched.

#include <QImage>
#include <QSize>

#include "model/Rect.h"
#include "view/SceneInput.h"

namespace tracora {

// The transform that fits `extent` into a box with 5 pixels of margin on
// each side, centred; at least 0.00001 pixel per unit.
ScreenTransform previewTransform(const Rect& extent, QSize box);

// The list drawn on the dialog-preview target; `header` gives the layer
// visibility and active layer (all layers shown when null).
QImage drawListPreview(const ObjectList& list, QSize box, const ColourScheme& scheme,
                       const BoardHeader* header = nullptr);

}  // namespace tracora
