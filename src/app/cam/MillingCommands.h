#pragma once
// The isolation-milling command of the main window: the dialog, the
// progress window while the outlines are made, the save dialog and the
// files. Installed into the main window once.

#include <vector>

#include "cam/MillingOutlines.h"

namespace tracora {

class MainWindow;

// Enables and connects the isolation-milling menu item and lets the dialog
// write its settings section.
void installMillingCommands(MainWindow& window);

// The outlines of the last export (board coordinates) and their width, for
// whoever draws the milling preview; empty before the first export.
struct MillingPreview {
  std::vector<MillingOutline> outlines;
  std::int32_t width = 0;
};
const MillingPreview* millingPreview(const MainWindow& window);

}  // namespace tracora
