// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layer info window (TLayerInfo): sketches of the board sides and the
// layer stack in the colours of the current scheme, and what each means.
// It changes nothing.

#include <QDialog>
#include <QImage>

#include "model/Texts.h"
#include "view/ColourScheme.h"

namespace tracora {

// The built-in silkscreen sample: a 1-bit picture whose set pixels are the
// background and whose clear pixels are the print.
QImage silkscreenSample();

// One of the four silkscreen boxes: tags 0 and 2 in the S1 colour as is,
// tags 1 and 3 in the S2 colour mirrored left to right.
QImage silkscreenBox(const ColourScheme& scheme, int tag, QSize size);

class LayerInfoDialog : public QDialog {
  Q_OBJECT

 public:
  LayerInfoDialog(Language language, const ColourScheme& scheme, QWidget* parent = nullptr);
};

}  // namespace tracora
