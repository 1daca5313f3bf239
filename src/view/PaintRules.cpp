// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/PaintRules.h"

namespace tracora {

PaintColours PaintColours::of(const Scene& scene) {
  PaintColours c;
  c.scheme = scene.scheme;
  c.derived = DerivedColours::of(scene.scheme);
  c.monochrome = scene.options.monochrome;
  c.blinkDark = scene.blinkDark;
  c.mode = scene.mode;
  return c;
}

QColor PaintColours::selection() const {
  // While blinking dark the selection colour is darkened by 0.2.
  return blinkDark ? darkened(derived.selection, 0.2) : derived.selection;
}

bool showsMaskOpening(const LayoutObject& o) { return o.getsSolderMaskOpening() || o.isMaskOnlyZone(); }

QColor PaintColours::display(const LayoutObject& o) const {
  // Later rules override earlier ones: a selected via in monochrome ends white; an unknown layer
  // starts black.
  QColor c = isValidLayer(o.layer) ? scheme.colour(o.layer) : QColor(Qt::black);
  if (o.isVia()) c = scheme.colour(SchemeEntry::Via);
  // In solder-mask mode an object with a mask opening takes the colour of layer O.
  if (mode == PaintMode::SolderMask && showsMaskOpening(o)) c = scheme.colour(Layer::O);
  if (o.selected) c = selection();
  if (monochrome) c = Qt::white;
  return c;
}

QColor PaintColours::layer(int layer) const {
  if (monochrome) return Qt::white;
  return isValidLayer(layer) ? scheme.colour(layer) : QColor(Qt::black);
}

QColor PaintColours::clearance() const { return monochrome ? QColor(Qt::black) : derived.background; }

QColor PaintColours::groundPlane(int layer, bool darkenedOption) const {
  if (monochrome) return Qt::white;
  const QColor c = scheme.layerColour(layer);
  // The darkened option darkens the layer colour by 0.4.
  return darkenedOption ? darkened(c, 0.4) : c;
}

bool layerShown(const Scene& scene, int layer) {
  // The macro preview shows every valid layer without consulting a header; elsewhere a null header
  // shows nothing.
  if (scene.target == RenderTarget::MacroPreview) return isValidLayer(layer);
  return scene.header && scene.header->visible(layer);
}

bool anyCopperLayerShown(const Scene& scene) {
  for (int layer : {Layer::C1, Layer::C2, Layer::I1, Layer::I2})
    if (layerShown(scene, layer)) return true;
  return false;
}

bool objectVisible(const Scene& scene, const LayoutObject& o) {
  if (!o.visible) return false;
  // A via is shown whenever any copper layer is, even when its own layer is hidden.
  const bool shown = layerShown(scene, o.layer) || (o.isVia() && anyCopperLayerShown(scene));
  if (!shown) return false;
  if (o.cutout)
    return scene.header && scene.header->activeLayerCode() == o.layer && scene.header->groundPlaneOn(o.layer);
  return true;
}

bool inLayerPass(const Scene& scene, const LayoutObject& o, int layer) {
  // Selected objects, vias, mask-only zones and invisible objects are left out of the layer pass.
  if (o.layer != layer || o.selected || o.isVia() || o.isMaskOnlyZone() || !o.visible) return false;
  // Keep-out areas show only as holes in the ground plane.
  if (o.cutout) return false;
  // In solder-mask mode objects with a mask opening are left out as well.
  if (scene.mode == PaintMode::SolderMask && showsMaskOpening(o)) return false;
  return layerShown(scene, layer);
}

}  // namespace tracora
