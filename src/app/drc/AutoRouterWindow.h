// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts the autorouter into the main window: the Autoroute mode's tool, the
// panel (TAutoRouter) docked while the mode is active, its settings, and
// the stripe on autorouted tracks while the mode shows.

namespace tracora {

class MainWindow;
class DrawingArea;
class AutoRouterPanel;

AutoRouterPanel* installAutoRouter(MainWindow& window, DrawingArea& area);

}  // namespace tracora
