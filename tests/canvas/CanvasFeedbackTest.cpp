// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas while dragging and drawing: scrolling at the edge of the
// canvas, the cursor info box, the name labels and the handles of arcs,
// driven through the real canvas's mouse events.
#include <QAbstractScrollArea>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>

#include "WindowFixture.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/CursorFeedback.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/EdgeScroll.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "editor/ModeController.h"

using namespace tracora;

namespace {

// The main window with a 100 x 50 mm board at 0.02 pixels per unit, larger
// than the canvas, a 1 mm grid and the origin at the top left.
struct FeedbackWindow {
  WindowFixture fixture;
  std::unique_ptr<MainWindow> window = fixture.makeWindow();
  DrawingArea* area = installDrawingArea(*window);
  CanvasEditing* editing = area->findChild<CanvasEditing*>();
  CursorFeedback* feedback = area->findChild<CursorFeedback*>("CursorFeedback");
  EdgeScroll* edge = area->canvas().findChild<EdgeScroll*>("EdgeScroll");
  QWidget* surface = area->canvas().QAbstractScrollArea::viewport();

  explicit FeedbackWindow(std::vector<LayoutObject> objects = {}) {
    Board& b = board();
    b.header = BoardHeader::forSize(1000000, 500000, true);
    b.header.zoom = 0.02;
    b.header.grid = 10000;
    b.header.activeLayer = Layer::C1;
    for (LayoutObject& o : objects) b.objects.append(std::move(o));
    area->canvas().enterBoard();
    window->resize(1400, 900);
    window->show();
    QTest::qWaitForWindowExposed(window.get());
    window->project().modified = false;
  }
  Board& board() { return *window->project().active(); }
  Editor& editor() { return window->editor(); }
  QScrollBar* hbar() { return area->canvas().horizontalScrollBar(); }
  QScrollBar* vbar() { return area->canvas().verticalScrollBar(); }
  QPoint pixel(double x, double y) { return area->canvas().viewport().boardToScreen(x, y).toPoint(); }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), QPointF(surface->mapToGlobal(at)), button, buttons, modifiers);
    QCoreApplication::sendEvent(surface, &e);
    QCoreApplication::processEvents();
  }
  void moveTo(QPoint at, Qt::MouseButtons buttons = Qt::NoButton) { send(QEvent::MouseMove, at, Qt::NoButton, buttons); }
  void pressAt(QPoint at) {
    moveTo(at);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  }
  void releaseAt(QPoint at) { send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
  void click(double x, double y) {
    pressAt(pixel(x, y));
    releaseAt(pixel(x, y));
  }
  void mode(MouseMode m) { editing->modes().setMouseMode(m); }
};

}  // namespace

class CanvasFeedbackTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // A selection dragged to the right edge scrolls the view, and the
  // selection keeps following the pointer over the scrolled board.
  void aDragAtTheEdgeScrollsAndTheSelectionFollows() {
    FeedbackWindow w({LayoutObject::makePad({30000, -20000}, Layer::C1, 1, 4000, 8000)});
    QVERIFY(w.edge && w.feedback);
    QCOMPARE(w.hbar()->value(), 0);
    const QPoint start = w.pixel(30000, -20000);
    w.pressAt(start);
    const QPoint edge(w.surface->width() - 3, start.y());
    w.moveTo(QPoint(edge.x() - 40, start.y()), Qt::LeftButton);
    QCOMPARE(w.hbar()->value(), 0);  // not yet at the edge
    w.moveTo(edge, Qt::LeftButton);
    QTRY_VERIFY(w.hbar()->value() >= 3 * w.hbar()->singleStep());
    QVERIFY(w.edge->active() || w.hbar()->value() == w.hbar()->maximum());
    QCOMPARE(w.vbar()->value(), 0);
    // One step is 1/16 of the visible width.
    QCOMPARE(w.hbar()->singleStep(), w.surface->width() / 16);
    w.releaseAt(edge);
    QVERIFY(!w.edge->active());
    const int scrolled = w.hbar()->value();
    QTest::qWait(100);
    QCOMPARE(w.hbar()->value(), scrolled);
    // Moved by the pixels dragged plus the scrolled ones, in grid steps.
    const double expected = (edge.x() - start.x() + scrolled) / 0.02;
    QVERIFY2(std::fabs(w.board().objects[0].x - 30000 - expected) <= 10000,
             qPrintable(QString::number(w.board().objects[0].x)));
  }

  // Without a button and with nothing following the pointer the edge does nothing.
  void hoveringAtTheEdgeDoesNotScroll() {
    FeedbackWindow w;
    w.moveTo(QPoint(w.surface->width() - 2, 200));
    QTest::qWait(120);
    QCOMPARE(w.hbar()->value(), 0);
    QVERIFY(!w.edge->active());
  }

  // A track being drawn follows the pointer without a button: the bottom
  // edge scrolls down; the left edge at the start of the board does not.
  void aTrackBeingDrawnScrollsAtTheEdgeAsFarAsTheBoardGoes() {
    FeedbackWindow w;
    w.mode(MouseMode::Track);
    w.click(20000, -10000);
    QVERIFY(w.editor().busy);
    w.moveTo(QPoint(300, w.surface->height() - 4));
    QTRY_VERIFY(w.vbar()->value() > 0);
    QCOMPARE(w.hbar()->value(), 0);
    w.moveTo(QPoint(3, 300));
    QTest::qWait(100);
    QCOMPARE(w.hbar()->value(), 0);
    QVERIFY(!w.edge->active());
    // The preview's effective point is where the pointer is on the scrolled board.
    const PointF under = w.area->canvas().viewport().screenToBoard(QPointF(3, 300), false);
    QVERIFY(std::fabs(w.editor().cursorPoint.y - under.y) <= 10000);
  }

  // The info box of a track being drawn: position and distance from the
  // last vertex, 20 pixels right of and below the effective point, on the
  // left near the right edge; switched off, the status bar shows the values.
  void theInfoBoxShowsPositionAndDistance() {
    FeedbackWindow w;
    w.mode(MouseMode::Track);
    w.click(10000, -10000);
    w.moveTo(w.pixel(30000, -10000));
    const auto r = w.feedback->readout();
    QVERIFY(r.has_value());
    const QStringList lines = cursorInfoLines(*r, LengthUnit::Mm, Language::English);
    QCOMPARE(lines, (QStringList{"X: 3.000 mm", "Y: 1.000 mm", "dX: 2.000 mm", "dY: 0.000 mm", "Dist: 2.000 mm"}));
    w.surface->repaint();
    QCOMPARE(w.feedback->lastBox().topLeft(), QPointF(w.pixel(30000, -10000)) + QPointF(20, 20));
    // Near the right edge the box goes to the left of the point.
    const QPoint right(w.surface->width() - 30, 200);
    w.moveTo(right);
    w.surface->repaint();
    const QPointF snapped = QPointF(w.pixel(w.editor().cursorPoint.x, w.editor().cursorPoint.y));
    QVERIFY(w.feedback->lastBox().right() <= snapped.x() - 20 + 1);
    QVERIFY(w.feedback->lastBox().isValid());

    auto* extra = w.window->findChild<QLabel*>("P_ExtraKoordinaten");
    QVERIFY(extra);
    QVERIFY(extra->text().isEmpty());
    w.window->settings().crossTextBox = false;
    emit w.window->settingsChanged();
    w.moveTo(w.pixel(30000, -10000));
    QVERIFY2(extra->text().contains("dX: 2.000 mm"), qPrintable(extra->text()));
    w.surface->repaint();
    QVERIFY(w.feedback->lastBox().isNull());
  }

  // Circles: the radius drag shows start, stop and diameter; the stop
  // handle of a selected ring turns it into an arc in 15° steps.
  void circleAndArcHandlesShowAnglesAndDiameter() {
    FeedbackWindow w({LayoutObject::makeCircle({30000, -15000}, 12000, Layer::C1, 8000)});
    w.mode(MouseMode::Circle);
    w.pressAt(w.pixel(50000, -10000));
    w.moveTo(w.pixel(30000, -10000), Qt::LeftButton);
    auto r = w.feedback->readout();
    QVERIFY(r && r->arc);
    QCOMPARE(cursorInfoLines(*r, LengthUnit::Mm, Language::English).mid(2),
             (QStringList{QString::fromUtf8("Start: 0.00°"), QString::fromUtf8("Stop: 0.00°"), "DM: 4.000 mm"}));
    w.releaseAt(w.pixel(30000, -10000));
    QCOMPARE(w.board().objects.size(), size_t(2));
    QVERIFY(w.editor().undo());
    w.mode(MouseMode::Standard);

    w.click(40000, -15000);  // selects the first ring
    QVERIFY(w.board().objects[0].selected);
    const size_t steps = w.board().history.undo.size();
    w.pressAt(w.pixel(40000, -15000));  // its stop handle at 0°
    w.moveTo(w.pixel(30500, -5000), Qt::LeftButton);  // 87°
    QCOMPARE(w.board().objects[0].stopAngle(), 90000);
    r = w.feedback->readout();
    QVERIFY(r && r->arc);
    QCOMPARE(r->arc->stop, 90.0);
    QCOMPARE(r->arc->diameter, 20000.0);
    w.releaseAt(w.pixel(30500, -5000));
    QCOMPARE(w.board().objects[0].stopAngle(), 90000);
    QCOMPARE(w.board().objects[0].x, 30000.f);
    QCOMPARE(w.board().history.undo.size(), steps + 1);
  }

  // ALT over a midpoint shows the four-way cursor; a vertex dragged with
  // ALT snaps onto the right-angle corner of its neighbours.
  void altDragsSnapVerticesOntoCorners() {
    for (bool alt : {false, true}) {
      LayoutObject track = LayoutObject::makeTrack(2000, Layer::C1);
      track.points = {{10000, -5000}, {21000, -25000}, {40000, -25000}};
      track.selected = 1;
      FeedbackWindow w({track});
      const Qt::KeyboardModifiers m = alt ? Qt::AltModifier : Qt::NoModifier;
      w.send(QEvent::MouseMove, w.pixel(30500, -25000), Qt::NoButton, Qt::NoButton, m);
      QCOMPARE(w.surface->cursor().shape() == Qt::SizeAllCursor, alt);
      const QPoint vertex = w.pixel(21000, -25000), to = w.pixel(12000, -23000);
      w.send(QEvent::MouseMove, vertex, Qt::NoButton, Qt::NoButton, m);
      w.send(QEvent::MouseButtonPress, vertex, Qt::LeftButton, Qt::LeftButton, m);
      w.send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, m);
      w.send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, m);
      QCOMPARE(w.board().objects[0].points[1], alt ? (PointF{10000, -25000}) : (PointF{11000, -25000}));
      QCOMPARE(w.board().history.undo.size(), size_t(1));
    }
  }

  // Resting in Standard over a named element shows its name 16 pixels
  // right of and below the pointer; nothing over an unnamed place. While a
  // track is drawn the name goes under the info box instead.
  void hoveringShowsTheNameOfTheElement() {
    LayoutObject pad = LayoutObject::makePad({40000, -20000}, Layer::C1, 1, 4000, 8000);
    pad.name = "R1";
    FeedbackWindow w({pad});
    const QPoint on = w.pixel(40000, -20000);
    w.moveTo(on);
    QVERIFY(w.feedback->shownName().isEmpty());  // looked up once the pointer rests
    QTRY_COMPARE(w.feedback->shownName(), QStringLiteral("R1"));
    w.surface->repaint();
    QCOMPARE(w.feedback->lastLabel().topLeft(), QPointF(on) + QPointF(16, 16));
    QVERIFY(w.feedback->lastBox().isNull());
    w.moveTo(w.pixel(10000, -10000));
    QTest::qWait(150);
    QVERIFY(w.feedback->shownName().isEmpty());
    w.surface->repaint();
    QVERIFY(w.feedback->lastLabel().isNull());
    // Near the right edge the label moves left to stay on the canvas.
    QCOMPARE(nameLabelRect(QPointF(995, 100), QSizeF(40, 14), QRectF(0, 0, 1000, 800), 16).right(), 1000.0);
    QCOMPARE(nameLabelRect(QPointF(100, 795), QSizeF(40, 14), QRectF(0, 0, 1000, 800), 32).top(), 795.0 - 32 - 14);

    w.mode(MouseMode::Track);
    w.click(10000, -20000);
    w.moveTo(on);
    QTRY_COMPARE(w.feedback->shownName(), QStringLiteral("R1"));
    w.surface->repaint();
    QVERIFY(w.feedback->lastLabel().isNull());
    QCOMPARE(w.feedback->lastBox().topLeft(), QPointF(on) + QPointF(20, 20));
  }
};

QTEST_MAIN(CanvasFeedbackTest)
#include "CanvasFeedbackTest.moc"
