// SPDX-License-Identifier: GPL-3.0-or-later
// A pad on C1 under a ground plane on C2: the plated hole of a through-hole
// pad crosses C2, so a plane with a net there joins it (its net) or clears
// it (another net); an SMD pad stays on C1 alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "checks/Connectivity.h"
#include "checks/GroundPlane.h"
#include "checks/PlaneRaster.h"

namespace tracora {
namespace {

constexpr float kMm = 10000;

LayoutObject throughHolePad(float x, float y, int layer, const char* net) {
  LayoutObject p = LayoutObject::makePad({x * kMm, -y * kMm}, std::uint8_t(layer), 1, 4000, 9000);
  p.clearance = 4000;
  p.net = net;
  return p;
}

// A C2 plane on `planeNet`, a GND pad on C2 at (15, 5) mm it joins, and the
// pad under test at (5, 5) mm (list position 1).
Board boardWith(const LayoutObject& tested, const char* planeNet) {
  Board b("Barrel", BoardHeader::forSize(200000, 200000, true));
  b.header.groundPlane[Layer::C2 - 1] = 1;
  b.header.planeNet[Layer::C2 - 1] = planeNet;
  b.objects.append(throughHolePad(15, 5, Layer::C2, "GND"));
  b.objects.append(tested);
  return b;
}

PlaneRaster::Cell cellAt(const PlaneRaster& r, double x, double y) {
  return r.at(r.pixelOf(IntPoint{std::int32_t(std::lround(x)), std::int32_t(std::lround(y))}));
}

TEST(PlaneBarrel, APlaneWithANetMeetsTheBarrelsOfTheOtherSide) {
  LayoutObject smd = LayoutObject::makeSmd({5 * kMm, -5 * kMm}, 15000, Layer::C1, 15000);
  smd.clearance = 4000;
  smd.net = "GND";
  struct Case {
    const char* what;
    LayoutObject pad;
    const char* planeNet;
    bool inPlane, spokes;
    PlaneRaster::Cell centre, between;  // the C2 plane at the pad's centre, and between its spokes
    bool joined;                        // to the C2 GND pad
  };
  const std::vector<Case> cases{
      {"through-hole GND pad on C1: spokes on C2", throughHolePad(5, 5, Layer::C1, "GND"), "GND", true, true,
       PlaneRaster::Copper, PlaneRaster::Free, true},
      {"through-hole pad of another net on C1: cleared on C2", throughHolePad(5, 5, Layer::C1, "SIG"), "GND", true,
       false, PlaneRaster::Free, PlaneRaster::Free, false},
      {"SMD GND pad on C1: nothing on C2", smd, "GND", false, false, PlaneRaster::Copper, PlaneRaster::Copper, false},
      {"a plane without net leaves the other side's pads alone", throughHolePad(5, 5, Layer::C1, "GND"), "", false,
       false, PlaneRaster::Copper, PlaneRaster::Copper, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Board b = boardWith(c.pad, c.planeNet);
    const LayoutObject& o = b.objects[1];
    EXPECT_EQ(isInPlaneOf(o, Layer::C2, b.header), c.inPlane);
    EXPECT_EQ(hasPlaneSpokes(o, b.header, Layer::C2), c.spokes);
    EXPECT_FALSE(hasPlaneSpokes(o, b.header, Layer::C1));  // no plane on C1
    const std::optional<PlaneRaster> r = planeRaster(b, Layer::C2);
    ASSERT_TRUE(r);
    EXPECT_EQ(cellAt(*r, o.x, o.y), c.centre);
    // 45° off the spokes (1, 3, 5, 7 are on), halfway through the clearance.
    const double d = (9000 + 2000) / std::sqrt(2.0);
    EXPECT_EQ(cellAt(*r, o.x + d, o.y + d), c.between);
    Connectivity connectivity(b);
    const std::vector<std::uint32_t> reached = connectivity.flood(1);
    EXPECT_EQ(std::find(reached.begin(), reached.end(), 0u) != reached.end(), c.joined);
  }
}

}  // namespace
}  // namespace tracora
