#include "editor/TransformCommands.h"

// Being built: stubs so that the window can be wired meanwhile.
namespace tracora {

void rotateSelection(Editor&, bool) {}
int rotationMenuItem(double) { return 4; }
bool selectionHasCompleteComponent(const Board&) { return false; }
void mirrorSelection(Editor&, MirrorAxis) {}
void alignToGrid(Editor&) {}
void alignSelection(Editor&, AlignKind) {}
void flipSide(Editor&) {}
void setLayer(Editor&, std::uint8_t) {}
bool viaOptionAvailable(const Board&) { return false; }
void toggleViaOption(Editor&) {}
void commitMove(Editor&, PointF) {}

}  // namespace tracora
