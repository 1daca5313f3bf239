// SPDX-License-Identifier: GPL-3.0-or-later
// The editing mouse modes of the canvas driven by mouse events: selection
// by click and rectangle, the context and node menus, Place and the origin.
#include <QAbstractScrollArea>
#include <QMenu>
#include <QMouseEvent>
#include <QtTest>
#include <map>

#include "ScriptedPrompts.h"
#include "app/canvas/BoardCanvas.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "editor/BoardEditCommands.h"
#include "editor/Clipboard.h"
#include "editor/CommandStates.h"
#include "editor/Selection.h"
#include "model/BoardOps.h"

using namespace tracora;

namespace {

// A 200 x 100 mm board at 0.004 pixels per unit (250 units per pixel),
// shown whole, with a 1 mm grid and the editing modes on its canvas.
struct Fixture {
  // Members are built in declaration order: editor needs project, and editing takes area, editor
  // and prompts, so these fields must stay above editing.
  Project project;
  Editor editor{project};
  ScriptedPrompts prompts;
  DrawingArea area;
  CanvasEditing editing;

  explicit Fixture(Language language = Language::English)
      : area(language), editing(area, editor, prompts, language) {
    // At 0.004 pixels per unit the 200000 x 100000 unit board takes 800 x 400 pixels, which fits
    // the 1000 x 600 area, so every point the tests use is on screen without scrolling.
    addBoard(project, "B", 200000, 100000);
    project.activeBoard = 0;
    board().header.zoom = 0.004;
    board().header.scrollX = board().header.scrollY = 0;
    board().header.grid = 10000;  // 1 mm
    board().header.originX = 0;
    // Board points use negative y downward (the tracks sit at y -20000 to -80000), so originY
    // -100000 is the lower board edge; the origin test undoes back to this value.
    board().header.originY = -100000;
    // Cleared after setup so the tests can tell that selecting leaves the project unmodified and
    // that an origin change marks it.
    project.modified = false;
    // Each repaint the editor asks for is passed on to the editing modes, so they see changes made
    // through the editor, including Undo.
    editor.refresh.repaint.push_back([this](const ChangedArea&) { editing.editorRefreshed(); });
    area.resize(1000, 600);
    // The source is asked each time, so the canvas always draws whichever board is active rather
    // than one fixed at construction.
    area.canvas().setBoardSource([this] { return project.active(); });
    area.show();
  }
  Board& board() { return *project.active(); }
  ObjectList& objects() { return board().objects; }
  QWidget* surface() { return area.canvas().QAbstractScrollArea::viewport(); }
  // Board units to viewport pixels, rounded to whole pixels by toPoint; every click position in
  // the tests comes from here.
  QPoint pixel(double x, double y) { return area.canvas().viewport().boardToScreen(x, y).toPoint(); }

  // Appends a 2000-unit wide track on C2 and returns the appended element, so a caller can set its
  // name; tracks sharing a group number form one unit for selection.
  LayoutObject& track(std::vector<PointF> points, std::vector<std::int32_t> groups = {}) {
    LayoutObject t = LayoutObject::makeTrack(2000, Layer::C2);
    t.points = std::move(points);
    t.groups = std::move(groups);
    return objects().append(std::move(t));
  }

