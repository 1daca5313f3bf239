// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the board ends: the lines drawn on layer O, or the board rectangle
// where nothing is drawn there.

#include <vector>

#include "CopperShape.h"
#include "model/Board.h"

namespace tracora {

// The cut lines of the board as shapes of zero width: the centre lines of
// the tracks, circles and arcs and the edges of the zones on layer O, one
// shape per object; the four sides of the board rectangle when there are
// none.
std::vector<CopperShape> boardEdgeLines(const Board& board);

}  // namespace tracora
