// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The isolation-milling command of the main window: the dialog, the
// progress window while the outlines are made, the save dialog and the
// files. Installed into the main window once.

#include <functional>
#include <vector>

#include "cam/MillingOutlines.h"
#include "view/ScreenTransform.h"

class QImage;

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
  bool hairline = false;
  // Set by the drawing area: repaints the board when the preview changed.
  std::function<void()> repaint;
};
const MillingPreview* millingPreview(const MainWindow& window);
MillingPreview* millingPreview(MainWindow& window);

// Draws the preview over a picture of the board: each outline as a closed
// white line of the cutter's width (at least a pixel) or as a hairline;
// outlines wholly outside the picture are skipped.
void paintMillingPreview(const MillingPreview& preview, QImage& picture, const ScreenTransform& t);

}  // namespace tracora