  // Mouse events go to the scroll area's viewport widget, which is where QAbstractScrollArea
  // receives them; sendEvent delivers them synchronously, so the effect is visible on return.
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), QPointF(surface()->mapToGlobal(at)), button, buttons, modifiers);
    QCoreApplication::sendEvent(surface(), &e);
  }
  // The press carries the button in both button and buttons; the release reports no button held,
  // as Qt does after a real release.
  void click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
    send(QEvent::MouseButtonPress, at, button, button, modifiers);
    send(QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
  }
  // A move with no button is a hover; in Place mode it moves the preview.
  void move(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, modifiers);
  }

  // Indices come out in ascending order, so the expected Indices lists must be ascending too.
  std::vector<size_t> selected() {
    std::vector<size_t> out;
    for (size_t i = 0; i < objects().size(); ++i)
      if (objects()[i].selected) out.push_back(i);
    return out;
  }
  size_t undoSteps() { return board().history.undo.size(); }

  // What a right click showed: the menu's name and each item's state.
  struct Shown {
    QString menu;
    std::map<QString, bool> enabled;
    std::map<QString, QString> captions;
  };
  // Right-clicks at a pixel; triggers the item `choose` when given.
  Shown rightClick(QPoint at, const QString& choose = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Shown shown;
    editing.showMenu = [&](QMenu& menu, QPoint) {
      shown.menu = menu.objectName();
      for (QAction* a : menu.findChildren<QAction*>()) {
        // Actions with no object name cannot be looked up by the tests, so they are not recorded.
        if (a->objectName().isEmpty()) continue;
        shown.enabled[a->objectName()] = a->isEnabled();
        shown.captions[a->objectName()] = a->text();
      }
      // Submenus are recorded only by their enabled state, in the same map as the actions.
      for (QMenu* sub : menu.findChildren<QMenu*>()) shown.enabled[sub->objectName()] = sub->isEnabled();
      // With no item to choose the menu is only recorded and nothing runs.
      if (choose.isEmpty()) return;
      auto* item = menu.findChild<QAction*>(choose);
      // Inside the lambda a failing QVERIFY2 returns from the lambda only; the failure is still
      // recorded for the test.
      QVERIFY2(item, qPrintable("no item " + choose));
      QVERIFY2(item->isEnabled(), qPrintable(choose + " is disabled"));
      item->trigger();
    };
    click(at, modifiers, Qt::RightButton);
    return shown;
  }
};

using Indices = std::vector<size_t>;

}  // namespace

// Each private slot is run as its own test case and builds its own Fixture, so no state carries
// over between them.
class CanvasEditingTest : public QObject {
  Q_OBJECT

 private slots:
  void clickSelectsUnits() {
    Fixture f;
    f.track({{20000, -20000}, {80000, -20000}}, {1});  // 0, 1: a group
    f.track({{20000, -40000}, {80000, -40000}}, {1});
    f.track({{20000, -60000}, {80000, -60000}});       // 2: alone
    // Tracks 0 and 1 share group 1, so a click on track 0 selects both.
    f.click(f.pixel(50000, -20000));
    QCOMPARE(f.selected(), (Indices{0, 1}));
    QVERIFY(f.undoSteps() == 0);  // selecting is no edit
    f.click(f.pixel(50000, -60000));  // another element: the selection moves to it
    QCOMPARE(f.selected(), (Indices{2}));
    f.click(f.pixel(50000, -40000), Qt::ShiftModifier);  // SHIFT adds its unit
    QCOMPARE(f.selected(), (Indices{0, 1, 2}));
    f.click(f.pixel(50000, -60000), Qt::ShiftModifier);  // and takes it away again
    QCOMPARE(f.selected(), (Indices{0, 1}));
    // A click on empty canvas clears the whole selection.
    f.click(f.pixel(150000, -80000));  // empty canvas
    QCOMPARE(f.selected(), Indices{});
    // ALT selects the clicked element alone even though it belongs to group 1.
    f.click(f.pixel(50000, -40000), Qt::AltModifier);  // ALT: the element alone
    QCOMPARE(f.selected(), (Indices{1}));
    QVERIFY(!f.project.modified);
  }

  void selectionShowsInTheSelectionColour() {
    Fixture f;
    f.track({{20000, -50000}, {180000, -50000}});
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    const QPoint on = f.pixel(100000, -50000);
    // grab renders the viewport widget, so the colour is read from what was painted under the
    // track.
    const auto colourAt = [&] { return f.surface()->grab().toImage().pixelColor(on); };
    QCOMPARE(colourAt(), QColor(0, 186, 0));
    f.click(on);
    QCOMPARE(colourAt(), QColor(255, 170, 255));
    // A click on empty board clears the selection and the track returns to its layer colour.
    f.click(f.pixel(100000, -90000));
    QCOMPARE(colourAt(), QColor(0, 186, 0));
  }

