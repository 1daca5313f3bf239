// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayeredOutlines.h"

#include "GroundPlane.h"
#include "OutlinePolygon.h"

namespace tracora {

LayeredOutlines::LayeredOutlines(const ObjectList& list, const GeometryContext& base, std::int32_t grow)
    : list_(list), base_(base), grow_(grow), plain_(list.size()), built_(list.size(), 0) {}

const FixedPolygon& LayeredOutlines::outline(size_t i, int layer) {
  const LayoutObject& o = list_[i];
  // Per-layer outlines are kept only while spokes are enabled. Every other object gets one
  // outline, built with the first layer asked for and reused for all layers.
  if (mayHavePlaneSpokes(o) && base_.spokesEnabled) {
    // The key is i * 8 plus the low three bits of the layer. For example, i = 5 on layer 2 gives
    // 42.
    const std::uint64_t key = (std::uint64_t(i) << 3) | std::uint64_t(layer & 7);
    // References to unordered_map elements survive later insertions, so a returned outline stays
    // valid while more are built.
    auto [it, inserted] = perLayer_.try_emplace(key);
    if (inserted) buildOutlinePolygon(it->second, o, 1.0, contextFor(layer), grow_);
    return it->second;
  }
  if (!built_[i]) {
    buildOutlinePolygon(plain_[i], o, 1.0, contextFor(layer), grow_);
    built_[i] = 1;
  }
  return plain_[i];
}

void LayeredOutlines::prepare(size_t i) {
  const LayoutObject& o = list_[i];
  // Only plain_[i] and built_[i] are written, never the map. The object's own layer is used, and
  // for these objects the layer does not change the outline.
  if ((mayHavePlaneSpokes(o) && base_.spokesEnabled) || built_[i]) return;
  buildOutlinePolygon(plain_[i], o, 1.0, contextFor(o.layer), grow_);
  built_[i] = 1;
}

bool onCopperLayer(const LayoutObject& o, int layer, const BoardHeader& header) {
  return isCopperLayer(layer) && isOnPlaneLayer(o, layer, header);
}

bool shareCopperLayer(const LayoutObject& a, const LayoutObject& b) {
  if (a.isVia() && b.isVia()) return true;
  // The via side does not consult the header's inner-layer switch here; any copper layer of the
  // other object counts.
  if (a.isVia()) return isCopperLayer(b.layer);
  if (b.isVia()) return isCopperLayer(a.layer);
  return a.layer == b.layer;
}

}  // namespace tracora
