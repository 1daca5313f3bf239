// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/drc/AutoRouterWindow.h"

#include <QDockWidget>
#include <QMenuBar>
#include <QPainter>
#include <memory>

#include "app/window/MainWindow.h"
#include "app/widgets/ScrolledDock.h"
#include "app/canvas/BoardCanvas.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "app/drc/AutoRouterPanel.h"
#include "app/drc/DrcPanel.h"
#include "editor/RouteAllCommand.h"
#include "editor/RouteCommands.h"

namespace tracora {

namespace {

// The help topic of the autorouter.
constexpr int kHelpTopic = 25;

// Route all on the active board, or on the selection when a selected pad
// has a rubberband; the count on the panel, what is left in a message.
void runRouteAll(MainWindow& window, AutoRouterPanel& panel) {
  Editor& editor = window.editor();
  editor.endInteraction();
  Board* board = editor.board();
  if (!board) return;
  bool selection = false;
  for (const LayoutObject& o : board->objects)
    selection = selection || (o.selected && o.isPadLike() && !o.connections.empty());
  const auto* drc = window.findChild<DrcPanel*>();
  const RouteAllSettings settings =
      routeAllSettings(editor, panel.routeSettings(), drc ? drc->settings() : DrcSettings{});
  panel.beginRouteAll();
  const RouteAllReport report = routeAll(editor, settings, selection, &panel.progress());
  panel.endRoute();
  const Language l = window.language();
  const QString count = routedCountText(report.routed, report.total, l);
  panel.setStatus(count);
  QStringList text{count};
  const QStringList left = routeAllReportLines(*editor.board(), report, l);
  if (!left.isEmpty()) {
    text << textIn(l, "Nicht verlegt:", "Not routed:", "Non routées :");
    text << left;
  }
  window.prompts().message(left.isEmpty() ? MessageKind::Information : MessageKind::Warning,
                           QStringLiteral("Autorouter"), text.join(QLatin1Char('\r')), Buttons::Ok);
}

}  // namespace

AutoRouterPanel* installAutoRouter(MainWindow& window, DrawingArea& area) {
  BoardCanvas& canvas = area.canvas();
  auto* dock = new QDockWidget(QStringLiteral("Autorouter"), &window);
  dock->setObjectName(QStringLiteral("P_AutoRouter"));
  dock->setTitleBarWidget(new QWidget(dock));  // the panel has its own close button
  auto* panel = new AutoRouterPanel(window.language(), dock);
  setScrolledWidget(*dock, panel);
  window.addDockWidget(Qt::RightDockWidgetArea, dock);
  dock->hide();

  if (QSettings* ini = window.settingsFile()) panel->setSettings(readAutoRouterSettings(*ini));
  QObject::connect(&window, &MainWindow::writingSettings, panel,
                   [panel](QSettings& ini) { writeAutoRouterSettings(ini, panel->settings()); });
  const auto followUnit = [panel, &window] { panel->setUnit(window.settings().mil ? LengthUnit::Mil : LengthUnit::Mm); };
  followUnit();
  QObject::connect(&window, &MainWindow::settingsChanged, panel, followUnit);
  QObject::connect(&area, &DrawingArea::unitChanged, panel,
                   [panel](LengthUnit unit) { panel->setUnit(unit); });
  panel->setEditorGrid(canvas.viewport().grid());
  QObject::connect(&canvas, &BoardCanvas::gridChanged, panel, [panel](double g) { panel->setEditorGrid(g); });
  QObject::connect(&window, &MainWindow::boardEntered, panel,
                   [panel, &canvas](Board&) { panel->setEditorGrid(canvas.viewport().grid()); });
  QObject::connect(panel, &AutoRouterPanel::helpRequested, &window, [&window] { window.showHelp(kHelpTopic); });

  // The search rectangle over the board while a route is searched, blue by
  // inverting the blue channel of what lies under it, repainted per pass.
  auto searchArea = std::make_shared<QRectF>();
  canvas.addOverlay([searchArea](QImage& picture, const ScreenTransform& t) {
    if (searchArea->isEmpty()) return;
    const QPointF a = t.map(searchArea->left(), searchArea->top());
    const QPointF b = t.map(searchArea->right(), searchArea->bottom());
    QPainter p(&picture);
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.fillRect(QRectF(a, b).normalized(), QColor(0, 0, 255));
  });
  QObject::connect(panel, &AutoRouterPanel::searchAreaChanged, &canvas, [searchArea, &canvas](const QRectF& r) {
    if (r == *searchArea) return;
    *searchArea = r;
    canvas.refreshOverlay();
  });

  // The Autoroute menu, beside the panel's button.
  auto* menu = new QMenu(textIn(window.language(), "Autorouter", "Autoroute", "Autoroutage"), &window);
  menu->setObjectName(QStringLiteral("M_Autoroute"));
  QAction* routeAll = menu->addAction(routeAllCaption(window.language()));
  routeAll->setObjectName(QStringLiteral("M_RouteAll"));
  window.menuBar()->insertMenu(window.menu().options->menuAction(), menu);
  QObject::connect(panel, &AutoRouterPanel::routeAllRequested, &window,
                   [&window, panel] { runRouteAll(window, *panel); });

  auto* editing = area.findChild<CanvasEditing*>();
  QObject::connect(routeAll, &QAction::triggered, &window, [&window, panel, editing] {
    // The panel shows with its mode, and the count in it.
    if (editing) editing->modes().setMouseMode(MouseMode::Autoroute);
    runRouteAll(window, *panel);
  });
  if (!editing) return panel;
  ModeController& modes = editing->modes();
  modes.setToolFactory(MouseMode::Autoroute, [panel](Editor& editor, const ModeOptions&) {
    return std::make_unique<AutorouteTool>(
        editor, [panel] { return panel->routeSettings(); },
        [panel](RouteStatus status) {
          if (status == RouteStatus::Analyzing) panel->beginRoute();
          else panel->endRoute();
          panel->setStatus(status);
        },
        &panel->progress());
  });
  // The panel shows while the mode is active, and the autorouted tracks
  // carry their stripe.
  modes.modeChanged.push_back([panel, dock, &canvas, &window](MouseMode from, MouseMode to) {
    if (to == MouseMode::Autoroute) {
      panel->setEditorGrid(canvas.viewport().grid());
      dock->show();
      // The panel's own height where the dock area has room for it.
      window.resizeDocks({dock}, {panel->sizeHint().height()}, Qt::Vertical);
    } else {
      dock->hide();
    }
    if (from == MouseMode::Autoroute || to == MouseMode::Autoroute) {
      canvas.setPaintMode(to == MouseMode::Autoroute ? PaintMode::Autoroute : PaintMode::Normal);
      canvas.refresh();
    }
  });
  QObject::connect(panel, &AutoRouterPanel::closeRequested, editing,
                   [editing] { editing->modes().setMouseMode(MouseMode::Standard); });
  return panel;
}

}  // namespace tracora
