// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/toolpanel/LayerButtonTexts.h"

#include "model/Units.h"

namespace tracora {

QString layerFullName(int layer, Language language) {
  // Indexed by layer code minus one, so codes 1 to 7 map in this order.
  static constexpr TextId kNames[] = {TextId::GerberKindCopperTop, TextId::GerberKindSilkTop,
                                      TextId::GerberKindCopperBottom, TextId::GerberKindSilkBottom,
                                      TextId::GerberKindInner1,     TextId::GerberKindInner2,
                                      TextId::GerberKindOutline};
  // A code outside 1 to 7 gives an empty name; code 3, for example, gives the copper-bottom name.
  return layer >= 1 && layer <= 7 ? text(kNames[layer - 1], language) : QString();
}

QString layerButtonTip(int layer, bool visible, bool active, Language language) {
  // An active layer is described as active even though it is also visible; the visible flag only
  // matters for inactive layers.
  QString state = active    ? textIn(language, "Aktiv (hier entstehen neue Objekte), sichtbar",
                                     "Active (new objects go here), visible", "Active (les nouveaux objets y vont), visible")
                  : visible ? textIn(language, "Sichtbar; Klick auf den Namen macht ihn aktiv",
                                     "Visible; click the name to make it active",
                                     "Visible ; cliquer sur le nom pour la rendre active")
                            : textIn(language, "Ausgeblendet", "Hidden", "Masquée");
  // Layout of the tip: the full name, a newline, the state, and then an optional key line.
  QString tip = layerFullName(layer, language) + QLatin1Char('\n') + state;
  // The copper layers get the F9 line, the silk layers and the outline get the F11 line, and the
  // inner layers get no key line.
  if (layer == Layer::C1 || layer == Layer::C2)
    tip += textIn(language, "\nTaste: F9 (K1 ↔ K2)", "\nKey: F9 (C1 ↔ C2)", "\nTouche : F9 (C1 ↔ C2)");
  else if (layer == Layer::S1 || layer == Layer::S2 || layer == Layer::O)
    tip += textIn(language, "\nTaste: F11 (B1 → B2 → U)", "\nKey: F11 (S1 → S2 → O)", "\nTouche : F11 (S1 → S2 → O)");
  return tip;
}

QString activeLayerNote(int layer, Language language) {
  // For an unknown layer code, %1 is replaced by an empty name.
  return textIn(language, "Aktiver Layer: %1", "Active layer: %1", "Couche active : %1")
      .arg(layerFullName(layer, language));
}

}  // namespace tracora
