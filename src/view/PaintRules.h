// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which objects a pass draws and in which colour.

#include <QColor>

#include "model/LayoutObject.h"
#include "view/SceneInput.h"

namespace tracora {

struct PaintColours {
  ColourScheme scheme;
  DerivedColours derived;
  bool monochrome = false;
  bool blinkDark = false;
  PaintMode mode = PaintMode::Normal;

  static PaintColours of(const Scene& scene);
  QColor selection() const;
  // The colour the object is drawn in: layer, via, solder-mask mode,
  // selection, monochrome (later rules win).
  QColor display(const LayoutObject& object) const;
  // The colour of a layer's own pass (black for unknown codes, white in monochrome).
  QColor layer(int layer) const;
  // The background that cut-outs and clearances show.
  QColor clearance() const;
  QColor groundPlane(int layer, bool darkenedOption) const;
};

// A layer may be seen: its button is down (the macro preview shows all).
bool layerShown(const Scene& scene, int layer);
bool anyCopperLayerShown(const Scene& scene);
// Visible for the later passes: its layer is shown, or it is a via and some
// copper layer is; a keep-out also needs its layer active with ground plane.
bool objectVisible(const Scene& scene, const LayoutObject& object);
// Whether an object's own area is drawn in the layer pass of `layer`.
bool inLayerPass(const Scene& scene, const LayoutObject& object, int layer);
// Objects with a solder-mask opening, highlighted in the solder-mask mode.
bool showsMaskOpening(const LayoutObject& object);

}  // namespace tracora
