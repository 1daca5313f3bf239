// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/SolderMask.h"

namespace tracora {

// Sets solderMask to 1 for pad-like objects on a copper layer and to 0 for all others; only
// objects whose value differed are counted, so a repeated call returns 0.
size_t resetSolderMask(ObjectList& objects) {
  size_t changed = 0;
  for (LayoutObject& o : objects) {
    const std::uint8_t wanted = o.isPadLike() && isCopperLayer(o.layer) ? 1 : 0;
    if (o.solderMask != wanted) {
      o.solderMask = wanted;
      ++changed;
    }
  }
  return changed;
}

}  // namespace tracora