  void rubberRectangleSelectsAndHoldsUndo() {
    Fixture f;
    f.track({{20000, -20000}, {60000, -20000}});
    f.track({{20000, -40000}, {60000, -40000}});
    f.track({{20000, -80000}, {60000, -80000}});
    f.track({{100000, -10000}, {100000, -90000}});
    // Gives the undo stack one entry, so the refused Undo during the drag and the accepted one
    // afterwards can be told apart.
    setOrigin(f.editor, 0, 0);  // an edit Undo could take back
    f.send(QEvent::MouseButtonPress, f.pixel(10000, -10000), Qt::LeftButton, Qt::LeftButton);
    // A drag is a move with no button changing but the left button held in buttons.
    f.send(QEvent::MouseMove, f.pixel(110000, -50000), Qt::NoButton, Qt::LeftButton);
    QVERIFY(f.editor.busy);
    QVERIFY(!f.editor.undo());  // refused while the rectangle is drawn
    f.send(QEvent::MouseButtonRelease, f.pixel(110000, -50000), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!f.editor.busy);
    // The rectangle spans x 10000 to 110000 and y -10000 to -50000: tracks at y -20000 and -40000
    // lie inside, the one at -80000 lies outside, and the vertical track at x 100000 runs from
    // -10000 to -90000 across the lower edge.
    QCOMPARE(f.selected(), (Indices{0, 1, 3}));  // the vertical track crosses its edge
    QVERIFY(f.editor.undo());
  }

  // Every item of the context menu is enabled as the command states say.
  void contextMenuFollowsCommandStates() {
    struct Case {
      const char* what;
      bool selectSomething;
      bool clipboard;
      bool innerLayers;
    };
    const Case cases[] = {{"nothing", false, false, false},
                          {"a selection", true, false, false},
                          {"a clipboard", false, true, false},
                          {"inner layers", true, true, true}};
    for (const Case& c : cases) {
      Fixture f;
      f.track({{20000, -20000}, {80000, -20000}});
      f.board().header.innerLayers = c.innerLayers;
      // A copy of the track in the clipboard is what enables paste for this case.
      if (c.clipboard) f.editor.clipboard.push_back(f.objects()[0]);
      // A right click on the track selects it; on empty canvas it does not.
      const QPoint at = c.selectSomething ? f.pixel(50000, -20000) : f.pixel(150000, -80000);
      const Fixture::Shown shown = f.rightClick(at);
      // Read after the right click, so the expected states include the selection the click may
      // have made.
      const CommandStates s = refreshCommandStates(f.editor);
      QCOMPARE(shown.menu, QString("PopupMenu"));
      QCOMPARE(s.selection, c.selectSomething);
      // Most items follow the computed states; the last five are fixed: the unnamed track leaves
      // MarkiereNamen1 disabled, the two origin items are always on and Eigenschaften1 is off in
      // all four cases.
      const std::map<QString, bool> expected = {
          {"Kopieren2", s.selection},          {"Ausschneiden2", s.selection},
          {"Einfgen2", s.paste},               {"Duplizieren2", s.selection},
          {"Lschen2", s.selection},            {"Rotieren2", s.selection},
          {"HSpiegeln2", s.selection},         {"VSpiegeln2", s.selection},
          {"AmRasterausrichten3", s.selection}, {"Layerwechseln2", s.selection},
          {"AufLayer1", s.selection},          {"AufLayerK1", s.selection},
          {"AufLayerI1", s.selection && s.innerLayers}, {"AufLayerI2", s.selection && s.innerLayers},
          {"AufLayerU", s.selection},          {"MarkiereNamen1", false},
          {"Nullpunktsetzen1", true},          {"Klickposition1", true},
          {"Eigenschaften1", false}};
      for (const auto& [name, on] : expected) {
        QVERIFY2(shown.enabled.count(name), qPrintable(QString(c.what) + ": no item " + name));
        QVERIFY2(shown.enabled.at(name) == on, qPrintable(QString(c.what) + ": " + name));
      }
    }
  }

