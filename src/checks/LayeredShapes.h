// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// True copper shapes of a list's objects for one pass, per copper layer
// where the layer matters (pads and SMD pads whose thermal spokes join a
// plane), once otherwise. Built on first use; the list must not change
// meanwhile.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "CopperShape.h"
#include "model/Board.h"
#include "model/GeometryContext.h"

namespace tracora {

class LayeredShapes {
 public:
  LayeredShapes(const ObjectList& list, const GeometryContext& base);

  // The copper of object i as it is on copper layer `layer`.
  const CopperShape& shape(size_t i, int layer);

 private:
  const ObjectList& list_;
  GeometryContext base_;
  std::vector<CopperShape> plain_;
  std::vector<std::uint8_t> built_;
  std::unordered_map<std::uint64_t, CopperShape> perLayer_;
};

}  // namespace tracora
