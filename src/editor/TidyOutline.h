// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Removes redundant vertices of a finished track or zone.

#include "model/ObjectList.h"

namespace tracora {

// (a) vertices closer than width/500 to their successor go (a track keeps
// two, a zone three); (b) with `optimise`, inner vertices on a straight run
// go unless a pad centre on the layer lies near them.
void tidyOutline(LayoutObject& object, const ObjectList& list, bool optimise);

}  // namespace tracora
