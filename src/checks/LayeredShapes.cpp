// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayeredShapes.h"

#include "GroundPlane.h"

namespace tracora {

LayeredShapes::LayeredShapes(const ObjectList& list, const GeometryContext& base)
    : list_(list), base_(base), plain_(list.size()), built_(list.size(), 0) {}

const CopperShape& LayeredShapes::shape(size_t i, int layer) {
  const LayoutObject& o = list_[i];
  GeometryContext ctx = base_;
  ctx.currentLayer = layer;
  // Same rule and key as LayeredOutlines. Pads that may get spokes get one shape per layer while
  // spokes are enabled, and everything else gets one shape.
  if (mayHavePlaneSpokes(o) && base_.spokesEnabled) {
    const std::uint64_t key = (std::uint64_t(i) << 3) | std::uint64_t(layer & 7);
    auto [it, inserted] = perLayer_.try_emplace(key);
    // The new map slot is filled in place; its reference stays valid across later insertions.
    if (inserted) it->second = copperShape(o, ctx);
    return it->second;
  }
  if (!built_[i]) {
    plain_[i] = copperShape(o, ctx);
    built_[i] = 1;
  }
  return plain_[i];
}

}  // namespace tracora
