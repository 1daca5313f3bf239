#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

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
  const QString gbr = dir.filePath("top.gbr"), png = dir.filePath("top.png");
  // Bottom-left output origin: the board spans 0..W, 0..H.
  ASSERT_TRUE(writeFileAtomically(gbr, gerberLayerFile(b, GerberKind::CopperTop, {}, false).bytes, nullptr));
  const double pxPerMm = 10;  // 254 dpi
  const double wIn = b.header.width / 10000.0 / 25.4, hIn = b.header.height / 10000.0 / 25.4;
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start("gerbv", {"-x", "png", "-B", "0", "-D", "254", "-O", "0x0", "-W", QStringLiteral("%1x%2").arg(wIn, 0, 'f', 6).arg(hIn, 0, 'f', 6),
                    "-b", "#000000", "-f", "#FFFFFFFF", "-o", png, gbr});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
  QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_NEAR(image.width(), b.header.width / 10000.0 * pxPerMm, 2);
  EXPECT_NEAR(image.height(), b.header.height / 10000.0 * pxPerMm, 2);

  std::optional<PlaneRaster> raster = planeRaster(b, Layer::C1);
  ASSERT_TRUE(raster);
  long compared = 0, differ = 0;
  for (int j = 0; j < image.height(); ++j)
    for (int i = 0; i < image.width(); ++i) {
      const double x = (i + 0.5) / pxPerMm * 10000, y = -(j + 0.5) / pxPerMm * 10000;
      const RasterPixel r = raster->pixelOf({std::int32_t(x), std::int32_t(y)});
      if (!raster->contains(r)) continue;
      const bool gerbvCopper = qGray(image.pixel(i, j)) > 127;
      ++compared;
      if (gerbvCopper != raster->isCopper(r)) ++differ;
    }
  ASSERT_GT(compared, 100000);
  // Edges of shapes fall on different sides of a pixel in either renderer.
  EXPECT_LT(double(differ) / compared, 0.01) << differ << " of " << compared;
  RecordProperty("differingPixels", int(differ));
}

}  // namespace
}  // namespace tracora
