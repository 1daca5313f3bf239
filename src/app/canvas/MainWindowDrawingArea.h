// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts the drawing area into the main window: it replaces the placeholder,
// follows the active board, takes its options from the settings and keeps
// them there, and serves the zoom commands of the menu.

namespace tracora {

class MainWindow;
class DrawingArea;

DrawingArea* installDrawingArea(MainWindow& window);

}  // namespace tracora