  // The items run their commands; the board and the undo stack show it.
  void contextMenuItemsRunTheirCommands() {
    Fixture f;
    f.track({{20000, -20000}, {80000, -20000}});
    f.track({{20000, -60000}, {80000, -60000}});
    const QPoint on = f.pixel(50000, -20000);
    // Copying fills the clipboard but adds no undo step.
    f.rightClick(on, "Kopieren2");
    QCOMPARE(f.editor.clipboard.size(), size_t(1));
    QCOMPARE(f.undoSteps(), size_t(0));
    // Moves track 0 from C2 to C1 as the first undo step.
    f.rightClick(on, "AufLayerK1");
    QCOMPARE(f.objects()[0].layer, Layer::C1);
    QCOMPARE(f.undoSteps(), size_t(1));
    // Deleting is the second undo step; the Undo below restores the track.
    f.rightClick(on, "Lschen2");
    QCOMPARE(f.objects().size(), size_t(1));
    QCOMPARE(f.undoSteps(), size_t(2));
    QVERIFY(f.editor.undo());
    QCOMPARE(f.objects().size(), size_t(2));
  }

  void rightClickOnAnUnselectedElementSelectsIt() {
    Fixture f;
    f.track({{20000, -20000}, {80000, -20000}});
    f.track({{20000, -60000}, {80000, -60000}});
    f.click(f.pixel(50000, -20000));
    // Track 1 is not selected, so the right click replaces the selection with it.
    f.rightClick(f.pixel(50000, -60000));
    QCOMPARE(f.selected(), (Indices{1}));
    f.click(f.pixel(50000, -20000), Qt::ShiftModifier);
    f.rightClick(f.pixel(50000, -60000));  // part of the selection: it stays
    QCOMPARE(f.selected(), (Indices{0, 1}));
  }

  void selectByNameCaptionInEveryLanguage() {
    const std::pair<Language, QString> languages[] = {
        {Language::German, "Markiere: "}, {Language::English, "Select: "}, {Language::French, "Sélectionnez: "}};
    for (const auto& [language, prefix] : languages) {
      Fixture f(language);
      // Tracks 0 and 2 share the name GND; track 1 has none.
      f.track({{20000, -20000}, {80000, -20000}}).name = "GND";
      f.track({{20000, -40000}, {80000, -40000}});
      f.track({{20000, -60000}, {80000, -60000}}).name = "GND";
      Fixture::Shown shown = f.rightClick(f.pixel(50000, -40000));
      QCOMPARE(shown.captions["MarkiereNamen1"], prefix);  // no name
      QVERIFY(!shown.enabled["MarkiereNamen1"]);
      // The caption is recorded before the item runs; triggering it selects every element with the
      // same name.
      shown = f.rightClick(f.pixel(50000, -20000), "MarkiereNamen1");
      QCOMPARE(shown.captions["MarkiereNamen1"], prefix + "GND");
      QCOMPARE(f.selected(), (Indices{0, 2}));
    }
  }

  void originFromTheMenuIsOneUndoStep() {
    Fixture f;
    const QPoint at = f.pixel(33000, -47000);
    f.rightClick(at, "Klickposition1");
    // The expected origin comes from the same conversion and grid snapping the menu item uses,
    // applied to the board point under the clicked pixel.
    const auto expected = originAt(f.area.canvas().viewport().screenToBoard(QPointF(at), false), 10000, false);
    QCOMPARE(f.board().header.originX, expected.first);
    QCOMPARE(f.board().header.originY, expected.second);
    QCOMPARE(f.board().header.originX % 10000, 0);
    // The canvas viewport takes the new origin as well as the board header.
    QCOMPARE(f.area.canvas().viewport().originX(), double(expected.first));
    QCOMPARE(f.undoSteps(), size_t(1));
    QVERIFY(f.project.modified);
    // ObenLinks1 puts originY at 0 as a second, separate undo step.
    f.rightClick(at, "ObenLinks1");
    QCOMPARE(f.board().header.originY, 0);
    QCOMPARE(f.undoSteps(), size_t(2));
    QVERIFY(f.editor.undo());
    QVERIFY(f.editor.undo());
    // Two undos undo both steps and bring back the origin set in the Fixture.
    QCOMPARE(f.board().header.originY, -100000);
    QCOMPARE(f.area.canvas().viewport().originY(), -100000.0);  // the canvas follows Undo
  }

