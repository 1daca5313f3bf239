// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solder-mask model: which objects get an opening in the mask.

#include "model/ObjectList.h"

namespace tracora {

// Back to the default mask: openings for every pad and SMD pad on a copper
// layer (inner layers included), none for anything else. Returns how many
// objects changed.
size_t resetSolderMask(ObjectList& objects);

}  // namespace tracora
