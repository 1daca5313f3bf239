// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu commands of the manufacturing output: Gerber export, drill data
// and the drill list. Installed into the main window once; the dialogs are
// created on first use and keep their state while the program runs.

namespace tracora {

class MainWindow;

// Enables and connects "&Gerber Export...", "&Drill data (Excellon)..." and
// "List drillings...", and lets the dialogs write their settings sections.
void installCamCommands(MainWindow& window);

}  // namespace tracora
