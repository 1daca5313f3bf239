// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The glyph of a layer's visibility button: the background colour with the
// layer's short name in the middle, crossed out while the layer is hidden.

#include <QImage>

#include "model/Texts.h"
#include "view/ColourScheme.h"

namespace tracora {

// "K1", "B1", "K2", "B2", "I1", "I2", "U" in German; "C1", "S1", "C2",
// "S2", "I1", "I2", "O" in English and French.
QString layerShortName(int layer, Language language);

inline constexpr int kLayerGlyphWidth = 22;
inline constexpr int kLayerGlyphHeight = 15;
QImage layerGlyph(int layer, Language language, bool hidden, const ColourScheme& scheme);

}  // namespace tracora
