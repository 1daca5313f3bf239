// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > "Fabrication package...": the board's manufacturing files in one
// zip, checked against the board before the result is shown.

namespace tracora {

class MainWindow;

// Adds the menu item below the export submenu and connects it.
void installFabricationCommands(MainWindow& window);

}  // namespace tracora
