// SPDX-License-Identifier: GPL-3.0-or-later
// The copper-distance check against GEOS: on random boards of every kind
// GEOS builds each object's copper from the object's data and measures
// every pair of unconnected objects on a common copper layer; the check must
// report each pair closer than the rule, and each pair it reports must be
// closer than the rule plus 1 µm. The board edge and unrouted connections
// are judged the same way.

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <set>
#include <sstream>

#include "RandomBoard.h"
#include "GeosOracle.h"
#include "checks/DesignRuleCheck.h"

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
// The check joins copper through outline polygons whose round parts lie a
// little inside the true copper: contacts shallower than this may be missed
// by it, deeper ones must join.
constexpr double kContactDepth = 200;

// Each object's copper, box and copper layers as GEOS and the object's
// fields give them, and the nets by brute force: objects whose copper
// meets on a layer both are on.
struct GeosCopper {
  Geos geos;
  std::vector<Geos::Geometry> copper;
  std::vector<std::array<double, 4>> boxes;
  std::vector<unsigned> layers;
  UnionFind nets{0};
  // Nets joined only where copper overlaps by kContactDepth or more.
  UnionFind deepNets{0};

  GeosCopper(const Board& board, const std::vector<double>& turns) {
    const ObjectList& list = board.objects;
    for (size_t i = 0; i < list.size(); ++i) {
      copper.push_back(geos.copper(list[i], turns[i]));
      boxes.push_back(geos.box(copper.back().get()));
      layers.push_back(candidate(list[i]) ? Geos::copperLayers(list[i], board.header.innerLayers != 0) : 0u);
    }
    nets = UnionFind(list.size());
    deepNets = UnionFind(list.size());
    std::vector<Geos::Geometry> core(list.size());
    for (size_t i = 0; i < list.size(); ++i)
      for (size_t j = i + 1; j < list.size(); ++j)
        if ((layers[i] & layers[j]) && Geos::boxGap(boxes[i], boxes[j]) == 0 &&
            geos.intersects(copper[i].get(), copper[j].get())) {
          nets.join(i, j);
          for (size_t k : {i, j})
            if (!core[k]) core[k] = geos.buffer(copper[k].get(), -kContactDepth / 2, GEOSBUF_CAP_ROUND);
          if (geos.intersects(core[i].get(), core[j].get())) deepNets.join(i, j);
        }
  }
  double distance(size_t i, size_t j, double within) {
    // Boxes farther apart than `within` hold copper farther apart.
    const double gap = Geos::boxGap(boxes[i], boxes[j]);
    return gap > within ? gap : geos.distance(copper[i].get(), copper[j].get());
  }
};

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

  GeosCopper g(board, turns);
  auto describe = [&](size_t i, size_t j, double dist) {
    const LayoutObject& a = list[i];
    const LayoutObject& b = list[j];
    std::ostringstream s;
    s << "objects " << i << " (kind " << int(a.type) << ") and " << j << " (kind " << int(b.type) << ") are " << dist
      << " units apart, rule " << d << "; layers " << int(a.layer) << " " << int(b.layer) << " vias " << int(a.via)
      << int(b.via) << " forms " << int(a.form) << " " << int(b.form) << " turns " << turns[i] << " " << turns[j];
    return s.str();
  };

  // Every pair GEOS finds too close is reported.
  int close = 0, far = 0;
  std::set<int> kindsClose;
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (!(g.layers[i] & g.layers[j]) || g.nets.find(i) == g.nets.find(j)) continue;
      const double dist = g.distance(i, j, d + kMicrometre);
      if (dist < d - kGeosSlack) {
        ++close;
        kindsClose.insert(list[i].type);
        kindsClose.insert(list[j].type);
        EXPECT_TRUE(reported.count({i, j})) << "not reported: " << describe(i, j, dist);
      } else if (dist > d + kMicrometre) {
        ++far;
      }
    }
  // Every reported pair is too close in GEOS: on a common layer, of two
  // nets, nearer than the rule.
  for (auto [i, j] : reported) {
    const double dist = g.distance(i, j, d + kMicrometre);
    EXPECT_TRUE(g.layers[i] & g.layers[j]) << "reported without a common copper layer: " << describe(i, j, dist);
    EXPECT_NE(g.deepNets.find(i), g.deepNets.find(j)) << "reported within one net: " << describe(i, j, dist);
    EXPECT_LE(dist, d + kMicrometre) << "reported but clear: " << describe(i, j, dist);
  }
  EXPECT_GT(close, 5) << "the board should hold close pairs";
  EXPECT_GT(far, 1000);
  EXPECT_GE(kindsClose.size(), 5u) << "close pairs of most kinds";
  EXPECT_TRUE(kindsClose.count(Kind::Text)) << "close pairs with texts";
}

