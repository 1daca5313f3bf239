// SPDX-License-Identifier: GPL-3.0-or-later
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include "WindowFixture.h"
#include "app/canvas/BoardCanvas.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/canvas/RulerBar.h"
#include "editor/BoardEditCommands.h"

using namespace tracora;

namespace {

// A grey level under 60 counts as ink, so near-black antialiased pixels of a ruler tick still
// pass.
bool dark(const QImage& shot, int x, int y) { return qGray(shot.pixel(x, y)) < 60; }
// Only an exact pure red matches, so a blended pixel next to the pointer marker is not counted as
// part of it.
bool red(const QImage& shot, int x, int y) { return QColor(shot.pixel(x, y)) == QColor(Qt::red); }

// Maps the widget's top-left into window coordinates so the rectangle can index a grab of the
// whole window.
QRect rectIn(const QWidget* window, const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// Window columns where the horizontal ruler has a long (13-pixel) tick.
QList<int> longTickColumns(const QImage& shot, const QRect& ruler) {
  QList<int> columns;
  // A column counts only if every pixel from bottom-13 down to the ruler's bottom row is dark; the
  // inner loop stops at the first light pixel.
  for (int x = ruler.left(); x <= ruler.right(); ++x) {
    bool full = true;
    for (int y = ruler.bottom() - 13; y <= ruler.bottom() && full; ++y) full = dark(shot, x, y);
    if (full) columns << x;
  }
  return columns;
}

// Window rows where the vertical ruler has a long (15-pixel) tick.
QList<int> longTickRows(const QImage& shot, const QRect& ruler) {
  QList<int> rows;
  // Same scan turned sideways: a row counts only if every pixel from right-15 to the ruler's right
  // edge is dark.
  for (int y = ruler.top(); y <= ruler.bottom(); ++y) {
    bool full = true;
    for (int x = ruler.right() - 15; x <= ruler.right() && full; ++x) full = dark(shot, x, y);
    if (full) rows << y;
  }
  return rows;
}

// Space-separated values, used only to make failure messages readable.
QString listed(const QList<int>& values) {
  QStringList texts;
  for (int v : values) texts << QString::number(v);
  return texts.join(' ');
}

// First and last pixel of the (black) board along a line of the drawing
// area; the area beyond the board is white.
std::pair<int, int> boardSpan(const QImage& shot, QPoint from, QPoint step, int count) {
  // Both stay -1 when no black pixel is found; the reported coordinate is x when the step moves
  // horizontally and y otherwise.
  int first = -1, last = -1;
  for (int i = 0; i < count; ++i) {
    const QPoint p = from + i * step;
    if (QColor(shot.pixel(p)) != QColor(Qt::black)) continue;
    const int at = step.x() ? p.x() : p.y();
    if (first < 0) first = at;
    last = at;
  }
  return {first, last};
}

// The main window, its board 40 x 25 mm at 10 pixels per mm and no grid,
// so that the board is a black rectangle on white.
struct RulerWindow {
  // Members are initialised in declaration order, so the fixture must come before the window it
  // builds, the window before the area installed on it, and the area before its surface.
  WindowFixture fixture;
  std::unique_ptr<MainWindow> window = fixture.makeWindow();
  DrawingArea* area = installDrawingArea(*window);
  // Qualified because the canvas's own viewport() returns the view model used for zoom and
  // coordinates, not the widget.
  QWidget* surface = area->canvas().QAbstractScrollArea::viewport();

  bool open() {
    Board& board = *window->project().active();
    // 400000 by 250000 units is 40 by 25 mm; at zoom 0.001 pixels per unit that is 400 by 250
    // pixels, the spans the ruler test expects.
    board.header = BoardHeader::forSize(400000, 250000);
    board.header.zoom = 0.001;
    area->canvas().enterBoard();
    GridOptions grid = area->canvas().gridOptions();
    // With the grid hidden, boardSpan sees only black board on white background.
    grid.visible = false;
    area->canvas().setGridOptions(grid);
    window->resize(900, 700);
    window->show();
    // Callers must check this; grabs before exposure would not show the painted board.
    return QTest::qWaitForWindowExposed(window.get());
  }
  QRect ruler(const char* name) const { return rectIn(window.get(), window->findChild<RulerBar*>(name)); }
};

}  // namespace

class CanvasTest : public QObject {
  Q_OBJECT

 private:
  // At zoom 0.004 the 200000-unit-wide board is 800 pixels, wider than the 400-pixel canvases, so
  // the scroll bars have a range; the track runs along y = -50000.
  static Board makeBoard() {
    Board b("Board 1", BoardHeader::forSize(200000, 100000));
    b.header.zoom = 0.004;
    LayoutObject t = LayoutObject::makeTrack(20000, Layer::C2);
    t.points = {{20000, -50000}, {180000, -50000}};
    b.objects.append(std::move(t));
    return b;
  }

