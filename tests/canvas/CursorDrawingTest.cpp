// The crosshair and its info box as drawn over the canvas, and the pointer
// kept on the canvas while something follows it.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "view/CursorInfo.h"

using namespace tracora;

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
};

QTEST_MAIN(CursorDrawingTest)
#include "CursorDrawingTest.moc"
