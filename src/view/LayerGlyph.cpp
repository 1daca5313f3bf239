// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/LayerGlyph.h"

#include <QPainter>

namespace tracora {

QString layerShortName(int layer, Language language) {
  static const char* german[] = {"K1", "B1", "K2", "B2", "I1", "I2", "U"};
  static const char* other[] = {"C1", "S1", "C2", "S2", "I1", "I2", "O"};
  // Codes 1 to 7 index both name tables in the same order; any other code gets an empty name, so
  // its glyph shows only the background.
  if (layer < 1 || layer > 7) return {};
  return QString::fromLatin1(language == Language::German ? german[layer - 1] : other[layer - 1]);
}

QImage layerGlyph(int layer, Language language, bool hidden, const ColourScheme& scheme) {
  QImage glyph(kLayerGlyphWidth, kLayerGlyphHeight, QImage::Format_ARGB32_Premultiplied);
  const DerivedColours derived = DerivedColours::of(scheme);
  // Background first, then the name centred in the layer's own colour, 11 pixels bold.
  glyph.fill(derived.background);
  QPainter p(&glyph);
  p.setPen(scheme.layerColour(layer));
  QFont font = p.font();
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.drawText(glyph.rect(), Qt::AlignCenter, layerShortName(layer, language));
  if (hidden) {
    p.setPen(QPen(derived.contrast, 1));
    // The cross-out runs from the lower left to the top right of the 22 by 15 glyph in the
    // contrast colour.
    p.drawLine(4, 14, 18, 0);
  }
  return glyph;
}

}  // namespace tracora
