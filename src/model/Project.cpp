// SPDX-License-Identifier: GPL-3.0-or-later
#include "Project.h"

namespace tracora {

void Project::clear() {
  boards.clear();
  activeBoard = -1;
  info = {};
}

}  // namespace tracora
