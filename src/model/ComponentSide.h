// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which side of the board a component sits on.

#include <vector>

#include "LayoutObject.h"

namespace tracora {

// The elements (usually the members of one component) are on the top side
// when their silkscreen is all on S1; without a uniform silkscreen layer,
// when their outer copper is all on C1 and an SMD pad lies on outer copper,
// or all on C2 and none does (through-hole parts are mounted from the other
// side of their solder copper).
bool isTopSide(const std::vector<const LayoutObject*>& elements);

}  // namespace tracora
