// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComponentSide.h"

namespace tracora {

namespace {

// The common layer of a class of layers: 0 none yet, the layer, or -1 mixed.
void note(int& common, int layer) {
  if (common == 0) common = layer;
  else if (common != layer) common = -1;
}

}  // namespace

bool isTopSide(const std::vector<const LayoutObject*>& elements) {
  int silk = 0, copper = 0;
  bool smd = false;
  for (const LayoutObject* o : elements) {
    if (isSilkscreenLayer(o->layer)) note(silk, o->layer);
    if (isOuterCopperLayer(o->layer)) {
      note(copper, o->layer);
      if (o->type == Kind::Smd) smd = true;
    }
  }
  if (silk == Layer::S1) return true;
  if (silk == Layer::S2) return false;
  return (copper == Layer::C1 && smd) || (copper == Layer::C2 && !smd);
}

}  // namespace tracora
