// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/MainWindowDrawingArea.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <QSettings>

#include "app/window/EditActions.h"
#include "app/canvas/CanvasFocus.h"
#include "app/window/MainWindow.h"
#include "app/properties/PropertiesDock.h"
#include "app/text/TextCommands.h"
#include "app/elements/ElementBrowserPanel.h"
#include "app/canvas/BoardViews.h"
#include "app/canvas/CanvasEditing.h"
#include "app/cam/MillingCommands.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/JoinedConnections.h"
#include "app/canvas/toolpanel/ModePanel.h"
#include "app/canvas/CursorFeedback.h"
#include "app/canvas/TextDoubleClick.h"
#include "app/canvas/FootprintWizardCommand.h"
#include "checks/ObjectBounds.h"

namespace tracora {

namespace {

BoardExtent extentOf(const Rect& r) { return {double(r.minX), double(r.minY), double(r.maxX), double(r.maxY)}; }

void applySettings(DrawingArea& area, const AppSettings& s, const QString& dataFolder) {
  BoardCanvas& canvas = area.canvas();
  area.setUnit(s.mil ? LengthUnit::Mil : LengthUnit::Mm);
  std::array<GridValueCode, 9> hotkeys{};
  std::copy(s.gridHotkeys.begin(), s.gridHotkeys.end(), hotkeys.begin());
  area.setGridHotkeys(hotkeys);
  area.setBoardZoomVisible(s.boardZoom);
  GridOptions grid = canvas.gridOptions();
  grid.visible = s.gridVisible;
  grid.dots = s.dotGrid;
  grid.markInterval = s.gridMarks;
  canvas.setGridOptions(grid);
  DisplayOptions options = canvas.displayOptions();
  options.transparent = s.transparent;
  options.holeColour = s.drillColour;
  options.darkenedGroundPlane = s.groundPlaneDark;
  options.allGroundPlanes = s.allGroundPlanes;
  canvas.setDisplayOptions(options);
  const int scheme = s.colourScheme;
  canvas.setColourScheme(scheme >= 1 && scheme <= 3 ? ColourScheme::loadUser(dataFolder, scheme)
                                                    : ColourScheme::standard());
}

QAction* menuAction(MainWindow& window, const char* name) {
  return window.menuBar()->findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

DrawingArea* installDrawingArea(MainWindow& window) {
  auto* area = new DrawingArea(window.language());
  window.setDrawingArea(area);
  BoardCanvas& canvas = area->canvas();
  const QString dataFolder = window.folders().data;
  applySettings(*area, window.settings(), dataFolder);
  if (auto ini = openSettingsFile(dataFolder)) area->readUserGrids(*ini);

  // No pointer to a board is kept: opening a project replaces them all.
  canvas.setBoardSource([&window] { return window.project().active(); });
  // Undo is refused exactly while a change is open (or a mode or command
  // forbids it): then the objects may have moved before the count.
  canvas.setEditCount([&window]() -> std::optional<std::uint64_t> {
    const Editor& editor = window.editor();
    if (editor.undoRefused()) return std::nullopt;
    return editor.edits();
  });
  // The milling preview over the board.
  if (MillingPreview* preview = millingPreview(window)) {
    preview->repaint = [&canvas] { canvas.refresh(); };
    canvas.setBoardOverlay([preview](QImage& picture, const ScreenTransform& t) {
      paintMillingPreview(*preview, picture, t);
    });
  }
  new ToolButtonFocusReturn(window, canvas);
  QObject::connect(&window, &MainWindow::boardEntered, area, [&canvas](Board&) { canvas.enterBoard(); });
  QObject::connect(&window, &MainWindow::leavingBoard, area, [&canvas](Board&) { canvas.storeViewState(); });
  // Once the window has laid itself out, so that the canvas has its size.
  QObject::connect(&window, &MainWindow::boardMade, area, [&canvas] {
    QMetaObject::invokeMethod(&canvas, [&canvas] { canvas.showWholeBoard(); }, Qt::QueuedConnection);
  });
  // A new size (or origin) from an edit, Undo or Redo: reload the view at the same zoom and scroll.
  QObject::connect(&window, &MainWindow::boardResized, area, [&canvas] { canvas.enterBoard(); });
  QObject::connect(&window, &MainWindow::settingsChanged, area,
                   [area, &window, dataFolder] { applySettings(*area, window.settings(), dataFolder); });
  QObject::connect(&window, &MainWindow::writingSettings, area, [area](QSettings& ini) { area->writeUserGrids(ini); });
  QObject::connect(area, &DrawingArea::unitChanged, &window, [&window](LengthUnit unit) {
    window.settings().mil = unit == LengthUnit::Mil;
    // The properties panel shows its lengths in the new unit at once.
    for (const auto& listener : window.editor().refresh.properties) listener();
  });
  QObject::connect(area, &DrawingArea::gridOptionsChanged, &window, [&window, &canvas] {
    const GridOptions g = canvas.gridOptions();
    window.settings().gridVisible = g.visible;
    window.settings().dotGrid = g.dots;
    window.settings().gridMarks = g.markInterval;
  });
  QObject::connect(area, &DrawingArea::gridHotkeysChanged, &window, [&window, area] {
    std::copy(area->gridHotkeys().begin(), area->gridHotkeys().end(), window.settings().gridHotkeys.begin());
  });
  // Clicks select, the right click opens the edit menus; every change of
  // the board comes back through the editor's refresh chain.
  auto* editing = new CanvasEditing(*area, window.editor(), window.prompts(), window.language(), area);
  QObject::connect(&window, &MainWindow::elementsChanged, editing, &CanvasEditing::editorRefreshed);
  // The mode buttons, tool values, layer and ground-plane panels, help line.
  ModePanel* modePanel = installModePanel(window, *area, *editing);
  // The info box and name labels at the pointer; scrolling at the canvas edge.
  installCursorFeedback(window, *area, *editing);
  // Text and special shapes run their dialogs when their mode is entered.
  if (auto* text = window.findChild<TextCommands*>(QStringLiteral("TextCommands"))) {
    const auto switchMode = [editing](MouseMode mode) {
      QMetaObject::invokeMethod(editing, [editing, mode] { editing->modes().setMouseMode(mode); }, Qt::QueuedConnection);
    };
    editing->modes().setToolFactory(MouseMode::Text, text->textToolFactory(switchMode));
    editing->modes().setToolFactory(MouseMode::SpecialShape, text->specialShapeFactory(switchMode));
    installTextDoubleClick(window, *area, *text);
    editing->hooks().tile = [text] { text->tile(); };
  }
  installFootprintWizard(window, *editing);
  // The modes let go of the editor before the window's members go.
  QObject::connect(&window, &MainWindow::closing, editing, &CanvasEditing::shutDown);
  QObject::connect(&window, &MainWindow::leavingBoard, editing, [editing](Board&) { editing->leaveBoard(); });
  // The context menu asks as the menu bar and the tool bar do.
  EditActions& actions = window.editActions();
  EditHooks& hooks = editing->hooks();
  hooks.rotate = [&actions] { actions.rotate(); };
  hooks.mirror = [&actions](MirrorAxis axis) { actions.mirror(axis); };
  hooks.changeSide = [&actions] { actions.changeSide(); };
  hooks.name = [&actions] { actions.nameSelection(); };
  hooks.properties = [&window] { showPropertiesPanel(window); };
  // The element browser zooms to what it selected.
  if (auto* browser = window.findChild<ElementBrowserPanel*>()) {
    QObject::connect(browser, &ElementBrowserPanel::zoomRequested, area, [&canvas](const Rect& r, int percent) {
      Board* b = canvas.board();
      if (!b) return;
      canvas.zoomSelection(extentOf(r), extentOf(allBounds(b->objects, GeometryContext::forBoard(b->header))), percent);
    });
  }

  if (QAction* a = menuAction(window, "M_ZoomBoard")) {
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, area, [&canvas] { canvas.zoomBoard(); });
  }
  if (QAction* a = menuAction(window, "M_ZoomObjects")) {
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, area, [&canvas] {
      if (Board* b = canvas.board(); b && !b->objects.empty())
        canvas.zoomObjects(extentOf(allBounds(b->objects, GeometryContext::forBoard(b->header))));
    });
  }
  if (QAction* a = menuAction(window, "M_ZoomSelection")) {
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, area, [&canvas] {
      Board* b = canvas.board();
      if (!b) return;
      const GeometryContext c = GeometryContext::forBoard(b->header);
      canvas.zoomSelection(extentOf(selectionBounds(b->objects, c)), extentOf(allBounds(b->objects, c)), 80);
    });
  }
  if (QAction* a = menuAction(window, "M_ZoomPrevious")) {
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, area, [&canvas] { canvas.zoomPrevious(); });
  }
  // The zoom items are usable only when they can do something.
  QAction* previous = menuAction(window, "M_ZoomPrevious");
  QAction* objects = menuAction(window, "M_ZoomObjects");
  QAction* selection = menuAction(window, "M_ZoomSelection");
  if (auto* menu = previous ? qobject_cast<QMenu*>(previous->parent()) : nullptr) {
    QObject::connect(menu, &QMenu::aboutToShow, area, [&canvas, previous, objects, selection] {
      Board* b = canvas.board();
      previous->setEnabled(canvas.canZoomPrevious());
      if (objects) objects->setEnabled(b && !b->objects.empty());
      if (selection)
        selection->setEnabled(b && std::any_of(b->objects.begin(), b->objects.end(),
                                               [](const LayoutObject& o) { return o.selected != 0; }));
    });
  }
  installBoardViews(window, *area);
  installJoinedConnections(window, *area);
  // The photo view follows the mode; leaving it by its own close button
  // brings the mode buttons along.
  if (auto* photo = area->findChild<PhotoViewControl*>(QStringLiteral("PhotoViewControl"))) {
    editing->modes().modeChanged.push_back([photo](MouseMode, MouseMode to) { photo->followMode(to); });
    QObject::connect(photo, &PhotoViewControl::activeChanged, editing, [modePanel](bool) { modePanel->sync(); });
  }
  canvas.enterBoard();
  return area;
}

}  // namespace tracora
