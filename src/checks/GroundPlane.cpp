// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/GroundPlane.h"

#include "checks/PlaneNetCopper.h"
#include "model/PlaneJoint.h"

namespace tracora {

namespace {
// C1 and C2 always count; I1 and I2 count only when the header has inner layers. This is the set
// of layers a via reaches.
bool isBoardCopperLayer(int layer, const BoardHeader& header) {
  return layer == Layer::C1 || layer == Layer::C2 ||
         (header.innerLayers && (layer == Layer::I1 || layer == Layer::I2));
}
}  // namespace

bool hasGroundPlane(const BoardHeader& header, int layer) {
  return isCopperLayer(layer) && header.groundPlaneOn(layer);
}

bool isOnPlaneLayer(const LayoutObject& o, int layer, const BoardHeader& header) {
  if (o.layer == layer) return true;
  // A via takes part in every board copper layer. Any other object takes part only in its own
  // layer.
  return o.isVia() && isBoardCopperLayer(layer, header);
}

bool isInPlaneOf(const LayoutObject& o, int layer, const BoardHeader& header) {
  if (isOnPlaneLayer(o, layer, header)) return true;
  // A barrel counts only where the layer's plane is switched on, and it is checked against that
  // plane's net.
  return hasGroundPlane(header, layer) && isBoardCopperLayer(layer, header) &&
         planeMeetsBarrel(o, layer, header.planeNetOf(layer));
}

PlaneCutout planeCutout(const LayoutObject& o) {
  // The order matters. Mask-only zones and hidden component text remove nothing, whatever their
  // cutout or clearance. After that, a keep-out removes its own area even when it also has a
  // clearance.
  if (o.isMaskOnlyZone()) return {};
  if (o.type == Kind::Text && o.isHiddenComponentText()) return {};
  if (o.cutout) return {PlaneCut::OwnArea, 0, true};
  if (o.clearance > 0) return {PlaneCut::Clearance, o.clearance, true};
  // Without clearance an object only covers its own area again, except a
  // hatched zone: the plane must not show between its hatch lines.
  if (o.type == Kind::Zone && o.hatched()) return {PlaneCut::OwnArea, 0, true};
  return {};
}

PlaneCutout planeCutout(const LayoutObject& o, int layer, const PlaneNetCopper& netCopper) {
  // Copper of the plane's net is checked first, so it removes nothing even when it has a
  // clearance.
  if (netCopper.merges(o, layer)) return {};
  return planeCutout(o);
}

bool mergesIntoPlane(const LayoutObject& o, int layer, const PlaneNetCopper& netCopper) {
  if (!isPlaneCopper(o)) return false;
  // A track with clearance 0 always merges. With a clearance it merges only as copper of the
  // plane's net.
  return (o.clearance == 0 && !o.cutout) || netCopper.merges(o, layer);
}

bool isPlaneCopper(const LayoutObject& o) { return !o.cutout && !o.isMaskOnlyZone(); }

bool hasPlaneSpokes(const LayoutObject& o, const BoardHeader& header, int layer) {
  return hasGroundPlane(header, layer) && isInPlaneOf(o, layer, header) &&
         planeJoinsWithSpokes(o, header.planeNetOf(layer));
}

// A pad-like object with thermal 0 and an empty net can never get spokes, so one cached outline
// serves it on every layer.
bool mayHavePlaneSpokes(const LayoutObject& o) { return o.isPadLike() && (o.thermal != 0 || !o.net.empty()); }

}  // namespace tracora
