// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Footprint-Wizard...": one wizard dialog for the run, opened in Standard
// mode; OK starts placing the generated pads.

namespace tracora {

class CanvasEditing;
class FootprintWizardDialog;
class MainWindow;

// Connects the menu item; returns the dialog (a child of the window).
FootprintWizardDialog* installFootprintWizard(MainWindow& window, CanvasEditing& editing);

}  // namespace tracora
