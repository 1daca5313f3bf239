// SPDX-License-Identifier: GPL-3.0-or-later
// Copper of the plane's net, case by case, on a small board: a plane on
// "GND" over C2, a GND pad and a pad of another net, and one more piece of
// copper per case. Copper joined only to GND pads runs into the plane; other
// copper keeps its clearance, which GEOS checks from the objects' own fields
// against the plane raster; the check finds nothing but real shorts.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "GeosOracle.h"
#include "PlaneNetBoard.h"
#include "checks/DesignRuleCheck.h"
#include "checks/PlaneNetCopper.h"
#include "checks/PlaneRaster.h"

namespace tracora {
namespace {

constexpr float kMm = 10000;

LayoutObject pad(float x, float y, const char* net) { return test::planeNetPad(x, y, net); }

LayoutObject track(float x0, float y0, float x1, float y1) {
  LayoutObject t = LayoutObject::makeTrack(4000, Layer::C2);
  t.points = {{x0 * kMm, -y0 * kMm}, {x1 * kMm, -y1 * kMm}};
  t.clearance = 4000;
  return t;
}

LayoutObject via(float x, float y) {
  LayoutObject v = LayoutObject::makePad({x * kMm, -y * kMm}, Layer::C1, 1, 2000, 5000);
  v.via = 1;
  v.clearance = 4000;
  return v;
}

Board baseBoard() { return test::planeNetBoard(); }

// Pixels of the raster's copper in the band of the object's clearance, the
// band built by GEOS from the object's fields, less every other object's
// copper; with the pixels probed.
std::pair<size_t, size_t> planeInClearance(const Board& b, const PlaneRaster& raster, size_t index) {
  test::Geos geos;
  const LayoutObject& o = b.objects[index];
  const double px = raster.boardPointOf(1, 0).x - raster.boardPointOf(0, 0).x;
  const double margin = 2 * px, chords = 300;  // the cut's round ends are polygons
  const test::Geos::Geometry own = geos.copper(o);
  const test::Geos::Geometry outer = geos.buffer(own.get(), o.clearance - margin - chords, GEOSBUF_CAP_ROUND);
  const test::Geos::Geometry inner = geos.buffer(own.get(), margin, GEOSBUF_CAP_ROUND);
  test::Geos::Geometry band = geos.own(GEOSDifference_r(geos.h(), outer.get(), inner.get()));
  for (size_t i = 0; i < b.objects.size(); ++i) {
    if (i == index) continue;
    const test::Geos::Geometry c = geos.copper(b.objects[i]);
    // Its clearance and the spokes reaching 0.05 mm past it.
    const double reach = b.objects[i].clearance + 500 + margin + chords;
    const test::Geos::Geometry grown = geos.buffer(c.get(), reach, GEOSBUF_CAP_ROUND);
    band = geos.own(GEOSDifference_r(geos.h(), band.get(), grown.get()));
  }
  const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos.h(), band.get());
  const auto box = geos.box(band.get());
  size_t copper = 0, probed = 0;
  const long x0 = long(std::floor(raster.toPixelX(box[0]))), x1 = long(std::ceil(raster.toPixelX(box[2])));
  const long y0 = long(std::floor(raster.toPixelY(box[3]))), y1 = long(std::ceil(raster.toPixelY(box[1])));
  for (long y = y0; y <= y1; y += 2)
    for (long x = x0; x <= x1; x += 2) {
      if (!raster.contains({x, y})) continue;
      const PointD p = raster.boardPointOf(double(x), double(y));
      const test::Geos::Geometry point = geos.point({p.x, p.y});
      if (!GEOSPreparedContains_r(geos.h(), prepared, point.get())) continue;
      ++probed;
      copper += raster.isCopper({x, y}) ? 1 : 0;
    }
  GEOSPreparedGeom_destroy_r(geos.h(), prepared);
  return {copper, probed};
}

std::vector<DrcKind> findings(const Board& b) {
  std::vector<DrcKind> kinds;
  DrcSettings s;
  s.boardEdge = false;  // no outline: the plane runs to the board's edge
  for (const DrcEntry& e : runDrc(b, s, wholeBoardArea(b)).entries) kinds.push_back(e.kind);
  return kinds;
}

TEST(PlaneNetCopper, CopperOfTheNetRunsIntoThePlaneAndOtherCopperKeepsItsClearance) {
  struct Case {
    const char* what;
    std::function<void(Board&)> change;
    size_t probed;  // the object looked at
    bool merges;
    std::vector<DrcKind> found;
  };
  const std::vector<Case> cases{
      {"a track from the GND pad into the plane", [](Board& b) { b.objects.append(track(5, 5, 5, 12)); }, 2, true, {}},
      {"a GND track whose clearance is below the copper distance",
       [](Board& b) {
         b.objects.append(track(5, 5, 5, 12));
         b.objects.back().clearance = 1000;
       },
       2, true, {}},
      {"a track from the SIG pad", [](Board& b) { b.objects.append(track(15, 15, 15, 8)); }, 2, false, {}},
      {"a track joining the GND and the SIG pad (a short)",
       [](Board& b) {
         b.objects.append(track(5, 5, 15, 5));
         b.objects.append(track(15, 5, 15, 15));
       },
       2, false, {DrcKind::Short}},
      {"a free via at the end of a GND track",
       [](Board& b) {
         b.objects.append(track(5, 5, 5, 12));
         b.objects.append(via(5, 12));
       },
       3, true, {}},
      {"a track reaching a GND pad through another track",
       [](Board& b) {
         b.objects.append(track(12, 10, 12, 16));
         b.objects.append(track(5, 5, 12, 10));
       },
       2, true, {}},
      {"a plane without a net clears every track",
       [](Board& b) {
         b.header.planeNet = {};
         b.objects[0].thermal = 1;
         b.objects.append(track(5, 5, 5, 12));
       },
       2, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b = baseBoard();
    c.change(b);
    const PlaneNetCopper net = PlaneNetCopper::of(b);
    EXPECT_EQ(net.merges(b.objects[c.probed], Layer::C2), c.merges);
    EXPECT_FALSE(net.merges(b.objects[c.probed], Layer::C1));  // no plane there
    EXPECT_FALSE(net.merges(b.objects[0], Layer::C2));         // pads keep their spokes

    const std::optional<PlaneRaster> raster = planeRaster(b, Layer::C2);
    ASSERT_TRUE(raster);
    const auto [copper, probed] = planeInClearance(b, *raster, c.probed);
    EXPECT_GT(probed, 100u);
    if (c.merges)
      EXPECT_GT(copper, probed / 2) << "the plane is cleared around copper of its net";
    else
      EXPECT_EQ(copper, 0u) << "plane copper within the clearance of other copper";

    EXPECT_EQ(findings(b), c.found);
  }
}

}  // namespace
}  // namespace tracora
