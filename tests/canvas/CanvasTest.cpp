#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include "app/canvas/BoardCanvas.h"
#include "app/canvas/DrawingArea.h"

using namespace tracora;

class CanvasTest : public QObject {
  Q_OBJECT

 private:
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
    WheelZoom z = wheelZoomStep(0, 60, false);
    QCOMPARE(z.notches, 0);
    QCOMPARE(z.remainder, 60);
    z = wheelZoomStep(z.remainder, 60, false);
    QCOMPARE(z.notches, 1);
    QCOMPARE(z.remainder, 0);
    z = wheelZoomStep(0, -240, false);
    QCOMPARE(z.notches, -2);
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
    QCOMPARE(canvas.viewport().zoom(), normaliseZoom(before * 1.3));
    QCOMPARE(board.header.zoom, canvas.viewport().zoom());  // kept in the board
  }

  void zoomPreviousRestores() {
    Board board = makeBoard();
    BoardCanvas canvas;
    canvas.resize(400, 300);
    canvas.setBoard(&board);
    const double before = canvas.viewport().zoom();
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
    canvas.zoomModeClick({100000, -50000}, true);
    QCOMPARE(canvas.viewport().zoom(), normaliseZoom(before * 1.4));
    canvas.zoomModeRect({50000, -60000, 90000, -40000});
    QCOMPARE(board.zoomHistory.size(), size_t(2));
    const PointF centre = canvas.viewport().screenToBoard(QPointF(canvas.viewport().clientWidth() / 2,
                                                                  canvas.viewport().clientHeight() / 2), false);
    QVERIFY(std::abs(centre.x - 70000) < 2 / canvas.viewport().zoom());
  }

  void gridKeysOriginAndUnit() {
    Board board = makeBoard();
    DrawingArea area(Language::English);
    area.resize(500, 400);
    area.canvas().setBoard(&board);
    QVERIFY(area.handleGridKey(Qt::Key_1));
    QCOMPARE(area.canvas().viewport().grid(), 25400.0);
    QCOMPARE(board.header.grid, 25400.0);
    QSignalSpy before(&area, &DrawingArea::originAboutToChange);
    area.setOriginTopLeft();
    QCOMPARE(board.header.originY, 0);
    QCOMPARE(before.count(), 1);
    area.setOriginTopLeft();  // unchanged: no undo step
    QCOMPARE(before.count(), 1);
    area.setOriginAt({13000, -30100}, true);  // snapped to the 2.54 mm grid
    QCOMPARE(board.header.originX, 25400);
    QCOMPARE(board.header.originY, -25400);
    auto* unit = area.findChild<QToolButton*>("SB_Einheit");
    QVERIFY(unit);
    unit->click();
    QCOMPARE(unit->text(), QString("mil"));
    QCOMPARE(area.unit(), LengthUnit::Mil);
  }
};

QTEST_MAIN(CanvasTest)
#include "CanvasTest.moc"