DrcSettings only(bool DrcSettings::*check) {
  DrcSettings s = copperOnly(0);
  s.copper = false;
  s.unrouted = false;
  s.boardEdge = false;
  s.*check = true;
  return s;
}

// Copper against the board's edge: the board rectangle, or the centre lines
// of what is drawn on layer O (tracks, zone rims, circles and arcs at their
// mean radius), as GEOS lines from the objects' fields. Every object nearer
// than the rule is reported, none farther than the rule plus 1 µm.
TEST_P(DrcAgainstGeos, ReportsCopperTooCloseToTheBoardEdge) {
  const auto [seed, e] = GetParam();
  std::vector<double> turns;
  for (bool outline : {false, true}) {
    Board board = test::randomBoardOfEveryKind(seed, 260, turns);
    if (outline) test::addOutline(board, seed, turns);
    const ObjectList& list = board.objects;
    DrcSettings s = only(&DrcSettings::boardEdge);
    s.boardEdgeDistance = e;
    const DrcResult result = runDrc(board, s, wholeBoardArea(board));
    std::set<size_t> reported;
    for (const DrcEntry& f : result.entries) {
      ASSERT_EQ(f.kind, DrcKind::BoardEdge);
      ASSERT_EQ(f.objects.size(), 1u) << "no plane on this board";
      EXPECT_TRUE(reported.insert(size_t(list.indexOf(f.objects.front()))).second) << "an object reported twice";
    }

    Geos geos;
    std::vector<GEOSGeometry*> lines;
    for (const LayoutObject& o : list) {
      if (o.layer != Layer::O) continue;
      std::vector<Geos::P> line;
      for (PointF p : o.points) line.push_back({p.x, p.y});
      if (o.type == Kind::Zone && !line.empty()) line.push_back(line.front());
      if (o.type == Kind::Circle) {
        double sweep = (o.width - o.spokes) / 1000.0;
        if (sweep == 0) sweep = 360;
        if (sweep < 0) sweep += 360;
        line = geos.arcPoints({o.x, o.y}, (double(o.size1) + o.size2) / 2, o.spokes / 1000.0, sweep);
      }
      if (line.size() >= 2) lines.push_back(geos.lineString(line).release());
    }
    ASSERT_EQ(lines.empty(), !outline);
    const double w = board.header.width, h = board.header.height;
    if (lines.empty()) lines.push_back(geos.lineString({{0, 0}, {w, 0}, {w, -h}, {0, -h}, {0, 0}}).release());
    const Geos::Geometry edge = geos.unite(lines);

    int close = 0, far = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const LayoutObject& o = list[i];
      const bool copper = candidate(o) && !(o.type == Kind::Pad && o.size2 >= o.size1);
      if (!copper) {
        EXPECT_FALSE(reported.count(i)) << "object " << i << " is no copper";
        continue;
      }
      const Geos::Geometry c = geos.copper(o, turns[i]);
      const double dist = geos.intersects(c.get(), edge.get()) ? 0 : geos.distance(c.get(), edge.get());
      const bool found = reported.count(i) > 0;
      if (dist < e - kGeosSlack) {
        ++close;
        EXPECT_TRUE(found) << "object " << i << " (kind " << int(o.type) << ") is " << dist
                           << " units from the edge, rule " << e << (outline ? ", outline on O" : "");
      } else if (dist > e + kMicrometre) {
        ++far;
        EXPECT_FALSE(found) << "object " << i << " (kind " << int(o.type) << ") is " << dist
                            << " units from the edge, rule " << e << (outline ? ", outline on O" : "");
      }
    }
    EXPECT_GT(close, 3) << "the board should hold copper near its edge";
    EXPECT_GT(far, 50);
  }
}

