// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which edit commands can run now.

#include "editor/Editor.h"

namespace tracora {

struct CommandStates {
  bool selection = false;  // copy, cut, delete, duplicate, rotate, mirrors, align to grid, other side,
                           // set to layer, tiles, name, component, zoom to selection
  bool paste = false;
  bool group = false;          // and align objects: more than one unit selected
  bool ungroup = false;
  bool undo = false;
  bool redo = false;
  bool removeConnections = false;
  bool boardCommands = false;  // more than one board
  bool innerLayers = false;    // set-to-layer I1 and I2
  bool viaOption = false;
};

CommandStates refreshCommandStates(const Editor& editor);

}  // namespace tracora
