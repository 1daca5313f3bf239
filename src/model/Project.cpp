#include "Project.h"

namespace tracora {

void Project::clear() {
  boards.clear();
  activeBoard = -1;
  info = {};
}

}  // namespace tracora
