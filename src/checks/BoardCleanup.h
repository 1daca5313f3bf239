#pragma once
// "Delete elements outside the board".

#include <cstddef>

#include "model/Board.h"
#include "model/GeometryContext.h"

namespace tracora {

// Deletes every unit (an object with its component and outermost-group
// partners) whose common bounds do not intersect the board rectangle
// (0, 0)-(width, -height). Connections to deleted pads are dropped. Returns
// the number of objects deleted. The caller takes the undo snapshot.
size_t deleteObjectsOutsideBoard(Board& board, const GeometryContext& context);

}  // namespace tracora
