// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts the design rule check into the main window: the docked panel
// (TDRC_Dlg) with its tool button TB_DRC and the menu item, the markers over
// the drawing area, zoom to a finding; and "Remove connections" (menu and
// tool button TB_ClearConnections).

namespace tracora {

class MainWindow;
class DrawingArea;
class DrcPanel;

DrcPanel* installDrcPanel(MainWindow& window, DrawingArea& area);

}  // namespace tracora
