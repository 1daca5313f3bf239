// SPDX-License-Identifier: GPL-3.0-or-later
// The isolation outlines against an independent geometry library: GEOS
// buffers every copper object of a side by the cutter radius (its own
// buffer, round joins and caps, 512 segments a quarter circle) and unions
// them; our outlines must run along that union's boundary within 1 µm, keep
// clear of copper by the cutter radius less 1 µm, and enclose all copper.

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "BoardFixture.h"
#include "checks/GeosOracle.h"
#include "cam/MillingJobs.h"
#include "cam/MillingOutlines.h"
#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

constexpr double kMicrometre = 10;  // units
constexpr int kQuadSegs = 512;

class Geos {
 public:
  Geos() : oracle(256, 0.1), h_(oracle.h()) {}
  GEOSContextHandle_t h() const { return h_; }
  test::Geos oracle;

  using Ptr = std::unique_ptr<GEOSGeometry, std::function<void(GEOSGeometry*)>>;
  Ptr own(GEOSGeometry* g) const {
    return Ptr(g, [h = h_](GEOSGeometry* p) {
      if (p) GEOSGeom_destroy_r(h, p);
    });
  }

  GEOSCoordSequence* seq(const std::vector<PointD>& pts, bool close) const {
    const unsigned n = unsigned(pts.size() + (close ? 1 : 0));
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(h_, n, 2);
    for (unsigned i = 0; i < n; ++i) {
      const PointD& p = pts[i % pts.size()];
      GEOSCoordSeq_setXY_r(h_, s, i, p.x, p.y);
    }
    return s;
  }
  GEOSGeometry* point(PointD p) const { return GEOSGeom_createPointFromXY_r(h_, p.x, p.y); }
  GEOSGeometry* line(const std::vector<PointD>& pts, bool close = false) const {
    return GEOSGeom_createLineString_r(h_, seq(pts, close));
  }
  GEOSGeometry* polygon(const std::vector<PointD>& pts) const {
    return GEOSGeom_createPolygon_r(h_, GEOSGeom_createLinearRing_r(h_, seq(pts, true)), nullptr, 0);
  }
  GEOSGeometry* buffer(GEOSGeometry* g, double d, int cap = GEOSBUF_CAP_ROUND) const {
    GEOSGeometry* b = GEOSBufferWithStyle_r(h_, g, d, kQuadSegs, cap, GEOSBUF_JOIN_ROUND, 5.0);
    GEOSGeom_destroy_r(h_, g);
    return b;
  }
  // A valid polygon from a possibly self-touching ring.
  GEOSGeometry* validPolygon(const std::vector<PointD>& pts) const {
    GEOSGeometry* p = polygon(pts);
    GEOSGeometry* v = GEOSMakeValid_r(h_, p);
    GEOSGeom_destroy_r(h_, p);
    return v;
  }
  Ptr collection(std::vector<GEOSGeometry*>& parts) const {
    return own(GEOSGeom_createCollection_r(h_, GEOS_GEOMETRYCOLLECTION, parts.data(), unsigned(parts.size())));
  }

 private:
  GEOSContextHandle_t h_;
};

// The clockwise turn in degrees of a pad or SMD pad read from its first
// edge (a board from a file carries no other record of it).
double turnOf(const LayoutObject& o) {
  if (!o.isPadLike() || o.points.size() < 3) return 0;
  const bool octagon = o.type == Kind::Pad && (o.form == 2 || o.form == 5 || o.form == 8);
  const PointF p = o.points[octagon ? 1 : 0], q = o.points[octagon ? 2 : 1];
  double degrees = std::atan2(double(q.y) - p.y, double(q.x) - p.x) * 180 / std::numbers::pi;
  if (o.type == Kind::Pad && o.form == 7) degrees += 90;
  return -degrees;
}

// Each object's copper as GEOS builds it from the object's own data (see
// GeosOracle.h), grown by d (d = 0: the copper itself).
void copperOf(const Geos& g, const LayoutObject& o, double d, std::vector<GEOSGeometry*>& out) {
  GEOSGeometry* copper = g.oracle.copper(o, turnOf(o)).release();
  if (d != 0) copper = g.buffer(copper, d);
  if (copper && !GEOSisEmpty_r(g.h(), copper))
    out.push_back(copper);
  else if (copper)
    GEOSGeom_destroy_r(g.h(), copper);
}

