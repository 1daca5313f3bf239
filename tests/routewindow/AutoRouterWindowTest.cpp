// SPDX-License-Identifier: GPL-3.0-or-later
// The autorouter panel (captions, settings file, routing grid label) and
// the Autoroute mode in the main window: the panel docks with the mode,
// hovering and clicking on a rubberband routes it, clicking on the routed
// track resolves it, the close button ends the mode.

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

#include "WindowFixture.h"
#include "app/canvas/BoardCanvas.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/toolpanel/LengthSpin.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/drc/AutoRouterPanel.h"
#include "app/drc/AutoRouterWindow.h"
#include "editor/ModeController.h"
#include "editor/RouteAllCommand.h"
#include "io/ProjectFile.h"

using namespace tracora;

namespace {

// The autorouted tracks and the vias of a board, in list order.
std::vector<const LayoutObject*> routedCopper(const Board& board) {
  // The pointers refer into board.objects, so the result has to be compared before that board
  // gains or loses objects again.
  std::vector<const LayoutObject*> out;
  for (const LayoutObject& o : board.objects)
    if ((o.type == Kind::Track && o.autorouted) || o.isVia()) out.push_back(&o);
  return out;
}

// Finds the QLabel child by object name and dereferences it unchecked, so a wrong name crashes the
// test instead of failing a comparison.
QString label(QWidget* w, const char* name) { return w->findChild<QLabel*>(QString::fromLatin1(name))->text(); }

// Builds a shown main window with drawing area and autorouter panel over a 1000000 by 500000 board
// holding two pads on C1 that are joined by a rubberband.
struct RouteWindow {
  WindowFixture fixture;
  std::unique_ptr<MainWindow> window;
  DrawingArea* area;
  AutoRouterPanel* panel;
  CanvasEditing* editing;
  QWidget* surface;
  // Ids of the two pads, checked as routeStart and routeEnd of the routed track.
  ObjectId a, b;

