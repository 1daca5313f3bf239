// SPDX-License-Identifier: GPL-3.0-or-later
// A stroke text on the silkscreen, read back by gerbv.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "GerbvReader.h"
#include "cam/GerberLayers.h"
#include "io/AtomicFileWrite.h"
#include "model/StrokeFont.h"
#include "model/TextStrokes.h"

namespace tracora {
namespace {

TEST(TextInGerber, GerbvReadsTheStrokesAtTheirPlace) {
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  Board b;
  b.header = BoardHeader::forSize(1000000, 800000);
  b.header.originX = 100000;
  b.header.originY = -700000;
  // 2.7 mm high (k = 300), normal weight: strokes 0.3 mm wide
  LayoutObject t = LayoutObject::makeText({300000, -200000}, "Tracora 42", false, false, Layer::S1, 1, 1, 27000, 0);
  ASSERT_EQ(generateStrokes(t), StrokeResult::Done);
  size_t segments = 0;
  for (const TextStroke& s : t.strokes) segments += s.points.size() - 1;
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const TextStroke& s : t.strokes)
    for (PointF p : s.points) {
      minX = std::min(minX, double(p.x)), maxX = std::max(maxX, double(p.x));
      minY = std::min(minY, double(p.y)), maxY = std::max(maxY, double(p.y));
    }
  b.objects.append(std::move(t));

  QTemporaryDir dir;
  const QString path = dir.filePath("silk.gto");
  ASSERT_TRUE(writeFileAtomically(path, gerberLayerFile(b, GerberKind::SilkTop, {}, true).bytes, nullptr));
  test::GerbvResult r = test::gerbvRead(path);
  ASSERT_TRUE(r.ran) << r.log.toStdString();

  // gerbv's own export: inch, 3.6; one move (D02) and one draw (D01) per segment
  static const QRegularExpression op(QStringLiteral("X(-?\\d+)Y(-?\\d+)D0([12])"));
  size_t moves = 0, draws = 0;
  double gx0 = 1e9, gx1 = -1e9, gy0 = 1e9, gy1 = -1e9;
  for (const QString& line : r.exported.split('\n')) {
    const auto m = op.match(line);
    if (!m.hasMatch()) continue;
    const double x = m.captured(1).toDouble() / 1e6 * 25.4, y = m.captured(2).toDouble() / 1e6 * 25.4;
    (m.captured(3) == "2" ? moves : draws)++;
    gx0 = std::min(gx0, x), gx1 = std::max(gx1, x), gy0 = std::min(gy0, y), gy1 = std::max(gy1, y);
  }
  EXPECT_EQ(draws, segments) << r.exported.toStdString();
  EXPECT_LE(moves, segments);
  // the points relative to the origin, in mm
  EXPECT_NEAR(gx0, (minX - 100000) / 1e4, 0.002);
  EXPECT_NEAR(gx1, (maxX - 100000) / 1e4, 0.002);
  EXPECT_NEAR(gy0, (minY + 700000) / 1e4, 0.002);
  EXPECT_NEAR(gy1, (maxY + 700000) / 1e4, 0.002);
  // "Tracora 42" starts at the position and stands 2.4 mm high on the
  // baseline (capitals 80 of 90); its descender-free letters end at the top
  EXPECT_NEAR(gx0, 20.0, 0.002);
  EXPECT_NEAR(gy0, 50.0, 0.002);
  EXPECT_NEAR(gy1, 52.4, 0.002);
}

}  // namespace
}  // namespace tracora
