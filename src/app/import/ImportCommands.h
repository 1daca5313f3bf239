// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu command "Gerber-Import...": the dialog, then the artwork on a new
// board or on the current one, as one undo step.

namespace tracora {

class MainWindow;

void installImportCommands(MainWindow& window);

}  // namespace tracora
