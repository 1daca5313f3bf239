// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu command "Import > Netlist...": a netlist file becomes the
// connections of the current board (one undo step), and the report is shown.

namespace tracora {

class MainWindow;

void installNetlistImportCommand(MainWindow& window);

}  // namespace tracora
