// SPDX-License-Identifier: GPL-3.0-or-later
// The joined plane of the bundled example (plane on GND over C2) against
// GEOS: around every pad and via of another net or of none, the band of its
// clearance, built by GEOS from the pad's own fields, holds no plane; around
// every pad and via of GND the same band holds plane copper (its spokes).
// The plane is the raster the check and the connectivity use.

#include <gtest/gtest.h>

#include <cmath>

#include "GeosOracle.h"
#include "checks/PlaneRaster.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

TEST(PlaneNetGeos, OtherNetsKeepTheirClearanceAndGroundPadsAreJoined) {
  const ReadResult r = readProjectFile(QStringLiteral(TRACORA_EXAMPLE_FILE));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const Board& b = *r.project->boards.front();
  ASSERT_EQ(b.header.planeNetOf(Layer::C2), "GND");
  const std::optional<PlaneRaster> raster = planeRaster(b, Layer::C2);
  ASSERT_TRUE(raster);
  const double px = raster->boardPointOf(1, 0).x - raster->boardPointOf(0, 0).x;  // units per pixel
  const double margin = 2 * px;
  // A round cut is a polygon of round(size1 / 2500) + 12 corners: its chords
  // lie up to 0.03 mm inside the true circle of a 1.2 mm cut.
  const double chords = 300;

  test::Geos geos;
  auto onPlane = [&](const LayoutObject& o) { return o.layer == Layer::C2 || o.isVia(); };
  std::vector<const LayoutObject*> objects;
  for (const LayoutObject& o : b.objects)
    if (onPlane(o) && !(o.type == Kind::Text && o.isHiddenComponentText())) objects.push_back(&o);

  size_t ground = 0, others = 0;
  for (const LayoutObject* pad : objects) {
    if (pad->type != Kind::Pad && pad->type != Kind::Smd) continue;
    if (pad->clearance <= 2 * margin) continue;
    const test::Geos::Geometry own = geos.copper(*pad);
    if (GEOSisEmpty_r(geos.h(), own.get())) continue;
    // The clearance band, less every other object's copper (tracks that
    // join the pad run through it).
    const test::Geos::Geometry outer = geos.buffer(own.get(), pad->clearance - margin - chords, GEOSBUF_CAP_ROUND);
    const test::Geos::Geometry inner = geos.buffer(own.get(), margin, GEOSBUF_CAP_ROUND);
    test::Geos::Geometry band = geos.own(GEOSDifference_r(geos.h(), outer.get(), inner.get()));
    for (const LayoutObject* o : objects) {
      if (o == pad) continue;
      const test::Geos::Geometry c = geos.copper(*o);
      if (GEOSisEmpty_r(geos.h(), c.get()) || !geos.intersects(c.get(), outer.get())) continue;
      const test::Geos::Geometry grown = geos.buffer(c.get(), margin, GEOSBUF_CAP_ROUND);
      band = geos.own(GEOSDifference_r(geos.h(), band.get(), grown.get()));
    }
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos.h(), band.get());
    const auto box = geos.box(band.get());
    size_t copper = 0, probed = 0;
    const long x0 = long(std::floor(raster->toPixelX(box[0]))), x1 = long(std::ceil(raster->toPixelX(box[2])));
    const long y0 = long(std::floor(raster->toPixelY(box[3]))), y1 = long(std::ceil(raster->toPixelY(box[1])));
    for (long y = y0; y <= y1; ++y)
      for (long x = x0; x <= x1; ++x) {
        if (!raster->contains({x, y})) continue;
        const PointD p = raster->boardPointOf(double(x), double(y));
        const test::Geos::Geometry point = geos.point({p.x, p.y});
        if (!GEOSPreparedContains_r(geos.h(), prepared, point.get())) continue;
        ++probed;
        copper += raster->isCopper({x, y}) ? 1 : 0;
      }
    GEOSPreparedGeom_destroy_r(geos.h(), prepared);
    const std::string name = pad->name + " at " + std::to_string(pad->x / 1e4) + ", " + std::to_string(pad->y / 1e4);
    if (pad->net == "GND") {
      ++ground;
      EXPECT_GT(copper, 0u) << "GND " << name << " is not joined (" << probed << " pixels probed)";
    } else {
      ++others;
      EXPECT_EQ(copper, 0u) << name << " [" << pad->net << "]: plane within its clearance";
    }
    EXPECT_GT(probed, 0u) << name;
  }
  EXPECT_GE(ground, 9u);
  EXPECT_GE(others, 4u);
}

}  // namespace
}  // namespace tracora
