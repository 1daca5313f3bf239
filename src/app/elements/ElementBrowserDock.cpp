// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/elements/ElementBrowserDock.h"

#include <QDockWidget>
#include <QSettings>
#include <QStyle>
#include <QToolBar>

#include "app/window/EditActions.h"
#include "app/elements/ElementBrowserPanel.h"
#include "app/window/MainWindow.h"
#include "app/widgets/ScrolledDock.h"
#include "app/window/UiText.h"

namespace tracora {

ElementBrowserPanel* installElementBrowser(MainWindow& window) {
  auto* dock = new QDockWidget(uiText(TextId::MenuSelectorPanel, window.language()), &window);
  dock->setObjectName(QStringLiteral("P_Selector"));
  // The unit is asked for through the lambda at each use, so a change of unit shows at the next
  // rebuild.
  auto* panel = new ElementBrowserPanel(window.editor(), window.language(), [&window] { return window.settings().mil; }, dock);
  setScrolledWidget(*dock, panel);
  window.addDockWidget(Qt::LeftDockWidgetArea, dock);

  // Every change of the board turns the tree grey; selection changes the
  // browser makes itself do not.
  window.editor().refresh.elementBrowser.push_back([panel] { panel->markStale(); });
  // A board switch or a settings change also only marks the tree stale; it is rebuilt later.
  QObject::connect(&window, &MainWindow::boardEntered, panel, [panel](Board&) { panel->markStale(); });
  QObject::connect(&window, &MainWindow::settingsChanged, panel, [panel] { panel->markStale(); });

  QAction* toggle = window.menu().selectorPanel;
  toggle->setEnabled(true);
  const QString caption = uiText(TextId::MenuSelectorPanel, window.language());
  const QIcon icon = window.style()->standardIcon(QStyle::SP_FileDialogListView);
  QAction* toolBarButton = window.editActions().toolBar().bar->addAction(icon, caption);
  toolBarButton->setObjectName(QStringLiteral("TB_Selector"));
  QAction* toolPanelButton = window.toolPanel()->addAction(icon, caption);
  toolPanelButton->setObjectName(QStringLiteral("SB_Selector"));
  // All three switches are checkable and show or hide the dock by their new state.
  for (QAction* a : {toggle, toolBarButton, toolPanelButton}) {
    a->setCheckable(true);
    a->setToolTip(caption);
    QObject::connect(a, &QAction::triggered, dock, [dock](bool on) { dock->setVisible(on); });
  }
  // isHidden is read rather than the signal's argument, so a dock tabbed behind another still
  // counts as shown; the three switches and the stored setting follow it.
  QObject::connect(dock, &QDockWidget::visibilityChanged, &window, [&window, dock, toggle, toolBarButton, toolPanelButton] {
    const bool shown = !dock->isHidden();
    for (QAction* a : {toggle, toolBarButton, toolPanelButton}) a->setChecked(shown);
    window.settings().showSelectorPanel = shown;
  });
  // Reading the settings only marks the tree stale, whether or not the dock is shown.
  if (QSettings* ini = window.settingsFile()) panel->readSettings(*ini);
  QObject::connect(&window, &MainWindow::writingSettings, panel, [panel](QSettings& ini) { panel->writeSettings(ini); });
  dock->setVisible(window.settings().showSelectorPanel);
  // The switches are set directly as well, since no visibilityChanged comes when the dock's
  // visibility does not change.
  for (QAction* a : {toggle, toolBarButton, toolPanelButton}) a->setChecked(window.settings().showSelectorPanel);

  return panel;
}

}  // namespace tracora