  void nodeMenuActsOnTheClickedVertex() {
    Fixture f;
    const std::vector<PointF> points{{20000, -20000}, {50000, -20000}, {80000, -20000}, {80000, -50000}};
    f.track(points);
    // A click on the segment between vertices 0 and 1 selects the track, which the node menu
    // needs.
    f.click(f.pixel(35000, -20000));
    QCOMPARE(f.selected(), (Indices{0}));
    // The inner vertex 1: remove, split enabled; join is for the ends.
    Fixture::Shown shown = f.rightClick(f.pixel(50000, -20000));
    QCOMPARE(shown.menu, QString("KnotenPopup"));
    QVERIFY(shown.enabled["Knotenentfernen1"]);
    QVERIFY(shown.enabled["Leiterbahnauftrennen1"]);
    QVERIFY(!shown.enabled["Leiterbahnverbinden1"]);
    // Removing vertex 1 leaves the points 0, 2 and 3.
    f.rightClick(f.pixel(50000, -20000), "Knotenentfernen1");
    QCOMPARE(f.objects()[0].points, (std::vector<PointF>{points[0], points[2], points[3]}));
    QCOMPARE(f.undoSteps(), size_t(1));
    // The track is split at its vertex 1: track 0 keeps the two points up to it and a second track
    // is appended.
    f.rightClick(f.pixel(80000, -20000), "Leiterbahnauftrennen1");  // now vertex 1
    QCOMPARE(f.objects().size(), size_t(2));
    QCOMPARE(f.objects()[0].points, (std::vector<PointF>{points[0], points[2]}));
    // The end vertex of a track alone: join finds nothing and says so.
    f.click(f.pixel(30000, -20000));
    shown = f.rightClick(f.pixel(20000, -20000), "Leiterbahnverbinden1");
    QVERIFY(!shown.enabled["Leiterbahnauftrennen1"]);
    QVERIFY(!shown.enabled["Knotenentfernen1"]);  // two vertices stay
    QCOMPARE(f.prompts.texts(), QStringList{"No track found to join."});
    // The failed join adds no undo step.
    QCOMPARE(f.undoSteps(), size_t(2));
  }

  void joinMessageInEveryLanguage() {
    const std::pair<Language, QString> languages[] = {{Language::German, "Keine Leiterbahn zum Verbinden gefunden."},
                                                      {Language::English, "No track found to join."},
                                                      {Language::French, "No track found to join."}};
    for (const auto& [language, message] : languages) {
      Fixture f(language);
      f.track({{20000, -20000}, {80000, -20000}});
      f.click(f.pixel(50000, -20000));
      f.rightClick(f.pixel(80000, -20000), "Leiterbahnverbinden1");
      QCOMPARE(f.prompts.texts(), QStringList{message});
    }
  }

  // Paste: the clipboard follows the pointer with its anchor on the grid
  // point nearest to it; the click drops it there.
  void placeDropsAtTheClick() {
    Fixture f;
    f.track({{21000, -21000}, {41000, -21000}});
    f.click(f.pixel(30000, -21000));
    f.rightClick(f.pixel(30000, -21000), "Kopieren2");
    f.rightClick(f.pixel(150000, -80000), "Einfgen2");
    QCOMPARE(f.editor.mode, MouseMode::Place);
    QVERIFY(f.editing.placing());
    QVERIFY(f.editor.undoRefused());
    // The pointer lies at 123400, -56700; the nearest grid points are 120000 and -60000, so the
    // track's left end at 21000, -21000 moves by 99000 and -39000.
    const QPoint drop = f.pixel(123400, -56700);
    f.move(drop);
    // The track's left end (21, -21 mm) goes to the grid point nearest the pointer.
    const PointF d = f.editing.placeDisplacement();
    QCOMPARE(d.x, 120000.f - 21000.f);
    QCOMPARE(d.y, -60000.f + 21000.f);
    f.click(drop);
    QCOMPARE(f.editor.mode, MouseMode::Standard);
    QVERIFY(!f.editing.placing());
    QCOMPARE(f.objects().size(), size_t(2));
    const LayoutObject& placed = f.objects()[1];
    // The copy is placed at the displaced points, appended as element 1 and alone selected.
    QCOMPARE(placed.points, (std::vector<PointF>{{120000, -60000}, {140000, -60000}}));
    QCOMPARE(f.selected(), (Indices{1}));
    QCOMPARE(f.undoSteps(), size_t(1));
    // The clipboard stays: paste again and leave with ESC and with a right click.
    for (bool escape : {true, false}) {
      f.rightClick(f.pixel(150000, -80000), "Einfgen2");
      QVERIFY(f.editing.placing());
      f.move(drop);
      if (escape)
        QTest::keyClick(&f.area.canvas(), Qt::Key_Escape);
      else
        f.click(drop, Qt::NoModifier, Qt::RightButton);
      QCOMPARE(f.editor.mode, MouseMode::Standard);
      QVERIFY(!f.editing.placing());
      QCOMPARE(f.objects().size(), size_t(2));
      QCOMPARE(f.undoSteps(), size_t(1));
    }
  }

