#include "editor/CommandStates.h"

#include "editor/Selection.h"

namespace tracora {

CommandStates refreshCommandStates(const Editor& editor) {
  CommandStates s;
  s.undo = editor.canUndo();
  s.redo = editor.canRedo();
  const Board* b = editor.board();
  if (!b) return s;
  s.paste = !editor.clipboard.empty();
  s.boardCommands = editor.project().boardCount() > 1;
  s.innerLayers = b->header.innerLayers != 0;

  // One pass over the board.
  UnitCounter units;
  bool anySelected = false;
  bool selectedCopperPad = false;
  for (const LayoutObject& o : b->objects) {
    if (o.isPadLike() && !o.connections.empty()) s.removeConnections = true;
    if (!o.selected) continue;
    anySelected = true;
    if (onVisibleLayer(b->header, o)) s.selection = true;
    if (!o.groups.empty()) s.ungroup = true;
    if (o.type == Kind::Pad && isCopperLayer(o.layer)) selectedCopperPad = true;
    units.add(o);
  }
  s.group = units.several();
  // The via option applies to selected through-hole pads on copper, or
  // becomes the tool value for new pads when nothing is selected.
  s.viaOption = !anySelected || selectedCopperPad;
  return s;
}

}  // namespace tracora
