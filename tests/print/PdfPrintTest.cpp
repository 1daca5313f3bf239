// SPDX-License-Identifier: GPL-3.0-or-later
// Printing to PDF, checked by poppler's pdftoppm: lengths on the page and
// the copper against the screen rendering at the same scale.

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "print/PdfPrint.h"
#include "print/PrintLayout.h"
#include "view/PaintScene.h"

namespace tracora {
namespace {

constexpr int kDpi = 508;  // 0.05 mm per pixel

// The page area (pixels at kDpi) as a grey picture.
QImage rasterise(const QString& pdf, const QRect& area, const QString& folder) {
  const QString stem = folder + QStringLiteral("/page");
  const auto r = test::runTool(QStringLiteral("pdftoppm"),
                               {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-x"),
                                QString::number(area.x()), QStringLiteral("-y"), QString::number(area.y()),
                                QStringLiteral("-W"), QString::number(area.width()), QStringLiteral("-H"),
                                QString::number(area.height()), pdf, stem});
  EXPECT_EQ(r.exitCode, 0) << "pdftoppm (poppler-utils) is needed: " << r.err.constData();
  return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Ink along row y in mm: the sum of the darkness of its pixels.
double inkMm(const QImage& grey, int y) {
  double sum = 0;
  const uchar* row = grey.constScanLine(y);
  for (int x = 0; x < grey.width(); ++x) sum += (255 - row[x]) / 255.0;
  return sum * 25.4 / kDpi;
}

PrintSettings onlyCopperTop() {
  PrintSettings s;
  s.layers = {true, false, false, false, false, false, false};
  s.infoLine = false;
  return s;
}

TEST(PdfPrint, LinesAreTrueToScaleWithAndWithoutCalibration) {
  // A 100 mm track, 2 mm wide with round ends: 102 mm of ink along its axis.
  Board b = test::printBoard(1200000, 400000);
  test::track(b, {{100000, -200000}, {1100000, -200000}}, 20000);
  struct Case {
    double calX, calY, along, across;
  } cases[] = {{1, 1, 102, 2}, {1.02, 1, 104.04, 2}, {1, 0.9, 102, 1.8}};
  for (const Case& c : cases) {
    QTemporaryDir dir;
    PrintSettings s = onlyCopperTop();
    s.calibrationX = c.calX;
    s.calibrationY = c.calY;
    const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
    QString error;
    ASSERT_TRUE(printToPdf(b, s, pdf, QStringLiteral("test"), &error)) << error.toStdString();
    // The board's corner lies 10.1 mm in from the page corner (margin and
    // artwork position); the track's axis 20 mm below it (times the factor).
    const double axisMm = 10.1 + 20 * c.calY;
    const int axis = int(axisMm * kDpi / 25.4);
    const QImage grey = rasterise(pdf, QRect(0, axis - 60, 3000, 121), dir.path());
    ASSERT_FALSE(grey.isNull());
    EXPECT_NEAR(inkMm(grey, 60), c.along, 0.05) << c.calX;
    // Where the ink starts: the round end 9 mm right of the board corner.
    int first = 0;
    while (first < grey.width() && qGray(grey.pixel(first, 60)) >= 128) ++first;
    EXPECT_NEAR(first * 25.4 / kDpi, 10 + 9.1 * c.calX, 0.06) << c.calX;
    // Across: the ink of the column through the middle of the track.
    QImage column = grey.copy(int((10.1 + 60 * c.calX) * kDpi / 25.4), 0, 1, grey.height());
    double sum = 0;
    for (int y = 0; y < column.height(); ++y) sum += (255 - qGray(column.pixel(0, y))) / 255.0;
    EXPECT_NEAR(sum * 25.4 / kDpi, c.across, 0.05) << c.calY;
  }
}

TEST(PdfPrint, CopperMatchesTheScreenRendering) {
  Board b = test::sampleBoard();
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
  QString error;
  ASSERT_TRUE(printToPdf(b, onlyCopperTop(), pdf, QStringLiteral("test"), &error)) << error.toStdString();

  // The screen's monochrome picture of C1: copper white, the rest black.
  Board shown = b;
  shown.header.layerVisible = {1, 0, 0, 0, 0, 0, 0};
  const double zoom = kDpi / 254000.0;
  QImage ref(int(b.header.width * zoom), int(b.header.height * zoom), QImage::Format_ARGB32_Premultiplied);
  Scene scene;
  scene.objects = &shown.objects;
  scene.header = &shown.header;
  scene.target = RenderTarget::ExternalCanvas;
  scene.options.monochrome = true;
  ScreenTransform t;
  t.zoom = zoom;
  paintScene(ref, scene, t);

  const int corner = int(std::lround(10.1 * kDpi / 25.4));
  const QImage grey = rasterise(pdf, QRect(corner, corner, ref.width(), ref.height()), dir.path());
  ASSERT_EQ(grey.size(), ref.size());
  int compared = 0, differing = 0, copper = 0;
  for (int y = 1; y < ref.height() - 1; ++y)
    for (int x = 1; x < ref.width() - 1; ++x) {
      // Outside the one-pixel band along every edge.
      const bool on = qGray(ref.pixel(x, y)) >= 128;
      bool flat = true;
      for (int dy = -1; dy <= 1 && flat; ++dy)
        for (int dx = -1; dx <= 1 && flat; ++dx) flat = (qGray(ref.pixel(x + dx, y + dy)) >= 128) == on;
      if (!flat) continue;
      ++compared;
      copper += on;
      const bool ink = qGray(grey.pixel(x, y)) < 128;
      if (ink != on) ++differing;
    }
  EXPECT_GT(copper, 20000);
  EXPECT_GT(compared - copper, 20000);
  EXPECT_EQ(differing, 0) << "of " << compared;
}

TEST(PdfPrint, LargeBoardsGetAPageThatHoldsThem) {
  const Board small = test::printBoard(1000000, 500000);
  EXPECT_EQ(pdfPageLayout(small, PrintSettings{}).pageSize().id(), QPageSize::A4);
  EXPECT_EQ(pdfPageLayout(small, PrintSettings{}).orientation(), QPageLayout::Portrait);
  const Board wide = test::printBoard(2500000, 1500000);
  EXPECT_EQ(pdfPageLayout(wide, PrintSettings{}).orientation(), QPageLayout::Landscape);
  const Board huge = test::printBoard(5000000, 1000000);
  const QPageLayout layout = pdfPageLayout(huge, PrintSettings{});
  EXPECT_GE(layout.paintRect(QPageLayout::Millimeter).width(), 501);
}

TEST(PrintPage, LayerGroupsFollowTheArrangement) {
  PrintSettings s;
  s.layers = {true, true, true, true, false, false, true};
  using V = std::vector<std::vector<int>>;
  EXPECT_EQ(printLayerGroups(s), (V{{3, 1, 4, 2, 7}}));
  s.arrangement = PrintArrangement::Side2;
  EXPECT_EQ(printLayerGroups(s), (V{{1, 3, 2, 4, 7}}));
  s.arrangement = PrintArrangement::SideBySide;
  EXPECT_EQ(printLayerGroups(s), (V{{1, 2, 7}, {3, 4, 7}}));
}

// The print of the bottom copper: a plane on GND joins the barrel of a
// top-side through-hole pad of GND with spokes, and clears another net's.
TEST(PrintPage, APlaneWithANetJoinsOrClearsTheBarrelOfAPadOnTheOtherSide) {
  for (const char* net : {"GND", "SIG"}) {
    SCOPED_TRACE(net);
    Board b = test::printBoard(200000, 200000);
    b.header.groundPlane[Layer::C2 - 1] = 1;
    b.header.planeNet[Layer::C2 - 1] = "GND";
    LayoutObject& pad = test::pad(b, 100000, -100000, 4000, 15000, Layer::C1);
    pad.clearance = 15000;
    pad.net = net;
    PrintSettings s;
    s.layers = {false, false, true, false, false, false, false};
    const QImage picture = clipboardPicture(b, s);
    ASSERT_FALSE(picture.isNull());
    auto at = [&](double x, double y) {
      const double pxPerUnit = kClipboardDpi / 25.4 / 10000;
      return picture.pixelColor(int(x * pxPerUnit), int(-y * pxPerUnit));
    };
    const QColor plane = at(30000, -30000);
    EXPECT_NE(plane, at(100000 + 16000, -100000 + 16000));  // diagonal: gap
    EXPECT_EQ(at(100000, -100000 + 22000) == plane, std::string(net) == "GND");  // spoke up
  }
}

}  // namespace
}  // namespace tracora
