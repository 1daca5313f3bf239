// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "GeometryTestHelpers.h"
#include "checks/HatchLines.h"
#include "checks/HitTest.h"
#include "checks/ObjectBounds.h"
#include "checks/ThermalSpokes.h"
#include "model/GeometryBounds.h"
#include "model/GeometryPick.h"
#include "model/GeometryTransform.h"

using namespace tracora;
using namespace tracora::test;

namespace {

// NaN and infinity are fed in as coordinates and sizes, alongside extreme finite floats.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Damaged records as a file could deliver them: every query must finish,
// without crashing and without building absurdly large outlines.
std::vector<LayoutObject> damagedObjects() {
  std::vector<LayoutObject> out;
  // Each value serves at once as position, size, radius and height: zero, negative, tiny, near the
  // float limit, NaN, both infinities and a large finite value.
  const float values[] = {0, -1, 1e-30f, 3e38f, -3e38f, kNan, kInf, -kInf, 1e7f};
  for (float v : values) {
    // Forms 0, 12 and 255 lie outside the range 1..9 used by the shape tests; clearance grows to
    // 255 million and spokePercent turns negative.
    for (int form : {0, 1, 4, 7, 3, 12, 255}) {
      LayoutObject pad = LayoutObject::makePad({v, 0}, Layer::C1, 1, v, v);
      pad.form = std::uint8_t(form);
      pad.thermal = 1;
      pad.clearance = form * 1000000;
      pad.spokePercent = -form;
      out.push_back(pad);
    }
    LayoutObject smd = LayoutObject::makeSmd({0, 0}, v, Layer::C1, v);
    smd.thermal = 1;
    out.push_back(smd);
    // The SMD's point list is cut to two entries.
    smd.points.resize(2);
    out.push_back(smd);
    // fmod keeps a finite width below 1e9 in magnitude so it fits in int32; non-finite values give
    // a negative width of -5 instead.
    out.push_back(track({{v, v}, {0, v}}, std::int32_t(std::isfinite(v) ? std::fmod(v, 1e9f) : -5)));
    // Tracks with no points and with one point at the largest int32 width.
    out.push_back(track({}, 100));
    out.push_back(track({{v, 0}}, INT32_MAX));
    out.push_back(zone({{v, 0}, {0, v}, {v, v}}, INT32_MIN));
    out.push_back(zone({}, 0));
    LayoutObject c = arc(0, 0, v, -v);
    c.spokes = INT32_MIN;
    c.width = INT32_MAX;
    out.push_back(c);
    LayoutObject text = LayoutObject::makeText({v, v}, "X", false, false, Layer::S1, 1, 1, v, INT32_MAX);
    text.strokes.push_back(track({{v, 0}, {0, v}}, -100, Layer::S1));
    text.strokes.push_back(track({}, 100, Layer::S1));
    out.push_back(text);
  }
  return out;
}

}  // namespace

TEST(HostileInput, EveryQueryFinishesOnDamagedObjects) {
  GeometryContext ctx = planeOn(Layer::C1);
  ctx.zoom = 0;  // also a zoom that would divide by zero
  size_t points = 0;
  for (LayoutObject o : damagedObjects()) {
    // Growth amounts of zero, half of INT32_MAX and a negative value.
    for (std::int32_t grow : {0, INT32_MAX / 2, -1000}) {
      const FixedPolygon p = outlinePolygon(o, 1.0, ctx, grow);
      points += p.pointCount();
      // An outline that never reaches 200000 points shows that huge sizes do not turn into huge
      // vertex counts.
      EXPECT_LT(p.pointCount(), 200000u);
      clearanceBounds(o, ctx, grow);
      bounds(o, ctx, grow);
    }
    hitTest(o, {0, 0}, false, ctx);
    hitTest(o, {0, 0}, true, ctx);
    nodeHit(o, {0, 0}, ctx.zoom);
    grabPoint(o, {0, 0});
    referencePoint(o);
    centre(o, ctx);
    if (o.isPadLike())
      for (int k = 1; k <= 8; ++k) spokeQuad(o, k, 0);
    if (o.type == Kind::Zone) hatchLines(o, 1);
    // Angles and offsets far beyond the float range.
    rotate(o, {0, 0}, 1e300);
    translate(o, 1e300, -1e300);
    smdResize(o, -1, 5);
  }
  // At least one outline has points, so the loop really built geometry.
  EXPECT_GT(points, 0u);
}
