// SPDX-License-Identifier: GPL-3.0-or-later
// The copper-distance check against GEOS: on random boards of every kind
// GEOS builds each object's copper from the object's data and measures
// every pair of unconnected objects; the check must report each pair closer
// than the rule and none farther than the rule plus 1 µm.

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <set>

#include "RandomBoard.h"
#include "GeosOracle.h"
#include "checks/DesignRuleCheck.h"
#include "checks/LayeredOutlines.h"

namespace tracora {
namespace {

using test::Geos;

DrcSettings copperOnly(std::int32_t d) {
  DrcSettings s;
  s.holes = s.drillMin = s.drillMax = s.trackMin = s.ringMin = s.silkMin = false;
  s.silkOnPad = s.holeOnSmd = s.padWithoutMask = s.maskOnNonPad = false;
  s.copperDistance = d;
  return s;
}

struct UnionFind {
  std::vector<size_t> parent;
  explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  size_t find(size_t a) { return parent[a] == a ? a : parent[a] = find(parent[a]); }
  void join(size_t a, size_t b) { parent[find(a)] = find(b); }
};

bool candidate(const LayoutObject& o) {
  return isCopperLayer(o.layer) && !o.cutout && !o.isMaskOnlyZone() && !o.isBareHole();
}

// GEOS builds circles from chords a little inside them: a pair it finds
// this much below the rule is closer than the rule.
constexpr double kGeosSlack = 2;
constexpr double kMicrometre = 10;

struct Case {
  std::uint32_t seed;
  std::int32_t distance;
};

class DrcAgainstGeos : public ::testing::TestWithParam<Case> {};

TEST_P(DrcAgainstGeos, ReportsEveryCloseUnconnectedPairAndNoFarOne) {
  const auto [seed, d] = GetParam();
  std::vector<double> turns;
  const Board board = test::randomBoardOfEveryKind(seed, 260, turns);
  const ObjectList& list = board.objects;
  const DrcResult result = runDrc(board, copperOnly(d), wholeBoardArea(board));
  std::set<std::pair<size_t, size_t>> reported;
  for (auto [a, b] : result.distancePairs) reported.insert({std::min(a, b), std::max(a, b)});
  EXPECT_EQ(reported.size(), result.distancePairs.size()) << "a pair reported twice";

  Geos geos;
  std::vector<Geos::Geometry> copper;
  std::vector<std::array<double, 4>> boxes;
  for (size_t i = 0; i < list.size(); ++i) {
    copper.push_back(geos.copper(list[i], turns[i]));
    boxes.push_back(geos.box(copper.back().get()));
  }

  // Nets by brute force: objects whose copper meets on a shared layer.
  UnionFind nets(list.size());
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (candidate(list[i]) && candidate(list[j]) && shareCopperLayer(list[i], list[j]) &&
          Geos::boxGap(boxes[i], boxes[j]) == 0 && geos.intersects(copper[i].get(), copper[j].get()))
        nets.join(i, j);

  int close = 0, far = 0;
  std::set<int> kindsClose;
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) {
      const LayoutObject& a = list[i];
      const LayoutObject& b = list[j];
      if (!candidate(a) || !candidate(b) || !shareCopperLayer(a, b) || nets.find(i) == nets.find(j)) continue;
      const bool found = reported.count({i, j}) > 0;
      // Boxes farther apart than the band hold copper farther apart.
      const double gap = Geos::boxGap(boxes[i], boxes[j]);
      const double dist = gap > d + kMicrometre ? gap : geos.distance(copper[i].get(), copper[j].get());
      if (dist < d - kGeosSlack) {
        ++close;
        kindsClose.insert(a.type);
        kindsClose.insert(b.type);
        EXPECT_TRUE(found) << "objects " << i << " (kind " << int(a.type) << ") and " << j << " (kind "
                           << int(b.type) << ") are " << dist << " units apart, rule " << d << "; layers "
                           << int(a.layer) << " " << int(b.layer) << " vias " << int(a.via) << int(b.via) << " forms "
                           << int(a.form) << " " << int(b.form) << " turns " << turns[i] << " " << turns[j];
      } else if (dist > d + kMicrometre) {
        ++far;
        EXPECT_FALSE(found) << "objects " << i << " (kind " << int(a.type) << ") and " << j << " (kind "
                            << int(b.type) << ") are " << dist << " units apart, rule " << d;
      }
    }
  // Reported pairs that GEOS joins touch (the check's own nets see the
  // copper through its outlines): nothing more to compare there.
  EXPECT_GT(close, 5) << "the board should hold close pairs";
  EXPECT_GT(far, 1000);
  EXPECT_GE(kindsClose.size(), 5u) << "close pairs of most kinds";
}

// The plane of C1 and I1 as GEOS builds it from its definition: the board
// rectangle less every clearance area (each object's copper buffered by its
// clearance). Every object nearer to it than the rule (an object without
// clearance: where it does not touch it) must be reported, none farther
// than the rule plus 1 µm.
TEST_P(DrcAgainstGeos, ReportsCopperTooCloseToThePlane) {
  const auto [seed, d] = GetParam();
  std::vector<double> turns;
  Board board = test::randomBoardOfEveryKind(seed, 260, turns);
  const int planes[] = {Layer::C1, Layer::I1};
  for (int layer : planes) board.header.groundPlane[layer - 1] = 1;
  // Some clearances below the rule.
  for (size_t i = 0; i < board.objects.size(); i += 7) board.objects[i].clearance = d / 2;
  const ObjectList& list = board.objects;
  const DrcResult result = runDrc(board, copperOnly(d), wholeBoardArea(board));
  std::set<std::pair<size_t, int>> reported;
  for (const DrcEntry& e : result.entries)
    if (e.message == TextId::DrcDistanceToPlane) reported.insert({size_t(list.indexOf(e.objects.front())), e.layer});

  Geos geos;
  int close = 0, far = 0;
  for (int layer : planes) {
    auto onLayer = [&](const LayoutObject& o) {
      return o.layer == layer || (o.type == Kind::Pad && o.via && isCopperLayer(o.layer));
    };
    std::vector<GEOSGeometry*> cuts;
    for (size_t i = 0; i < list.size(); ++i)
      if (onLayer(list[i]) && list[i].clearance > 0)
        cuts.push_back(geos.buffer(geos.copper(list[i], turns[i]).get(), list[i].clearance, GEOSBUF_CAP_ROUND).release());
    const Geos::Geometry cleared = geos.unite(cuts);
    const double w = board.header.width, h = board.header.height;
    const Geos::Geometry rect = geos.area({{0, 0}, {w, 0}, {w, -h}, {0, -h}}, 0);
    const Geos::Geometry plane = geos.own(GEOSDifference_r(geos.h(), rect.get(), cleared.get()));
    for (size_t i = 0; i < list.size(); ++i) {
      const LayoutObject& o = list[i];
      if (!onLayer(o) || o.clearance >= d) continue;
      const Geos::Geometry copper = geos.copper(o, turns[i]);
      if (GEOSisEmpty_r(geos.h(), copper.get())) continue;
      // Facet distances: copper lying wholly in the plane touches it.
      const double dist = geos.intersects(copper.get(), plane.get()) ? 0 : geos.distance(copper.get(), plane.get());
      const bool found = reported.count({i, layer}) > 0;
      const bool touches = o.clearance == 0 && dist < kGeosSlack;  // joined to the plane
      if (!touches && dist < d - kGeosSlack) {
        ++close;
        EXPECT_TRUE(found) << "object " << i << " (kind " << int(o.type) << ", clearance " << o.clearance << ") is "
                           << dist << " units from the plane of layer " << layer << ", rule " << d;
      } else if (touches || dist > d + kMicrometre) {
        ++far;
        EXPECT_FALSE(found) << "object " << i << " (kind " << int(o.type) << ", clearance " << o.clearance << ") is "
                            << dist << " units from the plane of layer " << layer << ", rule " << d;
      }
    }
  }
  EXPECT_GT(close, 0) << "the board should hold copper close to the plane";
  EXPECT_GT(far, 10);
}

INSTANTIATE_TEST_SUITE_P(RandomBoards, DrcAgainstGeos,
                         ::testing::Values(Case{1, 1000}, Case{2, 1500}, Case{3, 2500}, Case{4, 3500}, Case{5, 5000},
                                           Case{6, 1500}));

}  // namespace
}  // namespace tracora
