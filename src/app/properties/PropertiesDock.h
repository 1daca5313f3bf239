// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Docks the properties panel into the main window ("P_Eigenschaften") and
// connects the ways to show it: the menu item, the edit tool bar button
// "TB_Eigenschaften", the tool panel button "SB_Eigenschaften" and the
// canvas context menu. The dock's place and visibility survive a restart.

class QDockWidget;

namespace tracora {

class MainWindow;
class PropertiesPanel;

PropertiesPanel* installPropertiesPanel(MainWindow& window);
QDockWidget* propertiesDock(MainWindow& window);
// Shows the panel (the context menu item only shows it).
void showPropertiesPanel(MainWindow& window);

}  // namespace tracora
