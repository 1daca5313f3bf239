// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu command "Import > Netlist...": a netlist file becomes the
// connections of the current board (one undo step), and the report is shown.
// When components with a footprint are missing, it first asks whether to
// place them from the library beside the board, in the same undo step.

namespace tracora {

class MainWindow;

void installNetlistImportCommand(MainWindow& window);

}  // namespace tracora