Geos::Ptr unionOf(const Geos& g, std::span<const LayoutObject* const> objects, double d) {
  std::vector<GEOSGeometry*> parts;
  for (const LayoutObject* o : objects) copperOf(g, *o, d, parts);
  Geos::Ptr all = g.collection(parts);
  return g.own(GEOSUnaryUnion_r(g.h(), all.get()));
}

Geos::Ptr linesOf(const Geos& g, const MillingOutlineResult& r, int pass) {
  std::vector<GEOSGeometry*> lines;
  for (size_t i = 0; i < r.outlines.size(); ++i) {
    if (r.passOf[i] != pass) continue;
    std::vector<PointD> p;
    for (IntPoint q : r.outlines[i]) p.push_back({double(q.x), double(q.y)});
    lines.push_back(g.line(p, true));
  }
  return g.own(GEOSGeom_createCollection_r(g.h(), GEOS_MULTILINESTRING, lines.data(), unsigned(lines.size())));
}

// The union's rings, without specks too small for any cutter.
Geos::Ptr boundaryOf(const Geos& g, const GEOSGeometry* area) {
  std::vector<GEOSGeometry*> rings;
  auto ring = [&](const GEOSGeometry* r, bool hole) {
    GEOSGeometry* p = GEOSGeom_createPolygon_r(g.h(), GEOSGeom_clone_r(g.h(), r), nullptr, 0);
    double a = 0;
    GEOSArea_r(g.h(), p, &a);
    GEOSGeom_destroy_r(g.h(), p);
    if (!hole || a >= 100.0 * 100.0)
      rings.push_back(GEOSGeom_createLineString_r(g.h(), GEOSCoordSeq_clone_r(g.h(), GEOSGeom_getCoordSeq_r(g.h(), r))));
  };
  for (int i = 0, n = GEOSGetNumGeometries_r(g.h(), area); i < n; ++i) {
    const GEOSGeometry* poly = GEOSGetGeometryN_r(g.h(), area, i);
    ring(GEOSGetExteriorRing_r(g.h(), poly), false);
    for (int k = 0, m = GEOSGetNumInteriorRings_r(g.h(), poly); k < m; ++k) ring(GEOSGetInteriorRingN_r(g.h(), poly, k), true);
  }
  return g.own(GEOSGeom_createCollection_r(g.h(), GEOS_MULTILINESTRING, rings.data(), unsigned(rings.size())));
}

// a lies within tol of b everywhere: a is covered by b grown by tol.
bool within(const Geos& g, const GEOSGeometry* a, const GEOSGeometry* b, double tol) {
  Geos::Ptr grown = g.own(GEOSBufferWithStyle_r(g.h(), b, tol, 8, GEOSBUF_CAP_ROUND, GEOSBUF_JOIN_ROUND, 5));
  const GEOSPreparedGeometry* prepared = GEOSPrepare_r(g.h(), grown.get());
  const bool ok = GEOSPreparedCovers_r(g.h(), prepared, a) == 1;
  GEOSPreparedGeom_destroy_r(g.h(), prepared);
  return ok;
}

struct Case {
  const char* name;
  std::int32_t width;
  int passes;
  int overlap;
  // Every point of every outline within 1 µm of the union's boundary. Where
  // two grown shapes cross at a shallow angle, an error of the chords is
  // magnified along the free wedge between them, so the oracle's chords stay
  // within 0.05 µm of its arcs.
  bool strict = true;
};

// The area inside an odd number of the pass's outlines.
Geos::Ptr areaOf(const Geos& g, const MillingOutlineResult& r, int pass) {
  std::vector<Geos::Ptr> rings;
  std::vector<const GEOSPreparedGeometry*> prepared;
  std::vector<GEOSGeometry*> lines;
  for (size_t i = 0; i < r.outlines.size(); ++i) {
    if (r.passOf[i] != pass) continue;
    std::vector<PointD> p;
    for (IntPoint q : r.outlines[i]) p.push_back({double(q.x), double(q.y)});
    rings.push_back(g.own(g.polygon(p)));
    prepared.push_back(GEOSPrepare_r(g.h(), rings.back().get()));
    lines.push_back(g.line(p, true));
  }
  Geos::Ptr all = g.own(GEOSGeom_createCollection_r(g.h(), GEOS_MULTILINESTRING, lines.data(), unsigned(lines.size())));
  Geos::Ptr noded = g.own(GEOSUnaryUnion_r(g.h(), all.get()));
  const GEOSGeometry* input[] = {noded.get()};
  Geos::Ptr faces = g.own(GEOSPolygonize_r(g.h(), input, 1));
  std::vector<GEOSGeometry*> kept;
  for (int i = 0, n = GEOSGetNumGeometries_r(g.h(), faces.get()); i < n; ++i) {
    const GEOSGeometry* face = GEOSGetGeometryN_r(g.h(), faces.get(), i);
    Geos::Ptr inner = g.own(GEOSPointOnSurface_r(g.h(), face));
    int count = 0;
    for (const GEOSPreparedGeometry* ring : prepared) count += GEOSPreparedContains_r(g.h(), ring, inner.get()) == 1;
    if (count % 2) kept.push_back(GEOSGeom_clone_r(g.h(), face));
  }
  for (const GEOSPreparedGeometry* ring : prepared) GEOSPreparedGeom_destroy_r(g.h(), ring);
  Geos::Ptr keptAll = g.collection(kept);
  return g.own(GEOSUnaryUnion_r(g.h(), keptAll.get()));
}

