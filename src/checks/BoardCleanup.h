// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Delete elements outside the board".

#include <cstddef>
#include <vector>

#include "model/Board.h"
#include "model/GeometryContext.h"

namespace tracora {

// Every unit (an object with its component and outermost-group partners)
// whose common bounds do not intersect the board rectangle
// (0, 0)-(width, -height): the positions of its objects, ascending, and
// whether grouped or component objects are among them. The editor deletes them.
struct OutsideBoard {
  std::vector<size_t> positions;
  bool unitsInvolved = false;
};
OutsideBoard findObjectsOutsideBoard(const Board& board, const GeometryContext& context);

}  // namespace tracora
