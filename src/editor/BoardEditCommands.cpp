#include "editor/BoardEditCommands.h"

// Being built: stubs so that the window can be wired meanwhile.
namespace tracora {

size_t deleteOutsideBoard(Editor&) { return 0; }
void setOrigin(Editor&, std::int32_t, std::int32_t) {}
std::pair<std::int32_t, std::int32_t> originAt(PointF, double, bool) { return {0, 0}; }
void resizeBoard(Editor&, std::int32_t, std::int32_t) {}
void setInnerLayers(Editor&, bool) {}
void renameBoard(Editor&, const std::string&) {}

}  // namespace tracora
