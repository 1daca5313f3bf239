// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "GerbvPicture.h"
#include "GerbvReader.h"
#include "LayerPicture.h"
#include "cam/GerberLayers.h"
#include "generator/BoardGenerator.h"
#include "io/AtomicFileWrite.h"

namespace tracora {
namespace {

constexpr double kPxPerMm = 20;  // 0.05 mm pixels

// The plane on C2 by the thermal marks; on C1 and I1 on the net GND, which
// every third pad carries: the through-hole pads of the bottom side join
// those planes through their barrels when of GND and are cleared there
// otherwise.
Board generatedBoard() {
  Board b;
  gen::generateBoard(b, 300, 7, true);
  // Every third drilled pad with a slot, turned a different way each.
  int drilled = 0;
  for (LayoutObject& o : b.objects) {
    if (o.type != Kind::Pad || o.size2 <= 0 || drilled++ % 3 != 0) continue;
    const double a = drilled * 0.7, half = o.size1;
    o.slot = {float(half * std::cos(a)), float(half * std::sin(a))};
  }
  b.header.groundPlane[Layer::C1 - 1] = 1;
  b.header.groundPlane[Layer::C2 - 1] = 1;
  b.header.groundPlane[Layer::I1 - 1] = 1;
  b.header.planeNet[Layer::C1 - 1] = "GND";
  b.header.planeNet[Layer::I1 - 1] = "GND";
  int n = 0;
  for (LayoutObject& o : b.objects)
    if (o.isPadLike()) o.net = n++ % 3 == 0 ? "GND" : "N" + std::to_string(n);
  return b;
}

// gerbv's picture of `bytes`, a file of the given kind, against ours.
test::PictureDifference compareWithGerbv(const Board& b, GerberKind kind, const GerberOptions& o, bool useOrigin,
                                         const QByteArray& bytes) {
  const test::PictureWindow window =
      test::PictureWindow::ofBoard(OutputFrame::forBoard(b.header, useOrigin, o.mirror), kPxPerMm);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("layer.gbr"));
  if (!writeFileAtomically(path, bytes, nullptr)) return {};
  QString log;
  const QImage gerbv = test::gerbvPicture(path, window, &log);
  EXPECT_FALSE(gerbv.isNull()) << log.toStdString();
  if (gerbv.isNull()) return {};
  return test::compareAwayFromEdges(test::expectedLayerPicture(b, kind, o, window), gerbv, window);
}

struct PictureCase {
  const char* name;
  bool mirror, useOrigin, frame, punch, centrePunch, inverted;
  std::int32_t smdMaskOffset;
  bool x2 = false;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class EveryLayerAgainstGerbv : public ::testing::TestWithParam<PictureCase> {};

// gerbv, reading our files, sees each layer as the view draws its objects.
TEST_P(EveryLayerAgainstGerbv, GerbvRendersWhatTheLayerHolds) {
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  const PictureCase& c = GetParam();
  const Board b = generatedBoard();
  GerberOptions o;
  o.mirror = c.mirror;
  o.includeFrame = c.frame;
  o.punchHoles = c.punch;
  o.centrePunch = c.centrePunch;
  o.invertedSolderMask = o.invertedSmdMask = c.inverted;
  o.smdMaskOffset = c.smdMaskOffset;
  if (c.x2) o.x2 = gerberX2Info(QStringLiteral("pictures"), 4);
  for (const GerberKindInfo& k : allGerberKinds()) {
    SCOPED_TRACE(k.layerName);
    const GerberOutput out = gerberLayerFile(b, k.kind, o, c.useOrigin);
    ASSERT_TRUE(out.ok());
    const test::PictureDifference d = compareWithGerbv(b, k.kind, o, c.useOrigin, out.bytes);
    EXPECT_GT(d.dark, 1000) << "the layer is empty";
    EXPECT_LT(d.dark, d.compared - 1000) << "the layer is all dark";
    EXPECT_LE(d.differing, test::kStrayPixelBound)
        << d.differing << " of " << d.compared << " pixels differ:" << d.where.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, EveryLayerAgainstGerbv,
    ::testing::Values(PictureCase{"Plain", false, true, false, false, false, false, 0},
                      PictureCase{"MirroredCornerFramePunchedInverted", true, false, true, true, false, true, 1000},
                      PictureCase{"MirroredAboutOriginCentrePunched", true, true, false, true, true, false, 0},
                      PictureCase{"FramePunchedWithX2Attributes", false, true, true, true, false, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The comparison itself: files made wrong on purpose must not pass.
TEST(LayerPictureComparison, CatchesAMovedLayerAndAMissingRegion) {
  ASSERT_TRUE(test::gerbvAvailable());
  const Board b = generatedBoard();
  const GerberOptions o;
  const QString good = QString::fromLatin1(gerberLayerFile(b, GerberKind::CopperTop, o, true).bytes);
  ASSERT_LE(compareWithGerbv(b, GerberKind::CopperTop, o, true, good.toLatin1()).differing, test::kStrayPixelBound);

  // Every X 0.1 mm further right.
  QString moved;
  static const QRegularExpression x(QStringLiteral("(^|G0\\d)X(-?\\d+)"), QRegularExpression::MultilineOption);
  qsizetype last = 0;
  for (auto it = x.globalMatch(good); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    moved += good.mid(last, m.capturedStart(2) - last) + QString::number(m.captured(2).toLongLong() + 1000);
    last = m.capturedEnd(2);
  }
  moved += good.mid(last);
  EXPECT_GT(compareWithGerbv(b, GerberKind::CopperTop, o, true, moved.toLatin1()).differing, test::kStrayPixelBound);

  // The largest region after the plane's own left out.
  static const QRegularExpression region(QStringLiteral("G36\\*\\r\\n.*?G37\\*\\r\\n"),
                                         QRegularExpression::DotMatchesEverythingOption);
  QRegularExpressionMatch largest;
  int seen = 0;
  for (auto it = region.globalMatch(good); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (++seen > 1 && (!largest.hasMatch() || m.capturedLength() > largest.capturedLength())) largest = m;
  }
  ASSERT_TRUE(largest.hasMatch());
  QString dropped = good;
  dropped.remove(largest.capturedStart(), largest.capturedLength());
  EXPECT_GT(compareWithGerbv(b, GerberKind::CopperTop, o, true, dropped.toLatin1()).differing,
            test::kStrayPixelBound);
}

}  // namespace
}  // namespace tracora