// Connections between random pads: reported unrouted exactly where GEOS
// finds no chain of touching copper between the two pads.
TEST_P(DrcAgainstGeos, ReportsEveryUnroutedConnectionAndNoRoutedOne) {
  const auto [seed, d] = GetParam();
  std::vector<double> turns;
  Board board = test::randomBoardOfEveryKind(seed, 260, turns);
  ObjectList& list = board.objects;
  std::vector<size_t> pads;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].isPadLike()) pads.push_back(i);
  GeosCopper g(board, turns);
  // Each pad to the next one and to one of its own net, where there is one.
  std::set<std::pair<size_t, size_t>> connected;
  for (size_t k = 0; k + 1 < pads.size(); ++k) {
    connected.insert({pads[k], pads[k + 1]});
    for (size_t m = k + 1; m < pads.size(); ++m)
      if (g.nets.find(pads[k]) == g.nets.find(pads[m])) {
        connected.insert({pads[k], pads[m]});
        break;
      }
  }
  for (auto [i, j] : connected) {
    list[i].connections.push_back(list[j].id());
    list[j].connections.push_back(list[i].id());
  }
  const DrcResult result = runDrc(board, only(&DrcSettings::unrouted), wholeBoardArea(board));
  std::set<std::pair<size_t, size_t>> reported;
  for (const DrcEntry& f : result.entries) {
    ASSERT_EQ(f.kind, DrcKind::Unrouted);
    ASSERT_EQ(f.objects.size(), 2u);
    const size_t a = size_t(list.indexOf(f.objects[0])), b = size_t(list.indexOf(f.objects[1]));
    EXPECT_TRUE(reported.insert({std::min(a, b), std::max(a, b)}).second) << "a connection reported twice";
  }
  int open = 0, routed = 0;
  for (auto [i, j] : connected) {
    const bool joined = g.nets.find(i) == g.nets.find(j);
    (joined ? routed : open) += 1;
    EXPECT_EQ(reported.count({i, j}) > 0, !joined)
        << "pads " << i << " and " << j << (joined ? " are joined by copper" : " are not joined") << " in GEOS";
  }
  for (auto pair : reported) EXPECT_TRUE(connected.count(pair)) << "no such connection " << pair.first << " " << pair.second;
  EXPECT_GT(open, 10);
  EXPECT_GT(routed, 5) << "connections routed through copper";
}

// The plane of C1 and I1 as GEOS builds it from its definition: the board
// rectangle less every clearance area (each object enlarged by its
// clearance: pads keep their corners, lines get wider). Every object nearer to it than the rule (an object without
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
    auto onLayer = [&](const LayoutObject& o) { return (Geos::copperLayers(o, true) >> layer) & 1; };
    std::vector<GEOSGeometry*> cuts;
    for (size_t i = 0; i < list.size(); ++i)
      if (onLayer(list[i]) && list[i].clearance > 0)
        cuts.push_back(geos.copper(list[i], turns[i], list[i].clearance + kGeosSlack).release());
    // GEOS's chords lie inside the true arcs: grown by the slack, two areas
    // that meet leave no sliver of plane between their chords.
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

// The oracle draws texts itself from the font table; the program's strokes
// of every text of the random boards are that drawing, point for point
// (float32 apart), with the width of the text's weight.
TEST(DrcOracleTexts, ProgramStrokesAreTheFontsDrawing) {
  int texts = 0;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    std::vector<double> turns;
    const Board board = test::randomBoardOfEveryKind(seed, 260, turns);
    for (const LayoutObject& t : board.objects) {
      if (t.type != Kind::Text) continue;
      ++texts;
      double width = 0;
      const std::vector<std::vector<Geos::P>> drawn = Geos::drawnText(t, width);
      ASSERT_EQ(t.strokes.size(), drawn.size()) << t.text;
      for (size_t s = 0; s < drawn.size(); ++s) {
        EXPECT_EQ(t.strokes[s].width, width) << t.text;
        ASSERT_EQ(t.strokes[s].points.size(), drawn[s].size()) << t.text;
        for (size_t k = 0; k < drawn[s].size(); ++k) {
          EXPECT_NEAR(t.strokes[s].points[k].x, drawn[s][k].x, 0.05) << t.text << " stroke " << s << " point " << k;
          EXPECT_NEAR(t.strokes[s].points[k].y, drawn[s][k].y, 0.05) << t.text << " stroke " << s << " point " << k;
        }
      }
    }
  }
  EXPECT_GT(texts, 50);
}

INSTANTIATE_TEST_SUITE_P(RandomBoards, DrcAgainstGeos,
                         ::testing::Values(Case{1, 1000}, Case{2, 1500}, Case{3, 2500}, Case{4, 3500}, Case{5, 5000},
                                           Case{6, 1500}));

}  // namespace
}  // namespace tracora
