// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The primitives a Gerber file of a board must hold, taken from the
// objects' fields (place, size, shape, rotation, layer, mask and paste
// offsets, text strokes) and the plane expectation, never from the Gerber
// writer: what the fabrication check holds the written file against.

#include <array>
#include <functional>
#include <vector>

#include "cam/GerberLayers.h"
#include "fab/GerberPrimitives.h"

namespace tracora {

using PrimitiveSink = std::function<void(GerberPrimitive&&)>;

// The objects each layer's files are expected from (`expectedOnLayer`), in
// the board's order: found in one walk over the board for all its files.
struct ExpectedLayers {
  std::array<std::vector<const LayoutObject*>, Layer::Count + 1> objects;  // by layer code
};
ExpectedLayers expectedLayers(const Board& board);

// In the file's output units, mirrored as the options say, one by one in
// the order the file should hold them; `layers` of this board, if found
// already.
void expectGerberPrimitives(const Board& board, GerberKind kind, const GerberOptions& options, bool useOrigin,
                            const PrimitiveSink& sink, const ExpectedLayers* layers = nullptr);
// All of them at once.
std::vector<GerberPrimitive> expectedGerberPrimitives(const Board& board, GerberKind kind,
                                                      const GerberOptions& options, bool useOrigin);

}  // namespace tracora
