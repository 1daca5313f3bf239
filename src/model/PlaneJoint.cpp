// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaneJoint.h"

namespace tracora {

bool planeJoinsWithSpokes(const LayoutObject& o, const std::string& planeNet) {
  if (!o.isPadLike()) return false;
  // Without a net, the thermal mark alone decides; with a net, only a net match counts and the
  // mark is ignored.
  if (planeNet.empty()) return o.thermal != 0;
  return o.net == planeNet;
}

bool hasPlatedBarrel(const LayoutObject& o) {
  return o.type == Kind::Pad && !o.via && isCopperLayer(o.layer) && o.size2 > 0 && !o.isBareHole();
}

bool planeMeetsBarrel(const LayoutObject& o, int layer, const std::string& planeNet) {
  return !planeNet.empty() && isCopperLayer(layer) && o.layer != layer && hasPlatedBarrel(o);
}

bool thermalMarkContradictsNet(const LayoutObject& o, const std::string& planeNet) {
  if (!o.isPadLike() || planeNet.empty()) return false;
  // A nonzero mark on a pad of another net, or of none, contradicts the net rule.
  return o.thermal != 0 && o.net != planeNet;
}

}  // namespace tracora
