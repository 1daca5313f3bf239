#include "editor/Clipboard.h"

// Being built: stubs so that the window can be wired meanwhile.
namespace tracora {

void copySelection(Editor&) {}
void deleteSelection(Editor&) {}
void cutSelection(Editor&) {}
PointF placeAnchor(const std::vector<LayoutObject>&, double) { return {}; }
void startPaste(Editor&) {}
void placeClipboard(Editor&, PointF) {}
void duplicateSelection(Editor&) {}

}  // namespace tracora