  // `stored`: keys of the settings file the window starts with.
  explicit RouteWindow(Language language = Language::English, const QMap<QString, QString>& stored = {}) {
    // The settings file is written before the window is made so the window starts from these keys;
    // the data folder is created first so the file can be written there, and an empty map writes
    // nothing.
    if (!stored.isEmpty()) {
      QDir().mkpath(fixture.folders().data);
      QSettings ini(fixture.iniPath(), QSettings::IniFormat);
      for (auto it = stored.begin(); it != stored.end(); ++it) ini.setValue(it.key(), it.value());
    }
    window = fixture.makeWindow(language);
    area = installDrawingArea(*window);
    // The panel is installed on both the window and the drawing area, so the drawing area has to
    // exist first.
    panel = installAutoRouter(*window, *area);
    editing = area->findChild<CanvasEditing*>();
    // The scroll area's own viewport is the widget that receives the mouse events; the canvas's
    // viewport() used in pixel() is the board-to-screen mapping, not a widget.
    surface = area->canvas().QAbstractScrollArea::viewport();
    Board& board = *window->project().active();
    board.header = BoardHeader::forSize(1000000, 500000);
    board.header.zoom = 0.008;
    // Editor grid 12700; with the grid option on, the panel shows 0.635 mm for it (router grid
    // 6350), as the mode test checks.
    board.header.grid = 12700;
    board.header.activeLayer = Layer::C1;
    // Both pads sit at y -250000, 400000 apart, so the point (400000, -250000) lies on the
    // rubberband midway between them, where the tests hover and click.
    LayoutObject& pa = board.objects.append(LayoutObject::makePad({200000, -250000}, Layer::C1, 1, 2000, 6000));
    LayoutObject& pb = board.objects.append(LayoutObject::makePad({600000, -250000}, Layer::C1, 1, 2000, 6000));
    // The connection is stored on both pads; routing empties pad a's list and resolving restores
    // one entry.
    pa.connections.push_back(pb.id());
    pb.connections.push_back(pa.id());
    a = pa.id();
    b = pb.id();
    // Entered after the header is set so the canvas shows the board at the zoom just chosen, as
    // the search-rectangle test does again after changing zoom.
    area->canvas().enterBoard();
    window->resize(1400, 900);
    window->show();
    // Pixel mapping and screen grabs need the window to be on screen.
    QTest::qWaitForWindowExposed(window.get());
  }
  Board& board() { return *window->project().active(); }
  QPoint pixel(double x, double y) { return area->canvas().viewport().boardToScreen(x, y).toPoint(); }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // sendEvent delivers at once, so whatever the click starts has finished when it returns and
    // the tests can read the status right after.
    QMouseEvent e(type, QPointF(at), QPointF(surface->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &e);
  }
  void click(double x, double y) {
    const QPoint at = pixel(x, y);
    // The move comes first so the press lands where the mode has just tracked the hover.
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  QDockWidget* dock() { return window->findChild<QDockWidget*>("P_AutoRouter"); }
  // The status is the progress bar's format string, which carries a leading space, as in " Ready".
  QString status() { return panel->findChild<QProgressBar*>("Progress1")->format(); }
};

}  // namespace

class AutoRouterWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Each panel is built on its own, without a window, once per language.
  void captionsInEveryLanguage() {
    struct Row {
      Language language;
      const char* width;
      const char* grid;
      const char* raster;
      const char* ready;
      const char* routeAll;
    };
    const Row rows[] = {
        {Language::German, "Breite der Leiterbahn:", "Raster für Autoroute:", "Orientierung am aktuellen Raster", " Bereit",
         "Alle verlegen"},
        {Language::English, "Track width:", "Grid for Autoroute:", "Orientate on current grid", " Ready", "Route all"},
        {Language::French, "Epaisseur de piste:", "Grille par autorouteur:", "Orientation sur la grille courante", " Prêt",
         "Tout router"},
    };
    for (const Row& r : rows) {
      AutoRouterPanel panel(r.language);
      QCOMPARE(panel.objectName(), QStringLiteral("TAutoRouter"));
      QCOMPARE(label(&panel, "Label1"), QString::fromUtf8(r.width));
      QCOMPARE(label(&panel, "Label3"), QString::fromUtf8(r.grid));
      QCOMPARE(panel.findChild<QCheckBox*>("CB_Raster")->text(), QString::fromUtf8(r.raster));
      QCOMPARE(panel.findChild<QProgressBar*>("Progress1")->format(), QString::fromUtf8(r.ready));
      QCOMPARE(panel.findChild<QPushButton*>("B_RouteAll")->text(), QString::fromUtf8(r.routeAll));
    }
    // These helpers return the text without the leading space that the progress bar format adds.
    QCOMPARE(routedCountText(37, 52, Language::German), QStringLiteral("37 von 52 verlegt"));
    QCOMPARE(routedCountText(37, 52, Language::French), QStringLiteral("37 sur 52 routées"));
    QCOMPARE(routeStatusText(RouteStatus::GridTooFine, Language::French), QStringLiteral("Grille trop fin"));
    QCOMPARE(routeStatusText(RouteStatus::Resolved, Language::German), QStringLiteral("Autoroute aufgelöst"));
  }

