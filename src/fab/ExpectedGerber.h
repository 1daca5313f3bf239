// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The primitives a Gerber file of a board must hold, taken from the
// objects' fields (place, size, shape, rotation, layer, mask and paste
// offsets, text strokes) and the plane expectation, never from the Gerber
// writer: what the fabrication check holds the written file against.

#include <vector>

#include "cam/GerberLayers.h"
#include "fab/GerberPrimitives.h"

namespace tracora {

// In the file's output units, mirrored as the options say.
std::vector<GerberPrimitive> expectedGerberPrimitives(const Board& board, GerberKind kind,
                                                      const GerberOptions& options, bool useOrigin);

}  // namespace tracora