// Runs every check for the objects; returns the number of outlines of pass 0.
size_t checkAgainstGeos(std::span<const LayoutObject* const> objects, const Case& c) {
  Geos g;
  MillingOutlineOptions options;
  options.width = c.width;
  options.passes = c.passes;
  options.overlap = c.overlap;
  const MillingOutlineResult ours = millingOutlines(objects, options);
  EXPECT_FALSE(ours.cancelled);
  Geos::Ptr copper = unionOf(g, objects, 0);
  size_t firstPass = 0;
  for (int pass = 0; pass < c.passes; ++pass) {
    SCOPED_TRACE(testing::Message() << c.name << " pass " << pass);
    // Half the cutter less 0.5 µm, and each further pass the width less the overlap further out.
    const double radius = c.width / 2.0 - 5 + pass * c.width * (100 - c.overlap) / 100.0;
    Geos::Ptr area = unionOf(g, objects, radius);
    Geos::Ptr theirs = boundaryOf(g, area.get());
    Geos::Ptr lines = linesOf(g, ours, pass);
    EXPECT_FALSE(GEOSisEmpty_r(g.h(), lines.get()));
    if (c.strict)
      EXPECT_TRUE(within(g, lines.get(), theirs.get(), kMicrometre)) << "an outline strays from the union's boundary";
    // The areas differ only by slivers: neither reaches more than 1 µm past
    // the other. (Measured by growing each side: GEOS, shrinking a thin
    // ring-shaped difference, can return its filled shell.)
    Geos::Ptr ours2 = areaOf(g, ours, pass);
    auto beyond = [&](const GEOSGeometry* a, const GEOSGeometry* b) {
      Geos::Ptr grown = g.own(GEOSBuffer_r(g.h(), b, kMicrometre, 8));
      Geos::Ptr out = g.own(GEOSDifference_r(g.h(), a, grown.get()));
      double x = 0;
      GEOSArea_r(g.h(), out.get(), &x);
      return x;
    };
    const double coreArea = beyond(ours2.get(), area.get()) + beyond(area.get(), ours2.get());
    EXPECT_LT(coreArea, 1.0) << "the milled area differs from the union by more than a sliver";
    EXPECT_TRUE(within(g, theirs.get(), lines.get(), kMicrometre)) << "part of the union's boundary has no outline";
    double clearance = 0;
    GEOSDistanceIndexed_r(g.h(), lines.get(), copper.get(), &clearance);
    EXPECT_GE(clearance, radius - kMicrometre) << "the path comes too close to copper";
    if (pass == 0) firstPass = size_t(GEOSGetNumGeometries_r(g.h(), lines.get()));
  }
  // Every object's copper lies inside an odd number of first-pass outlines.
  std::vector<const GEOSPreparedGeometry*> rings;
  std::vector<Geos::Ptr> ringPolys;
  for (size_t i = 0; i < ours.outlines.size(); ++i) {
    if (ours.passOf[i] != 0) continue;
    std::vector<PointD> p;
    for (IntPoint q : ours.outlines[i]) p.push_back({double(q.x), double(q.y)});
    ringPolys.push_back(g.own(g.validPolygon(p)));
    rings.push_back(GEOSPrepare_r(g.h(), ringPolys.back().get()));
  }
  for (const LayoutObject* o : objects) {
    std::vector<GEOSGeometry*> parts;
    copperOf(g, *o, 0, parts);
    for (GEOSGeometry* part : parts) {
      Geos::Ptr owned = g.own(part);
      // A point well inside: with width 0 the path runs 0.5 µm inside the edge.
      Geos::Ptr core = g.own(GEOSBuffer_r(g.h(), part, -2 * kMicrometre, 8));
      if (GEOSisEmpty_r(g.h(), core.get())) continue;
      Geos::Ptr inner = g.own(GEOSPointOnSurface_r(g.h(), core.get()));
      int count = 0;
      for (const GEOSPreparedGeometry* r : rings) count += GEOSPreparedContains_r(g.h(), r, inner.get()) == 1;
      EXPECT_EQ(count % 2, 1) << c.name << ": copper of an object of kind " << int(o->type) << " is not enclosed";
    }
  }
  for (const GEOSPreparedGeometry* r : rings) GEOSPreparedGeom_destroy_r(g.h(), r);
  return firstPass;
}

