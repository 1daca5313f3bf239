// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The glyph of the pad button and of the pad-shape menu: the chosen shape
// (1..9), in the via colour when new pads become vias.

#include <QImage>

namespace tracora {

QImage padShapeGlyph(int form, bool via);

}  // namespace tracora
