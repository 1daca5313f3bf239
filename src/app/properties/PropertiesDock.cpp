// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/properties/PropertiesDock.h"

#include <QDockWidget>
#include <QScrollArea>
#include <QSettings>
#include <QStyle>
#include <QToolBar>

#include "app/window/EditActions.h"
#include "app/settings/GeneralSettingsDialog.h"
#include "app/window/MainWindow.h"
#include "app/properties/PropertiesPanel.h"
#include "app/window/UiText.h"
#include "model/TextStrokes.h"

namespace tracora {

namespace {
// `QMainWindow::saveState` and `restoreState` match docks by object name, so this name keeps the
// dock's saved place valid, and `propertiesDock` finds the dock by it.
const QString kDockName = QStringLiteral("P_Eigenschaften");
const QString kStateKey = QStringLiteral("Fenster/Docks");
}  // namespace

// Null until `installPropertiesPanel` has run, so callers such as `showPropertiesPanel` do nothing
// before then.
QDockWidget* propertiesDock(MainWindow& window) { return window.findChild<QDockWidget*>(kDockName); }

void showPropertiesPanel(MainWindow& window) {
  if (QDockWidget* dock = propertiesDock(window)) {
    dock->show();
    dock->raise();
  }
}

PropertiesPanel* installPropertiesPanel(MainWindow& window) {
  PropertiesPanelHooks hooks;
  // The hooks read the window's settings each time they are called, so later settings changes
  // reach the panel without reinstalling it.
  hooks.mil = [&window] { return window.settings().mil; };
  hooks.imaxCopper = [&window] { return window.settings().imaxCu; };
  hooks.imaxRise = [&window] { return window.settings().imaxDt; };
  hooks.limitTextHeight = [&window] { return window.settings().limitTextHeight; };
  hooks.openImaxSettings = [&window] { window.openGeneralSettings(SettingsPage::Imax); };
  // The hook's flag is ignored; strokes are always regenerated with `true`.
  hooks.regenerateText = [](LayoutObject& text, bool) { generateStrokes(text, true); };
  hooks.applyBoard = [&window](const BoardProperties& p) { window.editActions().applyBoardProperties(p); };

  auto* dock = new QDockWidget(uiText(TextId::MenuProperties, window.language()), &window);
  dock->setObjectName(kDockName);
  auto* panel = new PropertiesPanel(window.editor(), window.language(), window.prompts(), std::move(hooks), dock);
  auto* scroll = new QScrollArea(dock);
  scroll->setWidget(panel);
  // The panel stretches with the dock, and scroll bars appear only when it needs more room than
  // the dock gives.
  scroll->setWidgetResizable(true);
  dock->setWidget(scroll);
  window.addDockWidget(Qt::RightDockWidgetArea, dock);

  // Every change and every selection change ends in the panel.
  window.editor().refresh.properties.push_back([panel] { panel->refresh(); });
  QObject::connect(&window, &MainWindow::boardEntered, panel, [panel](Board&) { panel->refresh(); });
  QObject::connect(&window, &MainWindow::settingsChanged, panel, [panel] { panel->refresh(); });

  // The three switches show and hide it, and follow it.
  QAction* toggle = window.menu().propertiesPanel;
  toggle->setEnabled(true);
  QAction* toolBarButton = window.editActions().toolBar().bar->addAction(uiText(TextId::MenuProperties, window.language()));
  toolBarButton->setObjectName(QStringLiteral("TB_Eigenschaften"));
  QAction* toolPanelButton = window.toolPanel()->addAction(uiText(TextId::MenuProperties, window.language()));
  toolPanelButton->setObjectName(QStringLiteral("SB_Eigenschaften"));
  const QIcon icon = window.style()->standardIcon(QStyle::SP_FileDialogDetailedView);
  for (QAction* a : {toolBarButton, toolPanelButton}) {
    a->setIcon(icon);
    a->setToolTip(uiText(TextId::MenuProperties, window.language()));
  }
  for (QAction* a : {toggle, toolBarButton, toolPanelButton}) {
    a->setCheckable(true);
    // `triggered` carries the new checked state, so each switch shows or hides the dock directly.
    QObject::connect(a, &QAction::triggered, dock, [dock](bool on) { dock->setVisible(on); });
  }
  QObject::connect(dock, &QDockWidget::visibilityChanged, &window, [&window, dock, toggle, toolBarButton, toolPanelButton] {
    // A dock behind another tab is still shown.
    const bool shown = !dock->isHidden();
    for (QAction* a : {toggle, toolBarButton, toolPanelButton}) a->setChecked(shown);
    // Stored so the next start opens the dock as it was left.
    window.settings().showPropertiesPanel = shown;
  });

  QObject::connect(&window, &MainWindow::writingSettings, dock, [&window](QSettings& ini) {
    // This saves the whole window layout, with this dock's place among the other docks.
    ini.setValue(kStateKey, window.saveState());
  });
  // The layout is restored only when one was saved before, so a first start keeps the right-hand
  // placement.
  if (QSettings* ini = window.settingsFile(); ini && ini->contains(kStateKey))
    window.restoreState(ini->value(kStateKey).toByteArray());
  // Runs after `restoreState`, so the stored flag decides the visibility. `setChecked` does not
  // emit `triggered`, so checking the switches does not toggle the dock again.
  dock->setVisible(window.settings().showPropertiesPanel);
  for (QAction* a : {toggle, toolBarButton, toolPanelButton}) a->setChecked(window.settings().showPropertiesPanel);
  return panel;
}

}  // namespace tracora