 private slots:
  void wheelStepsAddUpToNotches() {
    // 120 delta units make one notch: 60 is held as remainder, the next 60 completes a notch, and
    // -240 gives two notches out.
    WheelZoom z = wheelZoomStep(0, 60, false);
    QCOMPARE(z.notches, 0);
    QCOMPARE(z.remainder, 60);
    z = wheelZoomStep(z.remainder, 60, false);
    QCOMPARE(z.notches, 1);
    QCOMPARE(z.remainder, 0);
    z = wheelZoomStep(0, -240, false);
    QCOMPARE(z.notches, -2);
    // For touchpads 12 units is a tenth of a notch, applied at once as 1.3 to the power 0.1
    // instead of being accumulated.
    z = wheelZoomStep(0, 12, true);  // touchpad: a tenth of a notch, smoothly
    QCOMPARE(z.notches, 0);
    QVERIFY(std::abs(z.smoothFactor - std::pow(1.3, 0.1)) < 1e-12);
  }

  void paintsTheBoardAndSetsScrollRanges() {
    Board board = makeBoard();
    BoardCanvas canvas;
    canvas.resize(400, 300);
    canvas.setBoard(&board);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    const Viewport& v = canvas.viewport();
    QCOMPARE(canvas.horizontalScrollBar()->maximum(), v.maxScrollX());
    QCOMPARE(canvas.verticalScrollBar()->maximum(), v.maxScrollY());
    canvas.scrollTo(0, 0);
    const QImage shot = canvas.QAbstractScrollArea::viewport()->grab().toImage();
    // This point lies on the centreline of the track made in makeBoard, so its pixel must have the
    // track's colour.
    const QPointF inside = v.boardToScreen(40000, -50000);
    QCOMPARE(shot.pixelColor(inside.toPoint()), QColor(0, 186, 0));
  }

  void wheelZoomsAroundThePointer() {
    Board board = makeBoard();
    BoardCanvas canvas;
    canvas.resize(400, 300);
    canvas.setBoard(&board);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    const double before = canvas.viewport().zoom();
    const QPointF at(100, 100);
    QWheelEvent up(at, canvas.QAbstractScrollArea::viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas.QAbstractScrollArea::viewport(), &up);
    // One notch multiplies the zoom by 1.3, passed through normaliseZoom as the canvas does.
    QCOMPARE(canvas.viewport().zoom(), normaliseZoom(before * 1.3));
    QCOMPARE(board.header.zoom, canvas.viewport().zoom());  // kept in the board
  }

  void zoomPreviousRestores() {
    Board board = makeBoard();
    BoardCanvas canvas;
    canvas.resize(400, 300);
    canvas.setBoard(&board);
    const double before = canvas.viewport().zoom();
    // zoomBoard records the previous view, which zoomPrevious restores and removes, leaving
    // nothing to go back to.
    canvas.zoomBoard();
    QVERIFY(canvas.canZoomPrevious());
    canvas.zoomPrevious();
    QCOMPARE(canvas.viewport().zoom(), before);
    QVERIFY(!canvas.canZoomPrevious());
  }

  void zoomModePushesHistory() {
    Board board = makeBoard();
    BoardCanvas canvas;
    canvas.resize(400, 300);
    canvas.setBoard(&board);
    const double before = canvas.viewport().zoom();
    // A zoom-mode click steps by 1.4, unlike the wheel's 1.3.
    canvas.zoomModeClick({100000, -50000}, true);
    QCOMPARE(canvas.viewport().zoom(), normaliseZoom(before * 1.4));
    // The rectangle spans x 50000 to 90000, so the view is centred on 70000; each zoom added one
    // history entry.
    canvas.zoomModeRect({50000, -60000, 90000, -40000});
    QCOMPARE(board.zoomHistory.size(), size_t(2));
    const PointF centre = canvas.viewport().screenToBoard(QPointF(canvas.viewport().clientWidth() / 2,
                                                                  canvas.viewport().clientHeight() / 2), false);
    // The tolerance is two screen pixels expressed in board units by dividing by the zoom.
    QVERIFY(std::abs(centre.x - 70000) < 2 / canvas.viewport().zoom());
  }

