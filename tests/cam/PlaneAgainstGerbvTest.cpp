// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "GerbvPicture.h"
#include "GerbvReader.h"
#include "io/AtomicFileWrite.h"
#include "cam/GerberLayers.h"
#include "checks/PlaneRaster.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

// Two independent routes to the same plane: our raster of the layer, and
// gerbv's rendering of our Gerber file of it. They must agree pixel for
// pixel except along edges.
TEST(PlaneAgainstGerbv, RasterAgreesWithGerbvRenderingOfTheCopperFile) {
  ASSERT_TRUE(test::gerbvAvailable());
  Board b;
  gen::generateBoard(b, 800, 31, true);
  b.header.groundPlane[Layer::C1 - 1] = 1;
  QTemporaryDir dir;
  const QString gbr = dir.filePath("top.gbr");
  // Bottom-left output origin: the board spans 0..W, 0..H.
  ASSERT_TRUE(writeFileAtomically(gbr, gerberLayerFile(b, GerberKind::CopperTop, {}, false).bytes, nullptr));
  const test::PictureWindow window = test::PictureWindow::ofBoard(OutputFrame::forBoard(b.header, false, false), 10);
  QString log;
  const QImage gerbv = test::gerbvPicture(gbr, window, &log);
  ASSERT_FALSE(gerbv.isNull()) << log.toStdString();

  std::optional<PlaneRaster> raster = planeRaster(b, Layer::C1);
  ASSERT_TRUE(raster);
  QImage ours = test::blankPicture(window);
  const double unitsPerPx = window.unitsPerPx();
  for (int j = 0; j < ours.height(); ++j)
    for (int i = 0; i < ours.width(); ++i) {
      const double x = (i - window.marginPx + 0.5) * unitsPerPx, y = -(j - window.marginPx + 0.5) * unitsPerPx;
      const RasterPixel r = raster->pixelOf({std::int32_t(std::floor(x)), std::int32_t(std::floor(y))});
      if (raster->isCopper(r)) ours.setPixel(i, j, qRgb(255, 255, 255));
    }
  const test::PictureDifference d = test::compareAwayFromEdges(ours, gerbv, window);
  ASSERT_GT(d.dark, 100000);
  EXPECT_LE(d.differing, test::kStrayPixelBound)
      << d.differing << " of " << d.compared << " pixels differ:" << d.where.toStdString();
  RecordProperty("differingPixels", int(d.differing));
}

}  // namespace
}  // namespace tracora