  void gridLabelFollowsEditorGridOptionAndUnit() {
    AutoRouterPanel panel(Language::English);
    panel.setEditorGrid(12700);
    // With the option on, 12700 gives router grid 6350, shown as 0.635 mm.
    QCOMPARE(panel.routerGrid(), 6350.0);
    QCOMPARE(label(&panel, "L_Raster"), QStringLiteral("0.635 mm"));
    panel.setEditorGrid(1000);
    // An editor grid of 1000 yields 0.8 mm, so the router grid is not simply half of the editor
    // grid.
    QCOMPARE(label(&panel, "L_Raster"), QStringLiteral("0.8 mm"));
    panel.setUnit(LengthUnit::Mil);
    QCOMPARE(label(&panel, "L_Raster"), QStringLiteral("31.5 mil"));  // 8000 / 254 = 31.496
    panel.setUnit(LengthUnit::Mm);
    panel.findChild<QCheckBox*>("CB_Raster")->setChecked(false);
    // Unchecking the option leaves the shown grid at 0.8 mm.
    QCOMPARE(label(&panel, "L_Raster"), QStringLiteral("0.8 mm"));
    panel.setEditorGrid(0);  // no editor grid: no endless halving
    panel.findChild<QCheckBox*>("CB_Raster")->setChecked(true);
    QCOMPARE(label(&panel, "L_Raster"), QStringLiteral("0.8 mm"));
  }

  void modeDocksPanelRoutesAndResolvesByMouse() {
    RouteWindow w;
    // The dock exists from the start but stays hidden until the mode is entered.
    QVERIFY(w.dock() && !w.dock()->isVisible());
    QAction* mode = actionNamed(w.window.get(), "SB_AutoRoute");
    QVERIFY(mode);
    // Triggering the mode action sets the mouse mode, shows the dock and switches the canvas to
    // the Autoroute paint mode.
    mode->trigger();
    QCOMPARE(w.editing->modes().mouseMode(), MouseMode::Autoroute);
    QVERIFY(w.dock()->isVisible());
    QCOMPARE(w.area->canvas().paintMode(), PaintMode::Autoroute);
    // The label follows the board's editor grid of 12700.
    QCOMPARE(w.panel->findChild<QLabel*>("L_Raster")->text(), QStringLiteral("0.635 mm"));

    // Hovering marks the connection's pads without selecting them, so the
    // arrow keys (which move the selection) leave them where they are.
    w.send(QEvent::MouseMove, w.pixel(400000, -250000), Qt::NoButton, Qt::NoButton);
    QVERIFY(!w.board().objects[0].selected && !w.board().objects[1].selected);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // The pads have to stay at x 200000 after the arrow key, which shows that hovering left them
    // unselected.
    QCoreApplication::sendEvent(&w.area->canvas(), &right);
    QCOMPARE(w.board().objects[0].x, 200000.f);
    w.click(400000, -250000);  // on the rubberband
    QCOMPARE(w.status(), QStringLiteral(" Successful"));
    // Two pads plus the appended track; with no settings file the track is 4000 wide.
    QCOMPARE(w.board().objects.size(), size_t(3));
    const LayoutObject& track = w.board().objects[2];
    QVERIFY(track.autorouted && track.routeStart == w.a && track.routeEnd == w.b);
    QCOMPARE(track.width, 4000);
    // Routing removes the connection from pad a, and the change marks the project modified.
    QVERIFY(w.board().objects[0].connections.empty());
    QVERIFY(w.window->project().modified);

    // On the routed track (off the grid the pads are not on, it runs beside the old line).
    const PointF p = track.points[1], q = track.points[2];
    // The midpoint of the track's second segment is on the track but off the rubberband line the
    // first click used.
    w.click((p.x + q.x) / 2, (p.y + q.y) / 2);
    QCOMPARE(w.status(), QStringLiteral(" Autoroute resolved"));
    // Resolving removes the track and puts the connection back on pad a.
    QCOMPARE(w.board().objects.size(), size_t(2));
    QCOMPARE(w.board().objects[0].connections.size(), size_t(1));
    // A single undo restores the track, so the resolve is one undo step.
    QVERIFY(w.window->editor().undo());  // back to the routed board
    QCOMPARE(w.board().objects.size(), size_t(3));

    // The close button ends the mode, hides the dock and returns the canvas to normal painting.
    w.panel->findChild<QToolButton*>("SB_Close")->click();
    QCOMPARE(w.editing->modes().mouseMode(), MouseMode::Standard);
    QVERIFY(!w.dock()->isVisible());
    QCOMPARE(w.area->canvas().paintMode(), PaintMode::Normal);
  }

