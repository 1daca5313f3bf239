// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "GerbvReader.h"
#include "GerberLint.h"
#include "io/AtomicFileWrite.h"
#include "cam/ExcellonWriter.h"
#include "cam/GerberLayers.h"
#include "cam/OutputFrame.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

// A generated board with every kind of object and ground planes on C1 and C2.
Board generatedBoard(std::size_t objects, std::uint32_t seed) {
  // groundPlane is indexed from zero while layers count from one, hence Layer::C1 - 1 and
  // Layer::C2 - 1.
  Board b;
  gen::generateBoard(b, objects, seed, true);
  b.header.groundPlane[Layer::C1 - 1] = 1;
  b.header.groundPlane[Layer::C2 - 1] = 1;
  return b;
}

// One combination of output options; `name` becomes the instantiated test's suffix through the
// naming lambda below.
struct OptionCase {
  const char* name;
  bool mirror, useOrigin, frame, punch, inverted;
};

class EveryLayerReadByGerbv : public ::testing::TestWithParam<OptionCase> {};

TEST_P(EveryLayerReadByGerbv, RendersEveryFileWithoutComplaint) {
  // This asserts rather than skips, so a machine without gerbv fails the test.
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  const OptionCase& c = GetParam();
  const Board b = generatedBoard(1500, 11);
  GerberOptions o;
  o.mirror = c.mirror;
  o.includeFrame = c.frame;
  o.punchHoles = c.punch;
  // One flag drives both inversions, so the inverted case covers the solder mask and SMD mask
  // files together.
  o.invertedSolderMask = o.invertedSmdMask = c.inverted;
  QTemporaryDir dir;
  // Each kind is checked twice: by the lint, which does not depend on any reader, and then by
  // gerbv rendering it to a PNG whose log must hold no error or warning.
  for (const GerberKindInfo& k : allGerberKinds()) {
    SCOPED_TRACE(k.layerName);
    GerberOutput out = gerberLayerFile(b, k.kind, o, c.useOrigin);
    ASSERT_TRUE(out.ok());
    const QStringList problems = test::lintGerber(out.bytes);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    // Dropping the suffix's first character gives each kind its own file name inside the temporary
    // directory.
    const QString path = dir.filePath(QString::fromLatin1(k.defaultSuffix).mid(1));
    ASSERT_TRUE(writeFileAtomically(path, out.bytes, nullptr));
    QString log;
    const QString png = path + ".png";
    EXPECT_TRUE(test::gerbvRenderPng(path, png, &log)) << log.toStdString();
    // The case-insensitive substrings catch "Error", "error", "errors" and the like; the next line
    // does the same for warnings.
    EXPECT_FALSE(log.contains(QStringLiteral("rror"), Qt::CaseInsensitive)) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("arning"), Qt::CaseInsensitive)) << log.toStdString();
  }
}