std::vector<const LayoutObject*> pointers(const Board& b, int layer) {
  MillingSettings s;
  return isolationObjects(b, s, layer);
}

// Under a bottom plane on GND the bottom isolation mills round the barrel
// of a top-side through-hole pad of another net (cleared there), not round
// one of GND (the plane joins it), and never round a top-side SMD pad.
TEST(MillingGeos, BottomIsolationFollowsTheBarrelsOfTopPads) {
  Board b("Barrels", BoardHeader::forSize(300000, 200000, true));
  b.header.groundPlane[Layer::C2 - 1] = 1;
  b.header.planeNet[Layer::C2 - 1] = "GND";
  for (const char* net : {"GND", "SIG"}) {
    LayoutObject& p = b.objects.append(LayoutObject::makePad({net[0] == 'G' ? 50000.0f : 150000.0f, -100000}, Layer::C1,
                                                             1, 4000, 9000));
    p.clearance = 4000;
    p.net = net;
  }
  LayoutObject& smd = b.objects.append(LayoutObject::makeSmd({250000, -100000}, 15000, Layer::C1, 15000));
  smd.clearance = 4000;
  smd.net = "SIG";
  const auto bottom = pointers(b, Layer::C2);
  ASSERT_EQ(bottom.size(), 1u);
  EXPECT_EQ(bottom[0]->net, "SIG");
  EXPECT_EQ(bottom[0]->type, Kind::Pad);
  EXPECT_EQ(pointers(b, Layer::C1).size(), 3u);  // no plane on top: all three
}

// On a plane of a net the isolation job leaves out the pads of the net (their
// spokes join them) and the copper of the net (the plane takes it in); a
// pad and a track of another net are cut free.
TEST(MillingGeos, ThePlanesNetIsNotCutFree) {
  Board b;
  b.header = BoardHeader::forSize(500000, 300000, false);
  b.header.groundPlane[Layer::C1 - 1] = 1;
  b.header.planeNet[Layer::C1 - 1] = "GND";
  std::vector<const LayoutObject*> gnd, sig;
  for (const char* net : {"GND", "SIG"}) {
    const float y = std::string(net) == "GND" ? -100000 : -200000;
    LayoutObject& pad = test::addPad(b, 100000, y, 8000, 20000);
    pad.net = net;
    pad.clearance = 4000;
    LayoutObject& track = test::addTrack(b, {{100000, y}, {300000, y}}, 4000);
    track.clearance = 4000;
    (std::string(net) == "GND" ? gnd : sig) = {&pad, &track};
  }
  const std::vector<const LayoutObject*> cut = pointers(b, Layer::C1);
  for (const LayoutObject* o : gnd) EXPECT_EQ(std::count(cut.begin(), cut.end(), o), 0);
  for (const LayoutObject* o : sig) EXPECT_EQ(std::count(cut.begin(), cut.end(), o), 1);
}

TEST(MillingGeos, PassGrowsFollowWidthAndOverlap) {
  EXPECT_EQ(millingPassGrow(2000, 25, 0), 1990);
  EXPECT_EQ(millingPassGrow(2000, 25, 1), 4990);
  EXPECT_EQ(millingPassGrow(2000, 25, 2), 7990);
  EXPECT_EQ(millingPassGrow(0, 25, 0), -10);
}

