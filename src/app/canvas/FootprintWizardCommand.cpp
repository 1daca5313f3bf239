// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/FootprintWizardCommand.h"

#include <QAction>

#include "app/components/FootprintWizardDialog.h"
#include "app/window/MainWindow.h"
#include "app/canvas/CanvasEditing.h"

namespace tracora {

FootprintWizardDialog* installFootprintWizard(MainWindow& window, CanvasEditing& editing) {
  auto* dialog = new FootprintWizardDialog(window.language(), window.settings().mil, window.currentColourScheme(),
                                           window.prompts(), &window);
  QAction* item = window.findChild<QAction*>(QStringLiteral("M_FootprintWizard"));
  // Without the menu item the dialog is still made and returned, but nothing here opens it.
  if (!item) return dialog;
  item->setEnabled(true);
  QObject::connect(item, &QAction::triggered, dialog, [&window, &editing, dialog] {
    // Without a board there is nothing to place pads on.
    if (!window.editor().board()) return;
    // What a tool is drawing ends before the wizard's pads can be placed.
    if (editing.modes().mouseMode() != MouseMode::Standard) editing.modes().setMouseMode(MouseMode::Standard);
    // The unit and colours are read again on each run, because the settings can change after
    // installation.
    dialog->setMil(window.settings().mil);
    dialog->setColourScheme(window.currentColourScheme());
    runFootprintWizard(window.editor(), *dialog);
  });
  return dialog;
}

}  // namespace tracora
