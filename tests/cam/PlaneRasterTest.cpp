// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "checks/PlaneRaster.h"
#include "checks/SolderMask.h"

namespace tracora {
namespace {

using test::addPad;
using test::addTrack;
using test::emptyBoard;

// The board is 160 x 100 mm, at 10000 units per mm as in the Gerber test above. Only C1 gets a
// ground plane, since the flag is indexed by layer minus one, so C2 stays without copper.
Board planeBoard() {
  Board b = emptyBoard(1600000, 1000000);
  b.header.groundPlane[Layer::C1 - 1] = 1;
  return b;
}

// A pad on the plane far away from everything, joined to it without clearance.
LayoutObject& anchor(Board& b) {
  // The pad sits at 140 mm right and 80 mm down, near the far corner. Every other test object lies
  // well away from it, so a join can only come through the plane.
  LayoutObject& p = addPad(b, 1400000, -800000, 8000, 18000);
  p.clearance = 0;
  return p;
}

// A new raster is built on every call, so a field changed between two calls takes effect. Examples
// are clearance, thermal or a cutout flag.
bool joined(const Board& b, const LayoutObject& x, const LayoutObject& y) {
  std::optional<PlaneRaster> r = planeRaster(b, Layer::C1);
  EXPECT_TRUE(r.has_value());
  return planeConnected(*r, x, y);
}

// The longer side, 160 mm, gets 5000 pixels, about 0.032 mm each. The 100 mm side then gets 5000 *
// 100 / 160 = 3125 pixels.
TEST(PlaneRaster, FiveThousandPixelsAlongTheLongerSide) {
  const Board b = planeBoard();
  const std::optional<PlaneRaster> r = planeRaster(b, Layer::C1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->width(), 5000);
  EXPECT_EQ(r->height(), 3125);
  // Both corner pixels, from index 0 to the last, are copper, so the plane fills the raster to its
  // edges.
  EXPECT_TRUE(r->isCopper({0, 0}));
  EXPECT_TRUE(r->isCopper({4999, 3124}));
  // A layer without plane has no copper.
  EXPECT_FALSE(planeRaster(b, Layer::C2)->isCopper({10, 10}));
}

TEST(PlaneRaster, PadWithoutClearanceIsJoined) {
  Board b = planeBoard();
  LayoutObject& a = anchor(b);
  LayoutObject& p = addPad(b, 200000, -200000, 8000, 18000);
  p.clearance = 0;
  EXPECT_TRUE(joined(b, a, p));
}

// A 0.4 mm clearance cuts a ring around the pad. Setting thermal on the same object bridges the
// ring again.
TEST(PlaneRaster, PadWithClearanceIsIsolatedUnlessThermal) {
  Board b = planeBoard();
  LayoutObject& a = anchor(b);
  LayoutObject& p = addPad(b, 200000, -200000, 8000, 18000);
  p.clearance = 4000;
  EXPECT_FALSE(joined(b, a, p));
  p.thermal = 1;
  EXPECT_TRUE(joined(b, a, p));
  // Spokes switched off for C1: isolated again.
  p.setSpokeByte(0, 0);
  EXPECT_FALSE(joined(b, a, p));
}

// An SMD pad follows the same rules as a through pad: its clearance isolates it and thermal joins
// it.
TEST(PlaneRaster, ThermalSmdPadIsJoined) {
  Board b = planeBoard();
  LayoutObject& a = anchor(b);
  LayoutObject& s = b.objects.append(LayoutObject::makeSmd({300000, -300000}, 15000, Layer::C1, 8000));
  s.clearance = 4000;
  EXPECT_FALSE(joined(b, a, s));
  s.thermal = 1;
  EXPECT_TRUE(joined(b, a, s));
}

// The keep-out is a 20 x 20 mm square around the pad at (50, -50) mm. Once it is marked as a
// cutout, the pad has no plane left to reach the anchor.
TEST(PlaneRaster, KeepOutCutsThePlane) {
  Board b = planeBoard();
  LayoutObject& a = anchor(b);
  LayoutObject& p = addPad(b, 500000, -500000, 8000, 18000);
  p.clearance = 0;
  EXPECT_TRUE(joined(b, a, p));
  LayoutObject& k = test::addZone(b, {{400000, -400000}, {600000, -400000}, {600000, -600000}, {400000, -600000}}, 0);
  k.cutout = 1;
  EXPECT_FALSE(joined(b, a, p));
}

// The track runs from 10 to 30 mm at 10 mm down and is 0.3 mm wide. With zero clearance it touches
// the plane; with 0.4 mm clearance it is enclosed by its own gap.
TEST(PlaneRaster, TrackThroughThePlaneJoinsBothEnds) {
  Board b = planeBoard();
  LayoutObject& a = anchor(b);
  LayoutObject& t = addTrack(b, {{100000, -100000}, {300000, -100000}}, 3000);
  t.clearance = 0;
  EXPECT_TRUE(joined(b, a, t));
  t.clearance = 4000;
  EXPECT_FALSE(joined(b, a, t));
}

// The board spans positive x and negative y, so a pad at (-5, +5) mm lies outside it and is not
// joined.
TEST(PlaneRaster, ObjectOffTheBoardIsNeverJoined) {
  Board b = planeBoard();
  LayoutObject& a = anchor(b);
  LayoutObject& p = addPad(b, -50000, 50000, 8000, 18000);
  p.clearance = 0;
  EXPECT_FALSE(joined(b, a, p));
}

TEST(PlaneRaster, ReachedRegionsStayMarkedWithinOneFlood) {
  Board b = planeBoard();
  LayoutObject& a = anchor(b);
  LayoutObject& p = addPad(b, 200000, -200000, 8000, 18000);
  p.clearance = 0;
  LayoutObject& q = addPad(b, 400000, -200000, 8000, 18000);
  q.clearance = 0;
  // One raster is used for both queries, so the regions the first flood marked are still marked
  // for the second.
  std::optional<PlaneRaster> r = planeRaster(b, Layer::C1);
  ASSERT_TRUE(r);
  EXPECT_TRUE(planeConnected(*r, a, p));
  // q's region was reached by the first test already.
  EXPECT_TRUE(planeConnected(*r, p, q));
}

// The progress object asks to cancel at every check. planeRaster then gives no raster at all, even
// with 5000 pads to process.
TEST(PlaneRaster, CancelStopsTheComputation) {
  struct Cancel : PlaneProgress {
    void progress(size_t, size_t) override {}
    bool cancelled() override { return true; }
  } cancel;
  Board b = planeBoard();
  for (int i = 0; i < 5000; ++i) addPad(b, 10000 + i * 100, -300000, 2000, 6000);
  EXPECT_FALSE(planeRaster(b, Layer::C1, &cancel).has_value());
}

// Each of the four objects changes: the track and silk pad lose their mask flag, and the inner and
// C2 pads gain it. The returned count is 4.
TEST(SolderMaskReset, PadsOnCopperGetOpeningsEverythingElseNone) {
  Board b = emptyBoard();
  LayoutObject& t = addTrack(b, {{0, 0}, {1000, 0}}, 1000);
  t.solderMask = 1;
  LayoutObject& inner = addPad(b, 1000, -1000, 3000, 8000, Layer::I1);
  inner.solderMask = 0;
  LayoutObject& silk = addPad(b, 1000, -1000, 3000, 8000, Layer::S1);
  silk.solderMask = 1;
  b.objects.append(LayoutObject::makeSmd({0, 0}, 1000, Layer::C2, 1000)).solderMask = 0;
  EXPECT_EQ(resetSolderMask(b.objects), 4u);
  EXPECT_EQ(b.objects[0].solderMask, 0);
  EXPECT_EQ(b.objects[1].solderMask, 1);
  EXPECT_EQ(b.objects[2].solderMask, 0);
  EXPECT_EQ(b.objects[3].solderMask, 1);
}

}  // namespace
}  // namespace tracora
