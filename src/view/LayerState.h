// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layer commands of the drawing area: which layer is active and which
// are shown.

#include "model/Board.h"

namespace tracora {

// Makes a layer active, showing it first when it is hidden.
void setActiveLayer(BoardHeader& header, int layer);
// Shows or hides a layer; hiding deselects its objects, which could not be
// seen nor reached any more. Returns whether the selection changed.
bool setLayerVisible(Board& board, int layer, bool visible);

}  // namespace tracora
