// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outline polygons of a list's objects for one pass, per copper layer where
// the layer matters (pads and SMD pads whose thermal spokes join a plane),
// once otherwise. Built on first use; the list must not change meanwhile.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "FixedPolygon.h"
#include "model/Board.h"
#include "model/GeometryContext.h"

namespace tracora {

class LayeredOutlines {
 public:
  // base: the context of the pass (chamfer, spokes); its current layer is
  // replaced by the layer asked for. grow: the enlargement of every outline.
  LayeredOutlines(const ObjectList& list, const GeometryContext& base, std::int32_t grow = 0);

  // The outline of object i as it is on copper layer `layer`.
  const FixedPolygon& outline(size_t i, int layer);
  // Builds object i's outline ahead when it is the same on every layer.
  // Several threads may prepare different objects at once (and nothing else).
  void prepare(size_t i);
  GeometryContext contextFor(int layer) const {
    GeometryContext c = base_;
    c.currentLayer = layer;
    return c;
  }
  std::int32_t grow() const { return grow_; }

 private:
  const ObjectList& list_;
  GeometryContext base_;
  std::int32_t grow_;
  std::vector<FixedPolygon> plain_;
  std::vector<std::uint8_t> built_;
  std::unordered_map<std::uint64_t, FixedPolygon> perLayer_;
};

// The object lies on copper layer `layer`: its own layer, or every copper
// layer of the board for a via (inner ones only with inner layers).
bool onCopperLayer(const LayoutObject& o, int layer, const BoardHeader& header);

// The two objects share a copper layer: two vias always, a via and any
// copper object, otherwise the same layer.
bool shareCopperLayer(const LayoutObject& a, const LayoutObject& b);

// The copper layers in the order every check visits them.
inline constexpr std::uint8_t kCopperLayers[4] = {Layer::C1, Layer::C2, Layer::I1, Layer::I2};

}  // namespace tracora