// The second case turns every option the other way from the first: mirrored, without the origin,
// with the frame, punched and inverted.
INSTANTIATE_TEST_SUITE_P(Options, EveryLayerReadByGerbv,
                         ::testing::Values(OptionCase{"Plain", false, true, false, false, false},
                                           OptionCase{"MirroredCornerFramePunched", true, false, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GerbvReadsGerber, FlashedPadsLandWhereTheyAre) {
  ASSERT_TRUE(test::gerbvAvailable());
  Board b;
  b.header = BoardHeader::forSize(1000000, 800000);
  b.header.originX = 100000;
  b.header.originY = -700000;
  b.objects.append(LayoutObject::makePad({300000, -200000}, Layer::C1, 1, 4000, 9000));
  b.objects.append(LayoutObject::makePad({123457, -654321}, Layer::C1, 1, 3000, 6000));
  QTemporaryDir dir;
  const QString path = dir.filePath("top.gbr");
  ASSERT_TRUE(writeFileAtomically(path, gerberLayerFile(b, GerberKind::CopperTop, {}, true).bytes, nullptr));
  test::GerbvResult r = test::gerbvRead(path);
  ASSERT_TRUE(r.ran) << r.log.toStdString();
  ASSERT_EQ(r.flashes.size(), 2u) << r.exported.toStdString();
  // With the origin at (100000, -700000) and 10000 units per mm, the first pad at (300000,
  // -200000) comes out at (200000 / 1e4, 500000 / 1e4) = (20, 50) mm. Its 9000 gives 18000 units,
  // a 1.8 mm flash. The second pad lands at (2.3457, 4.5679) mm, digits that would show any
  // rounding of the coordinates.
  EXPECT_NEAR(r.flashes[0].xMm, 20.0, 0.001);
  EXPECT_NEAR(r.flashes[0].yMm, 50.0, 0.001);
  EXPECT_NEAR(r.flashes[0].diameterMm, 1.8, 0.001);
  EXPECT_NEAR(r.flashes[1].xMm, 2.3457, 0.001);
  EXPECT_NEAR(r.flashes[1].yMm, 4.5679, 0.001);
}

// Punched holes as gerbv reads them: each round hole a clear flash of its
// drill, each slot a clear draw along its centre line as wide as its drill
// (or the centre punch's 0.3 mm mark), nothing else clear.
TEST(GerbvReadsGerber, PunchedSlotsAreClearDrawsAlongTheSlot) {
  ASSERT_TRUE(test::gerbvAvailable());
  Board b;
  b.header = BoardHeader::forSize(1000000, 800000);
  // The slot vector is half the slot: a clear draw is expected from the centre minus it to the
  // centre plus it. Here it runs diagonally, and on the next pad vertically.
  b.objects.append(LayoutObject::makePad({300000, -200000}, Layer::C1, 1, 5000, 15000)).slot = {6000, -3000};
  b.objects.append(LayoutObject::makePad({500000, -400000}, Layer::C1, 7, 4000, 12000)).slot = {0, 8000};
  b.objects.append(LayoutObject::makePad({123457, -654321}, Layer::C1, 1, 3000, 6000));
  // The same board is written twice, once with plain punched holes and once with the centre
  // punch's fixed 0.3 mm marks.
  for (const bool centrePunch : {false, true}) {
    SCOPED_TRACE(centrePunch ? "centre punch" : "holes");
    GerberOptions o;
    o.punchHoles = true;
    o.centrePunch = centrePunch;
    QTemporaryDir dir;
    const QString path = dir.filePath("top.gbr");
    ASSERT_TRUE(writeFileAtomically(path, gerberLayerFile(b, GerberKind::CopperTop, o, true).bytes, nullptr));
    test::GerbvResult r = test::gerbvRead(path);
    ASSERT_TRUE(r.ran) << r.log.toStdString();
    std::vector<test::GerbvFlash> flashes;
    std::vector<test::GerbvDraw> draws;
    // Only clear (LPC) objects are punches; the dark copper of the pads is filtered out here.
    for (const auto& f : r.flashes)
      if (f.clear) flashes.push_back(f);
    for (const auto& d : r.draws)
      if (d.clear) draws.push_back(d);
    size_t slotCount = 0, holeCount = 0;
    // Places the expected punches in output units; dividing by 1e4 below turns them into the mm
    // that gerbv reports.
    const OutputFrame frame = OutputFrame::forBoard(b.header, true, false);
    const double tol = 0.003;  // gerbv writes apertures in 1/10000 inch
    for (const LayoutObject& p : b.objects) {
      // For example, the first pad's 15000 gives 2 * 15000 / 1e4 = 3.0 mm without the centre
      // punch.
      const double width = centrePunch ? 0.3 : 2.0 * p.size2 / 1e4;
      const OutputPoint c = frame.point(p.x, p.y);
      const double x = c.x / 1e4, y = c.y / 1e4, sx = p.slot.x / 1e4, sy = p.slot.y / 1e4;
      if (p.hasSlot()) {
        ++slotCount;
        // Each slot must match exactly one clear draw, in either direction, within 0.001 mm at
        // both ends and within tol in width.
        EXPECT_EQ(std::count_if(draws.begin(), draws.end(), [&](const test::GerbvDraw& d) {
          const bool forward = std::hypot(d.fromXMm - (x - sx), d.fromYMm - (y - sy)) < 0.001 &&
                               std::hypot(d.toXMm - (x + sx), d.toYMm - (y + sy)) < 0.001;
          const bool backward = std::hypot(d.toXMm - (x - sx), d.toYMm - (y - sy)) < 0.001 &&
                                std::hypot(d.fromXMm - (x + sx), d.fromYMm - (y + sy)) < 0.001;
          return (forward || backward) && std::fabs(d.diameterMm - width) < tol;
        }), 1) << "slot at " << x << ", " << y << "\n" << r.exported.toStdString();
      } else {
        ++holeCount;
        EXPECT_EQ(std::count_if(flashes.begin(), flashes.end(), [&](const test::GerbvFlash& f) {
          return std::hypot(f.xMm - x, f.yMm - y) < 0.001 && std::fabs(f.diameterMm - width) < tol;
        }), 1) << "hole at " << x << ", " << y << "\n" << r.exported.toStdString();
      }
    }
    // Every expected punch is matched exactly once above, so equal totals mean gerbv found no
    // other clear draw or flash.
    EXPECT_EQ(draws.size(), slotCount) << r.exported.toStdString();
    EXPECT_EQ(flashes.size(), holeCount) << r.exported.toStdString();
  }
}

}  // namespace
}  // namespace tracora
