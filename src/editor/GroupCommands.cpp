#include "editor/GroupCommands.h"

// Being built: stubs so that the window can be wired meanwhile.
namespace tracora {

void groupSelection(Editor&) {}
void ungroupSelection(Editor&) {}
void compactNumbers(BoardChange&, bool) {}

}  // namespace tracora
