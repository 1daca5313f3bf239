#pragma once
// Which element the pointer means on the canvas, which vertex handle it is
// on, and what a rubber rectangle takes.

#include <optional>
#include <vector>

#include "editor/NodeCommands.h"
#include "model/Board.h"
#include "model/Rect.h"

namespace tracora {

// The element can be picked: its layer is visible (a via while any copper
// layer is), a keep-out only on the active layer, no hidden ID or value text.
bool pickable(const BoardHeader& header, const LayoutObject& object);

// The element under the board point p at the zoom (pixels per unit), or -1.
// Selected elements come first (the one selected track, zone or circle also
// by its node handles); then the layers in the order of the active layer,
// the topmost element of a layer winning unless a lower one is a better
// target (a pad over other kinds, a solid element over a keep-out or a
// mask-only zone, a via over the rest).
long pickElement(const Board& board, PointF p, double zoom);

// The vertex of the one selected track or zone whose handle lies under p.
std::optional<NodeRef> vertexUnderPointer(const Board& board, PointF p, double zoom);

// The elements a rubber rectangle r (board units) selects: on a visible
// layer, with an outline inside r or crossing its edges. Ascending.
std::vector<size_t> elementsInRectangle(const Board& board, const Rect& r);

}  // namespace tracora
