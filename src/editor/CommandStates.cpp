#include "editor/CommandStates.h"

// Being built: stubs so that the window can be wired meanwhile.
namespace tracora {

CommandStates refreshCommandStates(const Editor& editor) {
  CommandStates s;
  s.undo = editor.canUndo();
  s.redo = editor.canRedo();
  return s;
}

}  // namespace tracora
