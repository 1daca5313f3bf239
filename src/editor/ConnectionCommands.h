// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Connections (rubberbands) between pads: toggling one pair, the test
// mode's flood shown as the selection, and removing every connection the
// copper already realises.

#include <cstddef>

#include "editor/Editor.h"
#include "model/ObjectId.h"

namespace tracora {

// Connects two different pads or SMD pads, or disconnects them when either
// lists the other (every occurrence goes, from both lists). One undo step.
// Returns whether they are connected afterwards; false without a change for
// anything but two different pads of the active board.
bool toggleConnection(Editor& editor, ObjectId a, ObjectId b);

struct RemovedConnections {
  std::size_t removed = 0;    // pairs
  std::size_t remaining = 0;  // pairs
};

// Removes every connection whose two pads the copper and the plane already
// join (connections themselves not followed), both ends at once. One undo
// step when anything was removed, none otherwise.
RemovedConnections removeRealisedConnections(Editor& editor);

// The test mode's click: selects everything joined to element `index`
// (following connections when asked), after clearing the selection unless
// `add`. An element without copper (a keep-out, a bare hole, a solder-mask
// zone, anything off the copper layers) only clears. No undo step. Returns
// how many elements are selected by the flood.
std::size_t selectConnected(Editor& editor, long index, bool followConnections, bool add);

// Any pad of the board has a connection (enables "Remove connections").
bool hasConnections(const Board& board);

}  // namespace tracora
