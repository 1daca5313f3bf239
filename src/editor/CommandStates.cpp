// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/CommandStates.h"

#include "editor/Selection.h"
#include "editor/TransformCommands.h"

namespace tracora {

CommandStates refreshCommandStates(const Editor& editor) {
  CommandStates s;
  s.undo = editor.canUndo();
  s.redo = editor.canRedo();
  const Board* b = editor.board();
  // Without a board, only undo and redo can be set; every other flag stays false.
  if (!b) return s;
  s.paste = !editor.clipboard.empty();
  s.boardCommands = editor.project().boardCount() > 1;
  s.innerLayers = b->header.innerLayers != 0;

  UnitCounter units;
  for (const LayoutObject& o : b->objects) {
    // Every pad-like object with connections counts, selected or not.
    if (o.isPadLike() && !o.connections.empty()) s.removeConnections = true;
    if (!o.selected) continue;
    // Selection counts only selected objects on a visible layer. Ungroup and group also count
    // selected objects on hidden layers.
    if (onVisibleLayer(b->header, o)) s.selection = true;
    if (!o.groups.empty()) s.ungroup = true;
    units.add(o);
  }
  s.group = units.several();
  s.viaOption = viaOptionAvailable(*b);
  return s;
}

}  // namespace tracora
