// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/DrawOrder.h"

#include <cstddef>

#include "model/Units.h"

namespace tracora {

// Later entries are painted over earlier ones, so the active side's copper and silkscreen come
// last in their groups and O ends every sequence.
LayerSequence layerSequence(int active) {
  using namespace Layer;
  switch (active) {
    case C1:
    case S1: return {I1, I2, C2, C1, S2, S1, O};
    case I1: return {C1, C2, I2, I1, S1, S2, O};
    case I2: return {C1, C2, I1, I2, S1, S2, O};
    // C2, S2 and any other code fall here, which puts C2 and S2 last in their groups.
    default: return {I1, I2, C1, C2, S1, S2, O};
  }
}

std::array<std::uint8_t, 4> copperSequence(int active) {
  std::array<std::uint8_t, 4> out{};
  std::size_t n = 0;
  // Each sequence holds exactly four copper layers and three others, so n ends at the array size
  // and the relative order is kept.
  for (std::uint8_t layer : layerSequence(active))
    if (isCopperLayer(layer)) out[n++] = layer;
  return out;
}

std::array<std::uint8_t, 3> otherLayerSequence(int active) {
  std::array<std::uint8_t, 3> out{};
  std::size_t n = 0;
  for (std::uint8_t layer : layerSequence(active))
    if (!isCopperLayer(layer)) out[n++] = layer;
  return out;
}

}  // namespace tracora
