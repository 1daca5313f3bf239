// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu commands of pictures, printing and the component data: created
// once in the main window, dialogs made on first use and kept for the run.

namespace tracora {

class MainWindow;

// Enables and connects the picture items of the export menu (BMP, JPG,
// PNG, GIF and SVG in the place of the metafile), "Print...", "Printer
// setup..." and the component-data export, and keeps their settings.
void installOutputCommands(MainWindow& window);

}  // namespace tracora
