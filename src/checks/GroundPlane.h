// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automatic ground plane of a copper layer, defined by the objects.
//
// The plane is never stored as geometry. Every consumer (screen, Gerber,
// plane raster, design rule check, milling) derives it the same way:
//   1. the board rectangle is copper;
//   2. every object of the layer, and every plated pad barrel crossing a
//      plane with a net, removes its clearance area (or, as a keep-out,
//      its own area);
//   3. thermal spokes of the pads and SMD pads the plane joins are copper
//      again (which ones: hasPlaneSpokes, the plane's net or, without a
//      net, the thermal marks; model/PlaneJoint.h);
//   4. every object that is copper is copper.
// Copper of the plane's net (PlaneNetCopper.h: tracks and other copper
// joined to pads of that net only) is plane copper: it removes nothing.
// The joined plane of a layer is thus planeArea (PlaneArea.h) together with
// planeCutout and hasPlaneSpokes per object: every painter (screen, photo
// view, pictures, print, Gerber, milling, plane raster, check) asks these
// and nothing else.

#include <cstdint>

#include "model/Board.h"

namespace tracora {

class PlaneNetCopper;

// The switch is on and the layer is a copper layer.
bool hasGroundPlane(const BoardHeader& header, int layer);

// The object takes part in the layer: it lies on it, or it is a via and the
// layer is one of the board's copper layers (I1, I2 only with inner layers).
bool isOnPlaneLayer(const LayoutObject& object, int layer, const BoardHeader& header);

// The object takes part in the plane of the layer: it is on the layer, or
// the layer's plane has a net and meets the pad's plated barrel there
// (model/PlaneJoint.h). What takes part cuts the plane and may be joined by
// spokes; only what is on the layer is copper there.
bool isInPlaneOf(const LayoutObject& object, int layer, const BoardHeader& header);

enum class PlaneCut {
  None,       // the object removes nothing
  OwnArea,    // removes its own area (keep-outs; hatched zones without clearance, as solid)
  Clearance,  // removes its area grown by `grow` on every side
};

struct PlaneCutout {
  PlaneCut cut = PlaneCut::None;
  std::int32_t grow = 0;  // units on every side; 0 for OwnArea
  // Hatched zones cut as if they were solid.
  bool solid = false;
};

// What the object removes from the plane of a layer it is on.
PlaneCutout planeCutout(const LayoutObject& object);

// What the object removes from the plane of `layer`: nothing when it is
// copper of the plane's net there.
PlaneCutout planeCutout(const LayoutObject& object, int layer, const PlaneNetCopper& netCopper);

// The plane of `layer` joins the object without spokes: copper without
// clearance, or copper of the plane's net.
bool mergesIntoPlane(const LayoutObject& object, int layer, const PlaneNetCopper& netCopper);

// The object is copper (drawn over the plane): not a keep-out, not a
// solder-mask-only zone.
bool isPlaneCopper(const LayoutObject& object);

// Whether the plane of `layer` joins the object (taking part in it, see
// isInPlaneOf) with its thermal spokes.
bool hasPlaneSpokes(const LayoutObject& object, const BoardHeader& header, int layer);
// Whether any plane of a board may join the object with spokes (pads and
// SMD pads with the thermal mark or a net): for caches whose outlines
// differ per layer.
bool mayHavePlaneSpokes(const LayoutObject& object);

}  // namespace tracora
