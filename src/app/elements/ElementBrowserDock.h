// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Docks the element browser ("P_Selector") into the main window, connects
// its switches (menu, "TB_Selector", "SB_Selector"), its settings and its
// staleness, and the footprint wizard's menu item.

namespace tracora {

class MainWindow;
class ElementBrowserPanel;

ElementBrowserPanel* installElementBrowser(MainWindow& window);

}  // namespace tracora
