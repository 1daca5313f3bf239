// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards for routing: a routed board turned back into rubberbands, and a
// board of placed parts with a given number of connections between them.

#include <cstddef>
#include <cstdint>

#include "model/Project.h"

namespace tracora::gen {

// Takes the tracks and the free vias (vias outside components) off the
// copper layers and joins the pads of each former net (the flood over
// copper and connections) by rubberbands, a shortest tree per net.
void tracksToRubberbands(Board& board);

// A project of one two-layer board: rows of eight-pin through-hole parts
// (2.54 mm pitch, 7.62 mm rows) and `connections` rubberbands, each its own
// net, between pads of neighbouring parts. The active layer is C1.
Project routingProject(std::uint32_t seed, std::size_t connections);

}  // namespace tracora::gen
