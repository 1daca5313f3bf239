// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "GerbvReader.h"
#include "GerberLint.h"
#include "io/AtomicFileWrite.h"
#include "cam/ExcellonWriter.h"
#include "cam/GerberLayers.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

// A generated board with every kind of object and ground planes on C1 and C2.
Board generatedBoard(std::size_t objects, std::uint32_t seed) {
  Board b;
  gen::generateBoard(b, objects, seed, true);
  b.header.groundPlane[Layer::C1 - 1] = 1;
  b.header.groundPlane[Layer::C2 - 1] = 1;
  return b;
}

struct OptionCase {
  const char* name;
  bool mirror, useOrigin, frame, punch, inverted;
};

class EveryLayerReadByGerbv : public ::testing::TestWithParam<OptionCase> {};

TEST_P(EveryLayerReadByGerbv, RendersEveryFileWithoutComplaint) {
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  const OptionCase& c = GetParam();
  const Board b = generatedBoard(1500, 11);
  GerberOptions o;
  o.mirror = c.mirror;
  o.includeFrame = c.frame;
  o.punchHoles = c.punch;
  o.invertedSolderMask = o.invertedSmdMask = c.inverted;
  QTemporaryDir dir;
  for (const GerberKindInfo& k : allGerberKinds()) {
    SCOPED_TRACE(k.layerName);
    GerberOutput out = gerberLayerFile(b, k.kind, o, c.useOrigin);
    ASSERT_TRUE(out.ok());
    const QStringList problems = test::lintGerber(out.bytes);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    const QString path = dir.filePath(QString::fromLatin1(k.defaultSuffix).mid(1));
    ASSERT_TRUE(writeFileAtomically(path, out.bytes, nullptr));
    QString log;
    const QString png = path + ".png";
    EXPECT_TRUE(test::gerbvRenderPng(path, png, &log)) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("rror"), Qt::CaseInsensitive)) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("arning"), Qt::CaseInsensitive)) << log.toStdString();
  }
}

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
  EXPECT_NEAR(r.flashes[0].xMm, 20.0, 0.001);
  EXPECT_NEAR(r.flashes[0].yMm, 50.0, 0.001);
  EXPECT_NEAR(r.flashes[0].diameterMm, 1.8, 0.001);
  EXPECT_NEAR(r.flashes[1].xMm, 2.3457, 0.001);
  EXPECT_NEAR(r.flashes[1].yMm, 4.5679, 0.001);
}

}  // namespace
}  // namespace tracora