  void aRouteWithoutPathSaysSoAndChangesNothing() {
    RouteWindow w(Language::French);
    LayoutObject wall = LayoutObject::makeTrack(4000, Layer::C1);
    // The wall spans the whole board height at x 400000, between the pads.
    wall.points = {{400000, 0}, {400000, -500000}};
    w.board().objects.append(wall);
    w.editing->modes().setMouseMode(MouseMode::Autoroute);
    w.click(300000, -250000);
    QCOMPARE(w.status(), QStringLiteral(" Non trouvé"));
    // Two pads plus the wall; a failed route adds nothing and records no undo step.
    QCOMPARE(w.board().objects.size(), size_t(3));
    QVERIFY(!w.window->editor().canUndo());
  }

  // "Route all" on the panel routes every rubberband in one undo step, shows
  // the count and reports; the item of the Autoroute menu does the same and
  // shows the panel.
  void routeAllFromThePanelAndTheMenu() {
    RouteWindow w;
    Board& board = w.board();
    // A second pair at y -100000 adds a second rubberband, so Route all has two to route.
    LayoutObject& c = board.objects.append(LayoutObject::makePad({200000, -100000}, Layer::C1, 1, 2000, 6000));
    LayoutObject& d = board.objects.append(LayoutObject::makePad({600000, -100000}, Layer::C1, 1, 2000, 6000));
    c.connections.push_back(d.id());
    d.connections.push_back(c.id());
    w.editing->modes().setMouseMode(MouseMode::Autoroute);
    auto* button = w.panel->findChild<QPushButton*>("B_RouteAll");
    QVERIFY(button);
    button->click();
    QCOMPARE(w.status(), QStringLiteral(" routed 2 of 2"));
    size_t tracks = 0;
    for (const LayoutObject& o : board.objects) tracks += o.type == Kind::Track && o.autorouted ? 1 : 0;
    QCOMPARE(tracks, size_t(2));
    // The report is shown as a prompt, recorded by the fixture, with the same count text.
    QCOMPARE(w.fixture.prompts.asked.back().text, QStringLiteral("routed 2 of 2"));
    QVERIFY(w.window->editor().undo());
    // One undo removes both tracks and leaves the four pads, and nothing older is left to undo, so
    // Route all was a single step.
    QCOMPARE(board.objects.size(), size_t(4));
    QVERIFY(!w.window->editor().canUndo());

    // The menu item is used from Standard mode; triggering it shows the dock again and routes both
    // rubberbands, giving four pads plus two tracks.
    w.editing->modes().setMouseMode(MouseMode::Standard);
    auto* menu = w.window->findChild<QMenu*>("M_Autoroute");
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("Autoroute"));
    auto* item = w.window->findChild<QAction*>("M_RouteAll");
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Route all"));
    item->trigger();
    QVERIFY(w.dock()->isVisible());
    QCOMPARE(w.status(), QStringLiteral(" routed 2 of 2"));
    QCOMPARE(board.objects.size(), size_t(6));
  }

  // Esc during Route all stops it; what is routed stays, the rest is named.
  void escStopsRouteAllAndNamesWhatIsLeft() {
    RouteWindow w;
    w.editing->modes().setMouseMode(MouseMode::Autoroute);
    // The posted Esc is delivered only once Route all processes events, so it stops the run before
    // the one rubberband is routed: 0 of 1 and both pads alone.
    QCoreApplication::postEvent(w.surface, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w.panel->findChild<QPushButton*>("B_RouteAll")->click();
    QCOMPARE(w.status(), QStringLiteral(" routed 0 of 1"));
    QCOMPARE(w.board().objects.size(), size_t(2));
    QVERIFY(w.fixture.prompts.asked.back().text.contains(QStringLiteral("stopped")));
  }

  // Esc during the search stops it: "Not found", nothing changed, and the
  // key press is used up (the mode stays).
  void escDuringTheSearchCancelsIt() {
    RouteWindow w;
    w.editing->modes().setMouseMode(MouseMode::Autoroute);
    // Delivered at the first progress report of the search.
    QCoreApplication::postEvent(w.surface, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w.click(400000, -250000);
    QCOMPARE(w.status(), QStringLiteral(" Not found"));
    QCOMPARE(w.board().objects.size(), size_t(2));
    QVERIFY(!w.window->editor().canUndo());
    // Any Esc still queued would reach the canvas now; the mode staying Autoroute shows the search
    // used the key up.
    QCoreApplication::processEvents();
    QCOMPARE(w.editing->modes().mouseMode(), MouseMode::Autoroute);
    w.click(400000, -250000);  // without Esc it routes
    QCOMPARE(w.status(), QStringLiteral(" Successful"));
  }

  void theSearchRectangleShowsOverTheBoardWhileRoutingAndGoesAfter() {
    RouteWindow w;
    // A wall between the pads makes the search take several passes.
    LayoutObject wall = LayoutObject::makeTrack(4000, Layer::C1);
    // This wall ends at y -400000 and leaves a gap at the board's lower edge, so a route exists
    // but the search has to grow.
    wall.points = {{400000, 0}, {400000, -400000}};
    w.board().objects.append(std::move(wall));
    // Zoom 0.001 with enterBoard again puts the whole board in view, so the probe and every search
    // area are on screen.
    w.board().header.zoom = 0.001;  // the whole board in view
    w.area->canvas().enterBoard();
    w.editing->modes().setMouseMode(MouseMode::Autoroute);
    QCoreApplication::processEvents();
    // A point inside the first search rectangle (the pads' row), off the
    // pads and the straight line between them.
    const QPoint probe = w.pixel(300000, -253000);
    QVERIFY(w.surface->rect().contains(probe));
    const QColor before = w.surface->grab().toImage().pixelColor(probe);
    std::vector<QRectF> areas;
    std::vector<QColor> seen;
    // The surface is the context object, and each report grabs the surface after processing events
    // so the painted rectangle is seen.
    QObject::connect(w.panel, &AutoRouterPanel::searchAreaChanged, w.surface, [&](const QRectF& r) {
      areas.push_back(r);
      QCoreApplication::processEvents();  // as the search does after each report
      seen.push_back(w.surface->grab().toImage().pixelColor(probe));
    });
    w.click(400000, -250000);
    QCOMPARE(w.status(), QStringLiteral(" Successful"));
    // At least two search areas plus a final empty one that clears the rectangle.
    QVERIFY(areas.size() >= 3);
    QVERIFY(areas.back().isEmpty());
    // The second area strictly contains the first, so the search area grows between passes.
    QVERIFY(areas[1].contains(areas[0]) && areas[1] != areas[0]);
    // While searching the rectangle's pixels differ in blue only; after
    // the search the board shows again as before.
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
      QCOMPARE(seen[i].red(), before.red());
      QCOMPARE(seen[i].green(), before.green());
      // The rectangle is drawn by inverting blue: a blue of b becomes 255 - b while red and green
      // stay.
      QCOMPARE(seen[i].blue(), 255 - before.blue());
    }
    QCOMPARE(seen.back(), before);
  }

  // The stored width, distance, grid option and via sizes route the board
  // in the window as `tracora --autoroute` routes it on the same settings
  // file: the same tracks and vias, of the stored sizes.
  void storedSettingsRouteAsHeadlessRouteAll() {
    // "Raster" 0 turns the grid option off; the vias come out at half the stored circle values,
    // 24000 to 12000 and 9000 to 4500.
    const QMap<QString, QString> stored{{"AutoRouter/Width", "6000"},
                                        {"AutoRouter/Abstand", "3000"},
                                        {"AutoRouter/Raster", "0"},
                                        {"Settings/Circle1", "24000"},
                                        {"Settings/Circle2", "9000"}};
    RouteWindow w(Language::English, stored);
    // An SMD pad on each side: the route changes sides through a via.
    LayoutObject& c = w.board().objects.append(LayoutObject::makeSmd({200000, -100000}, 10000, Layer::C1, 10000));
    LayoutObject& d = w.board().objects.append(LayoutObject::makeSmd({600000, -100000}, 10000, Layer::C2, 10000));
    c.connections.push_back(d.id());
    d.connections.push_back(c.id());
    const QString unrouted = w.fixture.path("unrouted.trc6");
    const QString routed = w.fixture.path("routed.trc6");
    {
      QFile f(unrouted);
      // The project is written while still unrouted, holding both rubberbands.
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(writeProject(w.window->project())) > 0);
    }
    QProcess headless;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The headless run is pointed at the fixture's data folder so it reads the same settings file.
    env.insert("TRACORA_DATA_DIR", w.fixture.folders().data);
    headless.setProcessEnvironment(env);
    // The output path goes in the --autoroute= option and the input file follows; the run prints
    // the count on standard output.
    headless.start(QStringLiteral(TRACORA_EXECUTABLE), {QStringLiteral("--autoroute=") + routed, unrouted});
    QVERIFY(headless.waitForFinished(120000));
    QCOMPARE(headless.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(headless.readAllStandardOutput()).trimmed(), QStringLiteral("routed 2 of 2"));
    ReadResult read = readProjectFile(routed);
    QVERIFY(read.ok());
    const Board& alone = *read.project->boards[size_t(read.project->activeBoard)];

    w.editing->modes().setMouseMode(MouseMode::Autoroute);
    // The panel takes width 6000, distance 3000 and the option off from the stored keys.
    QCOMPARE(w.panel->settings(), (AutoRouterSettings{6000, 3000, false}));
    w.panel->findChild<QPushButton*>("B_RouteAll")->click();
    QCOMPARE(w.status(), QStringLiteral(" routed 2 of 2"));

    const auto inWindow = routedCopper(w.board());
    const auto headlessRouted = routedCopper(alone);
    // Both lists are in object order, so pairs are compared index by index: type and points for
    // each, width for tracks, sizes and position for vias.
    QCOMPARE(inWindow.size(), headlessRouted.size());
    size_t vias = 0;
    for (size_t i = 0; i < inWindow.size(); ++i) {
      const LayoutObject& a = *inWindow[i];
      const LayoutObject& b = *headlessRouted[i];
      QCOMPARE(a.type, b.type);
      QCOMPARE(a.points, b.points);
      if (a.type == Kind::Track) {
        QCOMPARE(a.width, 6000);
        QCOMPARE(b.width, 6000);
      } else {
        ++vias;
        QCOMPARE(std::pair(a.size1, a.size2), std::pair(12000.f, 4500.f));
        QCOMPARE(std::pair(b.size1, b.size2), std::pair(12000.f, 4500.f));
        QCOMPARE(std::pair(a.x, a.y), std::pair(b.x, b.y));
      }
    }
    // At least one via proves the layer change was routed.
    QVERIFY(vias > 0);
  }

  void settingsAreWrittenOnClose() {
    WindowFixture fixture;
    {
      auto window = fixture.makeWindow();
      DrawingArea* area = installDrawingArea(*window);
      AutoRouterPanel* panel = installAutoRouter(*window, *area);
      panel->setSettings({5000, 2500, false});
      // Closing writes the settings, and the window is destroyed at the end of the block, before
      // the file is read.
      window->close();
    }
    QSettings ini(fixture.iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("AutoRouter/Width").toString(), QStringLiteral("5000"));
    // The values are stored as text, with the option off stored as "0".
    QCOMPARE(ini.value("AutoRouter/Raster").toString(), QStringLiteral("0"));
  }
};

// Creates the application the widgets need and runs each private slot as a test.
QTEST_MAIN(AutoRouterWindowTest)
#include "AutoRouterWindowTest.moc"
