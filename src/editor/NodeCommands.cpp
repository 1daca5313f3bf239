#include "editor/NodeCommands.h"

// Being built: stubs so that the window can be wired meanwhile.
namespace tracora {

bool canRemoveNode(const Board&, NodeRef) { return false; }
void removeNode(Editor&, NodeRef) {}
void insertNode(Editor&, NodeRef) {}
void nodeToGrid(Editor&, NodeRef) {}
void allNodesToGrid(Editor&, NodeRef) {}
bool canSplitTrack(const Board&, NodeRef) { return false; }
void splitTrack(Editor&, NodeRef) {}
bool canJoinTrack(const Board&, NodeRef) { return false; }
bool joinTrack(Editor&, NodeRef) { return false; }

}  // namespace tracora