  // The preview is drawn over the board where the pointer is.
  void placePreviewFollowsThePointer() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    f.editor.clipboard.push_back(LayoutObject::makePad({10000, -10000}, Layer::C2, 1, 0, 8000));
    // Starts Place straight from the editor, without a menu, with a pad in the clipboard.
    startPaste(f.editor);
    QVERIFY(f.editing.placing());
    const QPoint at = f.pixel(100000, -50000);
    // Read before the pointer arrives, so any change under it comes from the preview drawn on the
    // move.
    const QColor background = f.surface()->grab().toImage().pixelColor(at);
    f.move(at);
    const QColor preview = f.surface()->grab().toImage().pixelColor(at);
    QVERIFY2(preview != background, "no preview under the pointer");
    QVERIFY(preview.green() > preview.red());  // the pad's copper colour, half opaque
  }

  // The list's anchor is captured by a pad of the board, and SPACE zooms
  // in the middle of placing without ending it.
  void placingCapturesAndZoomsWithSpace() {
    Fixture f;
    // The pad sits off the grid, so landing on it can only come from capture and not from grid
    // snapping.
    f.objects().append(LayoutObject::makePad({123300, -56300}, Layer::C2, 1, 4000, 8000));  // off the grid
    f.editor.clipboard.push_back(LayoutObject::makePad({10000, -10000}, Layer::C2, 1, 0, 8000));
    startPaste(f.editor);
    // Snapped to the grid, the pointer at 122500, -57000 would give 120000, -60000; the test
    // expects the anchor to land on the nearby pad at 123300, -56300 instead.
    f.move(f.pixel(122500, -57000));
    const PointF anchor = placeAnchor(f.editor.clipboard, 10000);
    PointF d = f.editing.placeDisplacement();
    QCOMPARE(anchor.x + d.x, 123300.f);
    QCOMPARE(anchor.y + d.y, -56300.f);
    // Holding SPACE switches to Zoom; releasing it returns to Place with the paste still running.
    QTest::keyPress(&f.area.canvas(), Qt::Key_Space);
    QCOMPARE(f.editor.mode, MouseMode::Zoom);
    QTest::keyRelease(&f.area.canvas(), Qt::Key_Space);
    QCOMPARE(f.editor.mode, MouseMode::Place);
    QVERIFY(f.editing.placing());
    f.move(f.pixel(122500, -57000));
    f.click(f.pixel(122500, -57000));
    QCOMPARE(f.editor.mode, MouseMode::Standard);
    QCOMPARE(f.objects().size(), size_t(2));
    // The dropped pad takes the captured pad's off-grid position.
    QCOMPARE(f.objects()[1].x, 123300.f);
    QCOMPARE(f.objects()[1].y, -56300.f);
  }
};

// QTEST_MAIN supplies main, which creates the application object and runs every private slot of
// the class.
QTEST_MAIN(CanvasEditingTest)
#include "CanvasEditingTest.moc"