  void rulersLineUpWithTheBoardEdges() {
    RulerWindow w;
    QVERIFY(w.open());
    const QRect area = rectIn(w.window.get(), w.surface);
    struct Case {
      const char* origin;
      bool right, bottom;  // which board edges the origin lies on
    };
    // The origin is tried at the bottom-left corner and at the top-right corner, so both board
    // edges are checked against both rulers.
    for (const Case& c : {Case{"bottom/left", false, true}, Case{"top/right", true, false}}) {
      if (c.right)
        w.area->setOriginAt({400000, 0}, true);
      else
        w.area->setOriginBottomLeft();
      const QImage shot = w.window->grab().toImage();
      // Row 125 and column 200 lie halfway across the 250 by 400 pixel board.
      const auto [left, right] = boardSpan(shot, area.topLeft() + QPoint(0, 125), {1, 0}, area.width());
      const auto [top, bottom] = boardSpan(shot, area.topLeft() + QPoint(200, 0), {0, 1}, area.height());
      QCOMPARE(right - left, 400);  // the whole board is in view
      QCOMPARE(bottom - top, 250);
      const int edgeColumn = c.right ? right : left;
      const int edgeRow = c.bottom ? bottom : top;
      // The origin's tick is a long one; the next long ticks are 10 mm away.
      const QList<int> columns = longTickColumns(shot, w.ruler("HScalePaintBox"));
      QVERIFY2(columns.contains(edgeColumn),
               qPrintable(QString("%1: board edge at column %2, long ticks at %3").arg(c.origin).arg(edgeColumn).arg(listed(columns))));
      // The neighbours must not be long ticks too, so the tick marks exactly the edge column and
      // not a two-pixel smear.
      QVERIFY2(!columns.contains(edgeColumn - 1) && !columns.contains(edgeColumn + 1), c.origin);
      const QList<int> rows = longTickRows(shot, w.ruler("VScalePaintbox"));
      QVERIFY2(rows.contains(edgeRow),
               qPrintable(QString("%1: board edge at row %2, long ticks at %3").arg(c.origin).arg(edgeRow).arg(listed(rows))));
      QVERIFY2(!rows.contains(edgeRow - 1) && !rows.contains(edgeRow + 1), c.origin);
    }
  }

  void markersFollowThePointer() {
    RulerWindow w;
    QVERIFY(w.open());
    const QPoint pointer(137, 91);
    QMouseEvent move(QEvent::MouseMove, pointer, w.surface->mapToGlobal(pointer), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w.surface, &move);
    const QImage shot = w.window->grab().toImage();
    const QPoint at = w.surface->mapTo(w.window.get(), pointer);
    const QRect h = w.ruler("HScalePaintBox");
    QList<int> columns;
    // Sampled two pixels inside the ruler; exactly one red column must appear, at the pointer's
    // window x.
    for (int x = h.left(); x <= h.right(); ++x)
      if (red(shot, x, h.top() + 2)) columns << x;
    QCOMPARE(columns, QList<int>{at.x()});
    const QRect v = w.ruler("VScalePaintbox");
    QList<int> rows;
    for (int y = v.top(); y <= v.bottom(); ++y)
      if (red(shot, v.left() + 2, y)) rows << y;
    QCOMPARE(rows, QList<int>{at.y()});
  }

  void gridKeysOriginAndUnit() {
    Project project;
    project.boards.push_back(std::make_unique<Board>(makeBoard()));
    project.activeBoard = 0;
    Board& board = *project.active();
    Editor editor(project);
    DrawingArea area(Language::English);
    area.resize(500, 400);
    area.canvas().setBoard(&board);
    // Origin changes go through the editor's setOrigin, which makes them undoable; the grid has no
    // such hook.
    area.setOriginChanger([&editor](std::int32_t x, std::int32_t y) { setOrigin(editor, x, y); });
    QVERIFY(area.handleGridKey(Qt::Key_1));
    // Key 1 selects 25400 units, 2.54 mm.
    QCOMPARE(area.canvas().viewport().grid(), 25400.0);
    QCOMPARE(board.header.grid, 25400.0);
    QVERIFY(board.history.undo.empty());  // the grid is no edit
    area.setOriginTopLeft();
    QCOMPARE(board.header.originY, 0);
    QCOMPARE(board.history.undo.size(), size_t(1));
    area.setOriginTopLeft();  // unchanged: no undo step
    QCOMPARE(board.history.undo.size(), size_t(1));
    // Snapping: 13000 / 25400 is about 0.51, which rounds to 1, so x becomes 25400; -30100 / 25400
    // is about -1.19, which rounds to -1, so y becomes -25400.
    area.setOriginAt({13000, -30100}, false);  // whole multiples of the 2.54 mm grid
    QCOMPARE(board.header.originX, 25400);
    QCOMPARE(board.header.originY, -25400);
    QCOMPARE(area.canvas().viewport().originX(), 25400.0);  // the canvas follows
    area.setOriginAt({13000, -30100}, true);  // CTRL: exactly there
    QCOMPARE(board.header.originX, 13000);
    // Three steps: the top-left origin, the snapped origin and the exact one; the repeated
    // top-left added none.
    QCOMPARE(board.history.undo.size(), size_t(3));
    auto* unit = area.findChild<QToolButton*>("SB_Einheit");
    QVERIFY(unit);
    // One click switches the shown unit from mm to mil, on both the button text and the area.
    unit->click();
    QCOMPARE(unit->text(), QString("mil"));
    QCOMPARE(area.unit(), LengthUnit::Mil);
  }
};

// Builds the test program's main; the moc include is needed because the Q_OBJECT classes are
// declared in this .cpp file.
QTEST_MAIN(CanvasTest)
#include "CanvasTest.moc"
