// SPDX-License-Identifier: GPL-3.0-or-later
// The crosshair and its info box as drawn over the canvas, and the pointer
// kept on the canvas while something follows it.
#include <QAbstractScrollArea>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

#include "WindowFixture.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/canvas/PointerConfinement.h"
#include "editor/ModeController.h"
#include "view/CursorInfo.h"

using namespace tracora;

namespace {

// The main window on a 100 x 50 mm board; the pointer the canvas reads and
// the moves it asks for go through the test instead of the system.
struct PointerWindow {
  WindowFixture fixture;
  std::unique_ptr<MainWindow> window = fixture.makeWindow();
  DrawingArea* area = installDrawingArea(*window);
  CanvasEditing* editing = area->findChild<CanvasEditing*>();
  PointerConfinement* confinement = area->canvas().findChild<PointerConfinement*>("PointerConfinement");
  QWidget* surface = area->canvas().QAbstractScrollArea::viewport();
  QPoint pointer;                   // global
  std::vector<QPoint> asked;        // local pixels the canvas moved the pointer to
  bool active = false;              // the window has the focus, as a user's would

  PointerWindow() {
    Board& b = *window->project().active();
    b.header = BoardHeader::forSize(1000000, 500000, true);
    b.header.zoom = 0.02;
    b.header.grid = 10000;
    b.header.activeLayer = Layer::C1;
    area->canvas().enterBoard();
    window->resize(1200, 800);
    window->show();
    window->activateWindow();
    active = QTest::qWaitForWindowActive(window.get());
    window->project().modified = false;
    if (!confinement) return;
    confinement->pointerPosition = [this] { return pointer; };
    confinement->movePointer = [this](QPoint global) {
      pointer = global;
      asked.push_back(surface->mapFromGlobal(global));
    };
  }
  Editor& editor() { return window->editor(); }
  QPoint pixel(double x, double y) { return area->canvas().viewport().boardToScreen(x, y).toPoint(); }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    pointer = surface->mapToGlobal(at);
    QMouseEvent e(type, QPointF(at), QPointF(pointer), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &e);
    QCoreApplication::processEvents();
  }
  void click(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = pixel(x, y);
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, button, button);
    send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  // The pointer leaves the canvas to this local pixel: without a button the
  // canvas is only told that it left; with one it sees the move.
  void leaveTo(QPoint outside, bool button) {
    if (button) {
      send(QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton);
    } else {
      pointer = surface->mapToGlobal(outside);
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(surface, &leave);
      QCoreApplication::processEvents();
    }
  }
};

}  // namespace

class CursorDrawingTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  // The crosshair changes what lies under it so that it shows on any
  // background: the plain one is dark over white and light over black; both
  // forms change some channel by at least 64 over white, black and mid grey;
  // drawing it twice leaves the picture as it was.
  void theCrosshairShowsOnEveryBackground_data() {
    QTest::addColumn<bool>("captured");
    QTest::newRow("plain") << false;
    QTest::newRow("captured") << true;
  }
  void theCrosshairShowsOnEveryBackground() {
    QFETCH(bool, captured);
    // White, black and mid grey bands side by side.
    QImage picture(300, 100, QImage::Format_ARGB32_Premultiplied);
    {
      QPainter fill(&picture);
      fill.fillRect(QRect(0, 0, 100, 100), Qt::white);
      fill.fillRect(QRect(100, 0, 100, 100), Qt::black);
      fill.fillRect(QRect(200, 0, 100, 100), QColor(128, 128, 128));
    }
    const QImage before = picture.copy();
    const QPointF at(150, 50);
    const QRectF canvas(0, 0, picture.width(), picture.height());
    {
      QPainter p(&picture);
      paintCrosshair(p, canvas, at, captured);
    }
    const auto change = [&](int x, int y) {
      const QRgb a = picture.pixel(x, y), b = before.pixel(x, y);
      return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    };
    // The horizontal line over each band, far from the gap of the captured form.
    for (int x : {10, 110, 290}) QVERIFY2(change(x, 50) >= 64, qPrintable(QString::number(x)));
    if (!captured) {
      QCOMPARE(qGray(picture.pixel(10, 50)), 255 - 160);
      QCOMPARE(qGray(picture.pixel(110, 50)), 160);
    }
    // The vertical line; off the lines nothing changed; all stays opaque.
    QVERIFY(change(150, 5) >= 64);
    QCOMPARE(picture.pixel(30, 20), before.pixel(30, 20));
    QCOMPARE(qAlpha(picture.pixel(110, 50)), 255);
    {
      QPainter p(&picture);
      paintCrosshair(p, canvas, at, captured);
    }
    QCOMPARE(picture, before);
  }

  // The dotted diagonal lines are drawn the same way.
  void theDiagonalsInvertToo() {
    QImage picture(100, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    {
      QPainter p(&picture);
      paintCrosshairDiagonals(p, QRectF(0, 0, 100, 100), QPointF(50, 50), false);
    }
    int dots = 0;
    for (int i = 10; i < 40; ++i) {
      const QRgb c = picture.pixel(i, i);
      if (c == QColor(Qt::white).rgb()) continue;
      ++dots;
      QCOMPARE(qGray(c), 255 - 160);
    }
    QVERIFY(dots >= 5);
  }

  // Angles follow the user's decimal separator like the lengths beside them.
  void anglesUseTheDecimalSeparatorOfTheLengths() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CursorReadout r;
    r.point = PointF{12340, 0};
    r.arc = CursorReadout::Arc{12.5, 270.25, 20000};
    r.angle = 33.26;
    const QStringList lines = cursorInfoLines(r, LengthUnit::Mm, Language::English);
    QCOMPARE(lines.value(0), QStringLiteral("X: 1,234 mm"));
    QCOMPARE(lines.value(2), QString::fromUtf8("Start: 12,50°"));
    QCOMPARE(lines.value(3), QString::fromUtf8("Stop: 270,25°"));
    QCOMPARE(lines.value(5), QString::fromUtf8("Angle: 33,3°"));
    QLocale::setDefault(QLocale::c());
    QCOMPARE(cursorInfoLines(r, LengthUnit::Mm, Language::English).value(2), QString::fromUtf8("Start: 12.50°"));
  }

  // While a track or zone is drawn the pointer is put back at the nearest
  // point of the canvas edge wherever it leaves; once the drawing is
  // finished or cancelled, or when nothing is drawn, it goes free.
  void thePointerStaysOnTheCanvasWhileDrawing_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("start");   // 0 nothing, 1 one click, 2 click then right click, 3 click then Esc
    QTest::addColumn<bool>("kept");
    QTest::newRow("track being drawn") << int(MouseMode::Track) << 1 << true;
    QTest::newRow("zone being drawn") << int(MouseMode::Zone) << 1 << true;
    QTest::newRow("track not started") << int(MouseMode::Track) << 0 << false;
    QTest::newRow("track finished") << int(MouseMode::Track) << 2 << false;
    QTest::newRow("track cancelled") << int(MouseMode::Track) << 3 << false;
    QTest::newRow("standard") << int(MouseMode::Standard) << 0 << false;
  }
  void thePointerStaysOnTheCanvasWhileDrawing() {
    QFETCH(int, mode);
    QFETCH(int, start);
    QFETCH(bool, kept);
    PointerWindow w;
    QVERIFY(w.confinement);
    QVERIFY(w.active);
    w.editing->modes().setMouseMode(MouseMode(mode));
    if (start >= 1) w.click(20000, -10000);
    if (start == 2) w.click(40000, -10000, Qt::RightButton);
    if (start == 3) QTest::keyClick(&w.area->canvas(), Qt::Key_Escape);
    const int right = w.surface->width() - 1, bottom = w.surface->height() - 1;
    const struct {
      QPoint outside;
      bool button;
      QPoint edge;
    } cases[] = {
        {{right + 40, 100}, false, {right, 100}},
        {{-25, -7}, false, {0, 0}},
        {{200, bottom + 300}, true, {200, bottom}},
        {{-3, 150}, true, {0, 150}},
    };
    for (const auto& c : cases) {
      w.asked.clear();
      w.leaveTo(c.outside, c.button);
      if (!kept) {
        QVERIFY(w.asked.empty());
        continue;
      }
      QCOMPARE(w.asked.size(), size_t(1));
      QCOMPARE(w.asked.front(), c.edge);
    }
    // Inside the canvas nothing is moved.
    w.asked.clear();
    w.send(QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton);
    QVERIFY(w.asked.empty());
    if (!kept) return;
    // Put back at the right edge, the pointer scrolls the view there.
    w.send(QEvent::MouseMove, QPoint(right, 200), Qt::NoButton, Qt::NoButton);
    QTRY_VERIFY(w.area->canvas().horizontalScrollBar()->value() > 0);
  }
};

QTEST_MAIN(CursorDrawingTest)
#include "CursorDrawingTest.moc"
