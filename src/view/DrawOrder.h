// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order in which the layers are painted: the active side comes last
// among copper and silkscreen, the outline always on top.

#include <array>
#include <cstdint>

namespace tracora {

using LayerSequence = std::array<std::uint8_t, 7>;

LayerSequence layerSequence(int activeLayer);

// The copper layers of a sequence, in its order (C1, C2, I1, I2 only).
std::array<std::uint8_t, 4> copperSequence(int activeLayer);
// The other layers (S1, S2, O) in the sequence's order.
std::array<std::uint8_t, 3> otherLayerSequence(int activeLayer);

}  // namespace tracora
