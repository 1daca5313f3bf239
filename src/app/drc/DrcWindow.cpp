// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/drc/DrcWindow.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenuBar>
#include <QToolBar>

#include "app/window/MainWindow.h"
#include "app/window/UiText.h"
#include "settings/DrcSettingsIni.h"
#include "app/widgets/ScrolledDock.h"
#include "app/canvas/BoardCanvas.h"
#include "app/canvas/DrawingArea.h"
#include "app/drc/DrcPanel.h"
#include "editor/ConnectionCommands.h"
#include "editor/Selection.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// Finds a menu action by object name; nullptr when there is none, which every caller below checks.
QAction* menuAction(MainWindow& window, const char* name) {
  return window.menuBar()->findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

DrcPanel* installDrcPanel(MainWindow& window, DrawingArea& area) {
  BoardCanvas& canvas = area.canvas();
  auto* dock = new QDockWidget(uiText(TextId::DrcPanelCaption, window.language()), &window);
  dock->setObjectName(QStringLiteral("P_DRC"));
  dock->setTitleBarWidget(new QWidget(dock));  // the panel has its own close button
  auto* panel = new DrcPanel(window.language(), dock);
  setScrolledWidget(*dock, panel);
  window.addDockWidget(Qt::RightDockWidgetArea, dock);
  dock->hide();

  // Settings from the file come before setMil, so the spin boxes are then shown in the chosen unit
  // from the loaded units.
  if (QSettings* ini = window.settingsFile()) panel->setSettings(readDrcSettings(*ini));
  QObject::connect(&window, &MainWindow::writingSettings, panel,
                   [panel](QSettings& ini) { writeDrcSettings(ini, panel->settings()); });
  panel->setMil(window.settings().mil);
  panel->setColourScheme(window.currentColourScheme());
  QObject::connect(&window, &MainWindow::settingsChanged, panel, [panel, &window] {
    panel->setMil(window.settings().mil);
    panel->setColourScheme(window.currentColourScheme());
  });
  // The active board is looked up at each use, so the panel follows board switches.
  panel->setBoardSource([&window]() -> const Board* { return window.project().active(); });
  panel->setVisibleArea([&canvas] {
    const Viewport& v = canvas.viewport();
    // A zoom of zero or less counts as 1, so the divisions below stay finite.
    const double z = v.zoom() > 0 ? v.zoom() : 1;
    // Screen y grows downward while board y is 0 at the top and negative below, hence the negated
    // scroll values; zoom 2, scrollY 100 and height 400 give minY -250 and maxY -50.
    return Rect{roundToInt32(v.scrollX() / z), roundToInt32(-(v.scrollY() + v.clientHeight()) / z),
                roundToInt32((v.scrollX() + v.clientWidth()) / z), roundToInt32(-v.scrollY() / z)};
  });
  // The markers of the selected findings over the board, while the panel shows.
  canvas.addOverlay([panel, dock](QImage& picture, const ScreenTransform& t) {
    // The overlay stays registered; while the dock is hidden it draws nothing.
    if (dock->isVisible()) panel->paintMarkers(picture, t);
  });
  QObject::connect(panel, &DrcPanel::markersChanged, &canvas, [&canvas] { canvas.refreshOverlay(); });
  QObject::connect(panel, &DrcPanel::zoomRequested, &canvas, [&canvas, &window](Rect r) {
    deselectAll(window.editor());
    // The finding's rectangle, in units, becomes the extent to zoom to.
    canvas.zoomModeRect(BoardExtent{double(r.minX), double(r.minY), double(r.maxX), double(r.maxY)});
  });
  // Entering another board drops the findings of the previous one.
  QObject::connect(&window, &MainWindow::boardEntered, panel, [panel](Board&) { panel->clearEntries(); });
  // Any edit after a check puts its verdict out of date.
  Editor& editor = window.editor();
  panel->setEditCount([&editor] { return editor.edits(); });
  QObject::connect(&window, &MainWindow::elementsChanged, panel, [panel] { panel->boardsMayHaveChanged(); });

  // TB_DRCClick: toggles the panel; every toggle starts without findings.
  QAction* toggle = menuAction(window, "M_DrcPanel");
  // The dock, the stored setting and the menu item's check all change here, so they stay in step
  // whichever switch is used.
  auto showPanel = [&window, dock, panel, toggle](bool on) {
    panel->clearEntries();
    panel->setMil(window.settings().mil);
    dock->setVisible(on);
    window.settings().showDrcPanel = on;
    if (toggle) toggle->setChecked(on);
  };
  if (toggle) {
    toggle->setEnabled(true);
    // triggered carries the action's new checked state.
    QObject::connect(toggle, &QAction::triggered, dock, [showPanel](bool on) { showPanel(on); });
  }
  QAction* button = window.toolPanel()->addAction(uiText(TextId::DrcPanelCaption, window.language()));
  button->setObjectName(QStringLiteral("TB_DRC"));
  button->setToolTip(uiText(TextId::DrcToolTip, window.language()));
  // The tool button flips the dock's current visibility.
  QObject::connect(button, &QAction::triggered, dock, [showPanel, dock] { showPanel(!dock->isVisible()); });
  QObject::connect(panel, &DrcPanel::closeRequested, dock, [showPanel] { showPanel(false); });
  // Shows the panel again if it was shown when settings were last stored.
  if (window.settings().showDrcPanel) showPanel(true);

  // "Remove connections": enabled while any pad has a connection.
  QAction* remove = menuAction(window, "M_RemoveConnections");
  QAction* removeButton = window.toolPanel()->addAction(
      remove ? remove->text().remove(QLatin1Char('&')) : QStringLiteral("Remove connections"));
  removeButton->setObjectName(QStringLiteral("TB_ClearConnections"));
  auto removeConnections = [&window] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RemovedConnections r = removeRealisedConnections(window.editor());
    QApplication::restoreOverrideCursor();
    // Reports how many connections were removed and how many remain.
    window.prompts().message(MessageKind::Information, text(TextId::MessageCaption, window.language()),
                             text(TextId::ConnectionsRemovedInfo, window.language()).arg(r.removed).arg(r.remaining),
                             Buttons::Ok);
  };
  if (remove) QObject::connect(remove, &QAction::triggered, &window, removeConnections);
  QObject::connect(removeButton, &QAction::triggered, &window, removeConnections);
  auto updateRemove = [&window, remove, removeButton] {
    const Board* b = window.project().active();
    const bool any = b && hasConnections(*b);
    if (remove) remove->setEnabled(any);
    removeButton->setEnabled(any);
  };
  // The state is refreshed by the editor's command state refresh and by the two window signals
  // below, and once now for the start.
  window.editor().refresh.commandStates.push_back(updateRemove);
  QObject::connect(&window, &MainWindow::boardEntered, removeButton, [updateRemove](Board&) { updateRemove(); });
  QObject::connect(&window, &MainWindow::elementsChanged, removeButton, updateRemove);
  updateRemove();
  return panel;
}

}  // namespace tracora