TEST(MillingGeos, SmallShapesGiveTheExpectedOutlines) {
  struct Shape {
    const char* name;
    std::function<void(Board&)> build;
    size_t outlines;
  };
  const std::vector<Shape> shapes = {
      {"overlapping pads joined by a track",
       [](Board& b) {
         test::addPad(b, 100000, -100000, 8000, 20000);
         test::addPad(b, 115000, -100000, 8000, 20000);
         test::addTrack(b, {{115000, -100000}, {180000, -100000}}, 4000);
         test::addPad(b, 180000, -100000, 8000, 20000, Layer::C1, 2);
       },
       1},
      {"a track between two pads it does not touch",
       [](Board& b) {
         test::addPad(b, 100000, -100000, 8000, 20000);
         test::addPad(b, 200000, -100000, 8000, 20000);
         test::addTrack(b, {{125000, -100000}, {175000, -100000}}, 4000);
       },
       3},
      {"a frame of four tracks",
       [](Board& b) {
         test::addTrack(b, {{100000, -100000}, {200000, -100000}, {200000, -200000}, {100000, -200000}, {100000, -100000}},
                        5000);
       },
       2},
      {"a zone, a ring, an arc and an SMD pad",
       [](Board& b) {
         test::addZone(b, {{100000, -100000}, {200000, -100000}, {200000, -180000}, {100000, -180000}}, 3000);
         b.objects.append(LayoutObject::makeCircle({300000, -150000}, 30000, Layer::C1, 25000));
         LayoutObject arc = LayoutObject::makeCircle({400000, -150000}, 30000, Layer::C1, 26000);
         arc.spokes = 30000, arc.width = 200000;
         b.objects.append(std::move(arc));
         b.objects.append(LayoutObject::makeSmd({500000, -150000}, 15000, Layer::C1, 9000));
       },
       5},
      // The half disc reaches 1.6 mm below its centre with the cutter, the
      // pad's top 1.8 mm: two outlines. As a full disc it would swallow the pad.
      {"a filled arc segment beside a pad",
       [](Board& b) {
         LayoutObject half = LayoutObject::makeCircle({300000, -150000}, 30000, Layer::C1, 0);
         half.option = 1;
         half.spokes = 0;
         half.width = 180000;
         b.objects.append(std::move(half));
         test::addPad(b, 300000, -150000 - 21000, 2000, 6000);
       },
       2},
      // A zone crossing itself (a five-pointed star) is filled by the
      // even-odd rule: its middle is free and gets an outline of its own.
      {"a star-shaped zone",
       [](Board& b) {
         LayoutObject star = LayoutObject::makeZone(1000, Layer::C1);
         for (int k = 0; k < 5; ++k) {
           const double a = (k * 2 % 5) * 2 * std::numbers::pi / 5 + std::numbers::pi / 2;
           star.addPoint({float(300000 + 60000 * std::cos(a)), float(-150000 + 60000 * std::sin(a))});
         }
         b.objects.append(std::move(star));
       },
       2},
  };
  for (const Shape& shape : shapes) {
    Board b = test::emptyBoard();
    shape.build(b);
    const auto objects = pointers(b, Layer::C1);
    EXPECT_EQ(checkAgainstGeos(objects, {shape.name, 2000, 1, 25}), shape.outlines) << shape.name;
  }
}

TEST(MillingGeos, ExampleBoardBothSides) {
  ReadResult read = readProjectFile(QStringLiteral(TRACORA_EXAMPLE_FILE), {});
  ASSERT_TRUE(read.ok()) << read.error.toStdString();
  const Board& b = *read.project->boards.front();
  int compared = 0;
  for (int layer : {int(Layer::C1), int(Layer::C2)}) {
    const auto objects = pointers(b, layer);
    if (objects.empty()) continue;
    checkAgainstGeos(objects, {layer == Layer::C1 ? "example C1" : "example C2", 2000, 2, 25});
    ++compared;
  }
  EXPECT_GT(compared, 0) << "the example has copper on neither side";
}

TEST(MillingGeos, GeneratedBoardWithSeveralPassesAndOverlaps) {
  Board b;
  gen::generateBoard(b, 700, 7, false);
  const auto objects = pointers(b, Layer::C1);
  ASSERT_GT(objects.size(), 150u);
  checkAgainstGeos(objects, {"generated, 3 passes, 25 %", 2000, 3, 25});
  checkAgainstGeos(objects, {"generated, zero width", 0, 1, 25});
  Board small;
  gen::generateBoard(small, 400, 11, true);
  const auto bottom = pointers(small, Layer::C2);
  ASSERT_GT(bottom.size(), 50u);
  checkAgainstGeos(bottom, {"generated C2, 2 passes, 60 %, 0.4 mm", 4000, 2, 60});
}

}  // namespace
}  // namespace tracora
