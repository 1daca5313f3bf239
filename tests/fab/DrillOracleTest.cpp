// SPDX-License-Identifier: GPL-3.0-or-later
// gerbv, an outside reader, confirms the package's drill files: its own
// flashes on the drill layer are the holes of the pads, taken from their
// fields, one to one, nothing missing and nothing extra.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "BoardFixture.h"
#include "GerbvReader.h"
#include "fab/FabricationPackage.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

struct Hole {
  double x, y, d;  // mm from the bottom-left corner
};

// Holes of the pads on copper and outline layers, plated when copper stays
// around them, each place and size once.
std::vector<Hole> padHoles(const Board& b, bool plated) {
  std::vector<Hole> out;
  for (const LayoutObject& o : b.objects) {
    if (o.type != Kind::Pad || !(isCopperLayer(o.layer) || o.layer == Layer::O) || o.size2 <= 0) continue;
    const bool bare = std::nearbyint(o.size2) >= std::nearbyint(o.size1);
    if ((o.layer != Layer::O && !bare) != plated) continue;
    const Hole h{o.x / 10000.0, (o.y + b.header.height) / 10000.0, 2 * o.size2 / 10000.0};
    const bool again = std::any_of(out.begin(), out.end(), [&](const Hole& k) {
      return std::hypot(k.x - h.x, k.y - h.y) < 1e-6 && std::fabs(k.d - h.d) < 1e-6;
    });
    if (!again) out.push_back(h);
  }
  return out;
}

void expectSameHoles(std::vector<Hole> expected, const std::vector<test::GerbvFlash>& gerbv) {
  // The file's places are whole hundredths of a mm; gerbv writes its
  // apertures in ten-thousandths of an inch.
  constexpr double kTolerance = 0.0051, kDiameterTolerance = 0.0013;
  std::vector<bool> used(gerbv.size(), false);
  for (const Hole& h : expected) {
    bool found = false;
    for (size_t k = 0; k < gerbv.size() && !found; ++k) {
      const test::GerbvFlash& f = gerbv[k];
      if (used[k] || std::fabs(f.xMm - h.x) > kTolerance || std::fabs(f.yMm - h.y) > kTolerance ||
          std::fabs(f.diameterMm - h.d) > kDiameterTolerance)
        continue;
      used[k] = found = true;
    }
    EXPECT_TRUE(found) << "gerbv misses the " << h.d << " mm hole at (" << h.x << ", " << h.y << ")";
  }
  for (size_t k = 0; k < gerbv.size(); ++k)
    EXPECT_TRUE(used[k]) << "gerbv has an extra " << gerbv[k].diameterMm << " mm hole at (" << gerbv[k].xMm << ", "
                         << gerbv[k].yMm << ")";
}

TEST(DrillOracle, GerbvHolesAreThePadsHoles) {
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  Board crafted = test::emptyBoard(500000, 400000);
  test::addPad(crafted, 100000, -100000, 3000, 6000).via = 1;
  test::addPad(crafted, 123450, -234560, 8000);
  test::addPad(crafted, 150000, -200000, 10000, 18000, Layer::C2);
  test::addPad(crafted, 400000, -300000, 30000, 30000);  // bare: unplated
  Board generated;
  gen::generateBoard(generated, 400, 17, true);
  for (const Board* b : {&crafted, &generated}) {
    const FabricationPackage p = buildFabricationPackage(*b, FabricationRequest{});
    int files = 0;
    for (const FabFile& f : p.files) {
      if (f.kind != FabFileKind::Drill) continue;
      SCOPED_TRACE(f.name.toStdString());
      ++files;
      QTemporaryDir dir;
      QFile out(dir.filePath(f.name));
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(f.bytes);
      out.close();
      const test::GerbvResult g = test::gerbvRead(out.fileName());
      ASSERT_TRUE(g.ran) << g.log.toStdString();
      const std::vector<Hole> expected = padHoles(*b, f.plating == DrillPlating::Plated);
      ASSERT_FALSE(expected.empty());
      expectSameHoles(expected, g.flashes);
    }
    EXPECT_GE(files, b == &crafted ? 2 : 1);
  }
}

}  // namespace
}  // namespace tracora
