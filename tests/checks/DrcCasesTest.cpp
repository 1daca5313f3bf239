// SPDX-License-Identifier: GPL-3.0-or-later
// Single findings of the design rule check on hand-made boards.

#include <gtest/gtest.h>

#include <cmath>

#include "checks/DesignRuleCheck.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

DrcSettings only(bool DrcSettings::*check) {
  DrcSettings s;
  for (bool DrcSettings::*c : {&DrcSettings::copper, &DrcSettings::holes, &DrcSettings::drillMin, &DrcSettings::drillMax,
                               &DrcSettings::trackMin, &DrcSettings::ringMin, &DrcSettings::silkMin,
                               &DrcSettings::silkOnPad, &DrcSettings::holeOnSmd, &DrcSettings::padWithoutMask,
                               &DrcSettings::maskOnNonPad, &DrcSettings::boardEdge, &DrcSettings::unrouted})
    s.*c = c == check;
  return s;
}

Board emptyBoard() { return Board("Cases", BoardHeader::forSize(400000, 300000)); }

LayoutObject track(std::vector<PointF> points, std::int32_t width, std::uint8_t layer = Layer::C1) {
  LayoutObject t = LayoutObject::makeTrack(width, layer);
  t.points = std::move(points);
  return t;
}

std::vector<DrcEntry> run(const Board& b, const DrcSettings& s) { return runDrc(b, s, wholeBoardArea(b)).entries; }

TEST(DrcCases, TwoTracksTooCloseGiveOneWideEnoughEntry) {
  Board b = emptyBoard();
  b.objects.append(track({{10000, -50000}, {100000, -50000}}, 3000));
  b.objects.append(track({{10000, -54000}, {100000, -54000}}, 3000));  // 0.10 mm gap
  const auto entries = run(b, only(&DrcSettings::copper));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, DrcKind::Distance);
  EXPECT_EQ(entries[0].message, TextId::DrcDistance);
  EXPECT_GE(entries[0].marker.maxX - entries[0].marker.minX, 3000);
  EXPECT_GE(entries[0].marker.maxY - entries[0].marker.minY, 3000);
  // 0.20 mm apart they pass.
  b.objects[1].points = {{10000, -55000}, {100000, -55000}};
  EXPECT_TRUE(run(b, only(&DrcSettings::copper)).empty());
}

TEST(DrcCases, ConnectedObjectsAreNotMeasured) {
  Board b = emptyBoard();
  LayoutObject smd = LayoutObject::makeSmd({50000, -50000}, 10000, Layer::C1, 10000);
  LayoutObject zone = LayoutObject::makeZone(1000, Layer::C1);
  zone.points = {{30000, -30000}, {70000, -30000}, {70000, -70000}, {30000, -70000}};
  b.objects.append(smd);
  b.objects.append(zone);
  EXPECT_TRUE(run(b, only(&DrcSettings::copper)).empty());
}

TEST(DrcCases, NearbyCrossingsOfTwoPairsGiveOneEntry) {
  Board b = emptyBoard();
  b.objects.append(track({{10000, -50000}, {100000, -50000}}, 3000));
  // Two thin tracks of two more nets end close to the first, 0.1 mm apart.
  b.objects.append(track({{50000, -52500}, {50000, -150000}}, 300));
  b.objects.append(track({{51000, -52500}, {51000, -150000}}, 300));
  const DrcResult r = runDrc(b, only(&DrcSettings::copper), wholeBoardArea(b));
  // Pairs 0-1, 0-2 and 1-2 cross; the first two lie within 2000 units.
  EXPECT_EQ(r.distancePairs.size(), 3u);
  EXPECT_EQ(r.entries.size(), 2u);
}

TEST(DrcCases, ViaAgainstPadOnBottomIsReportedOnBottom) {
  Board b = emptyBoard();
  LayoutObject via = LayoutObject::makePad({50000, -50000}, Layer::C1, 1, 2000, 5000);
  via.via = 1;
  LayoutObject pad = LayoutObject::makePad({61000, -50000}, Layer::C2, 1, 3000, 5000);
  b.objects.append(via);
  b.objects.append(pad);
  const auto entries = run(b, only(&DrcSettings::copper));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].layer, Layer::C2);
}

// Two round-ended tracks of width w on C1 whose ends face each other along
// a line at `degrees`, `gap` units apart edge to edge.
Board facingEnds(double degrees, double gap, std::int32_t w = 2500) {
  Board b = emptyBoard();
  const double a = degrees * 3.14159265358979 / 180, ux = std::cos(a), uy = std::sin(a);
  const PointF e1{100000, -100000};
  const PointF e2{float(e1.x + (gap + w) * ux), float(e1.y + (gap + w) * uy)};
  b.objects.append(track({{float(e1.x - 30000 * ux), float(e1.y - 30000 * uy)}, e1}, w));
  b.objects.append(track({e2, {float(e2.x + 30000 * ux), float(e2.y + 30000 * uy)}}, w));
  return b;
}

// A filled half disc (0 to 180 degrees, outer radius 3 mm, no hole) and a
// round pad of another net `below` units under its centre.
Board filledArcAndPad(float below) {
  Board b = emptyBoard();
  LayoutObject half = LayoutObject::makeCircle({200000, -150000}, 30000, Layer::C1, 0);
  half.option = 1;
  half.spokes = 0;
  half.width = 180000;
  b.objects.append(half);
  b.objects.append(LayoutObject::makePad({200000, -150000 - below}, Layer::C1, 1, 1000, 3000));
  return b;
}

// A zone whose notch leaves 0.14 mm of free board between its copper edges,
// and a 0.04 mm track of another net in it: both grown by the rule, the
// notch closes and the track lies wholly inside the zone.
Board trackInNotch() {
  Board b = emptyBoard();
  LayoutObject zone = LayoutObject::makeZone(1000, Layer::C1);
  zone.points = {{100000, -100000}, {200000, -100000}, {200000, -200000}, {151200, -200000},
                 {151200, -120000}, {148800, -120000}, {148800, -200000}, {100000, -200000}};
  b.objects.append(zone);
  b.objects.append(track({{150000, -190000}, {150000, -180000}}, 400));
  return b;
}

TEST(DrcCases, TrueCopperDecidesTheDistance) {
  struct Case {
    const char* name;
    Board board;
    size_t entries;
  };
  const Case cases[] = {
      // Outline polygons of the round ends lie up to 7 % inside the copper.
      {"round ends at 15 degrees, 0.14 mm", facingEnds(15, 1400), 1},
      {"round ends at 15 degrees, 0.1501 mm", facingEnds(15, 1501), 0},
      {"round ends at 0 degrees, 0.149 mm", facingEnds(0, 1490), 1},
      {"round ends at 37 degrees, 0.149 mm", facingEnds(37, 1490), 1},
      // The segment reaches 1.5 mm below its centre: a disc would reach 3 mm.
      {"filled arc segment, pad 0.3 mm below its chord band", filledArcAndPad(18000 + 3000), 0},
      {"filled arc segment, pad 0.1 mm below its chord band", filledArcAndPad(16000 + 3000), 1},
      {"track in a notch narrower than the rule", trackInNotch(), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.board, only(&DrcSettings::copper)).size(), c.entries) << c.name;
}

struct SizeCase {
  const char* name;
  float drillRadius, outerRadius;
  std::vector<DrcKind> kinds;
};

TEST(DrcCases, DrillAndRingTable) {
  const SizeCase cases[] = {
      {"drill 0.29 mm", 1450, 6000, {DrcKind::DrillTooSmall}},
      {"drill 0.30 mm", 1500, 6000, {}},
      {"drill 8.1 mm", 40500, 45000, {DrcKind::DrillTooBig}},
      {"ring 0.15 mm", 4000, 5500, {DrcKind::AnnularRing}},
      {"drill equals pad", 4000, 4000, {}},
  };
  for (const SizeCase& c : cases) {
    Board b = emptyBoard();
    b.objects.append(LayoutObject::makePad({100000, -100000}, Layer::C1, 1, c.drillRadius, c.outerRadius));
    DrcSettings s = only(&DrcSettings::drillMin);
    s.drillMax = s.ringMin = true;
    std::vector<DrcKind> kinds;
    for (const DrcEntry& e : run(b, s)) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, c.kinds) << c.name;
  }
}

TEST(DrcCases, HolesTooClose) {
  Board b = emptyBoard();
  b.objects.append(LayoutObject::makePad({50000, -50000}, Layer::C1, 1, 4000, 8000));
  b.objects.append(LayoutObject::makePad({62000, -50000}, Layer::C1, 1, 4000, 8000));  // gap 0.4 mm
  const auto entries = run(b, only(&DrcSettings::holes));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, DrcKind::HolesTooClose);
  b.objects[1].x = 64000;  // gap 0.6 mm
  EXPECT_TRUE(run(b, only(&DrcSettings::holes)).empty());
}

TEST(DrcCases, HiddenValueTextOverPadIsNoSilkscreenFinding) {
  Board b = emptyBoard();
  b.objects.append(LayoutObject::makePad({50000, -50000}, Layer::C1, 1, 4000, 8000));
  LayoutObject text = LayoutObject::makeText({45000, -52000}, "10k", false, false, Layer::S1, 1, 1, 10000, 0);
  text.strokes.push_back(track({{45000, -50000}, {55000, -50000}}, 2000, Layer::S1));
  text.form = 2;  // value text
  b.objects.append(text);
  EXPECT_EQ(run(b, only(&DrcSettings::silkOnPad)).size(), 1u);
  b.objects[1].option = 0;  // hidden
  EXPECT_TRUE(run(b, only(&DrcSettings::silkOnPad)).empty());
}

TEST(DrcCases, HoleInSmdPadAndMaskFindings) {
  Board b = emptyBoard();
  b.objects.append(LayoutObject::makeSmd({50000, -50000}, 20000, Layer::C1, 20000));
  b.objects.append(LayoutObject::makePad({52000, -50000}, Layer::C1, 1, 3000, 6000));
  const auto holes = run(b, only(&DrcSettings::holeOnSmd));
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_EQ(holes[0].kind, DrcKind::HoleInSmd);
  b.objects[0].solderMask = 0;
  LayoutObject masked = track({{100000, -100000}, {150000, -100000}}, 3000);
  masked.solderMask = 1;
  b.objects.append(masked);
  DrcSettings s = only(&DrcSettings::padWithoutMask);
  s.maskOnNonPad = true;
  const auto mask = run(b, s);
  ASSERT_EQ(mask.size(), 2u);
  EXPECT_EQ(mask[0].message, TextId::DrcPadWithoutMask);
  EXPECT_EQ(mask[1].message, TextId::DrcNonPadWithMask);
  EXPECT_FALSE(mask[1].segments.empty());
}

TEST(DrcCases, TrackTooThinAndSilkscreenTooThin) {
  Board b = emptyBoard();
  b.objects.append(track({{10000, -50000}, {100000, -50000}, {100000, -90000}}, 1500));
  b.objects.append(track({{10000, -150000}, {100000, -150000}}, 1000, Layer::S1));
  const auto thin = run(b, only(&DrcSettings::trackMin));
  ASSERT_EQ(thin.size(), 1u);
  EXPECT_EQ(thin[0].segments.size(), 2u);
  EXPECT_EQ(thin[0].segments[0].size(), 18u);
  const auto silk = run(b, only(&DrcSettings::silkMin));
  ASSERT_EQ(silk.size(), 1u);
  EXPECT_EQ(silk[0].kind, DrcKind::SilkTooThin);
}

TEST(DrcCases, TrackWithSmallClearanceOnPlane) {
  Board b = emptyBoard();
  b.header.groundPlane[Layer::C1 - 1] = 1;
  LayoutObject t = track({{10000, -50000}, {100000, -50000}}, 3000);
  t.clearance = 1000;  // 0.10 mm, below the 0.15 mm rule
  b.objects.append(t);
  const auto entries = run(b, only(&DrcSettings::copper));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].message, TextId::DrcDistanceToPlane);
  EXPECT_EQ(entries[0].kind, DrcKind::TrackTooThin);
  b.objects[0].clearance = 2000;
  EXPECT_TRUE(run(b, only(&DrcSettings::copper)).empty());
}

// The plane runs to the board rectangle unless a closed outline keeps it
// the board-edge distance inside; a line on O inside the plane cuts it.
TEST(DrcCases, PlaneCopperIsJudgedAgainstTheBoardEdge) {
  Board b = emptyBoard();
  b.header.groundPlane[Layer::C2 - 1] = 1;
  auto planeFindings = [&] {
    std::vector<DrcEntry> found;
    for (DrcEntry& e : run(b, only(&DrcSettings::boardEdge)))
      if (e.objects.empty()) found.push_back(std::move(e));
    return found;
  };
  const auto unclipped = planeFindings();
  ASSERT_EQ(unclipped.size(), 1u);
  EXPECT_EQ(unclipped[0].kind, DrcKind::BoardEdge);
  EXPECT_EQ(unclipped[0].layer, Layer::C2);
  b.objects.append(track({{50000, -50000}, {350000, -50000}, {350000, -250000}, {50000, -250000}, {50000, -50000}}, 0,
                         Layer::O));
  EXPECT_TRUE(planeFindings().empty());
  b.objects.append(track({{150000, -150000}, {250000, -150000}}, 0, Layer::O));
  EXPECT_EQ(planeFindings().size(), 1u);
}

// Copper `gap` units from the board's edge (rule 0.3 mm): the board
// rectangle's top side, or a circle of radius 10 mm drawn on O.
struct EdgeCase {
  const char* name;
  Board board;
  size_t entries;
};

Board withCopper(std::vector<LayoutObject> objects) {
  Board b = emptyBoard();
  for (LayoutObject& o : objects) b.objects.append(std::move(o));
  return b;
}

// A 0.2 mm track along the top side.
Board trackAlongEdge(float gap) { return withCopper({track({{100000, -1000 - gap}, {200000, -1000 - gap}}, 2000)}); }
// A 0.2 mm track running away from the top side, its round end nearest.
Board roundEndAtEdge(float gap) { return withCopper({track({{150000, -1000 - gap}, {150000, -100000}}, 2000)}); }
// An arc of outer radius 2 mm, 0.2 mm wide, from `from` to `to` degrees,
// its circle's top `gap` below the top side.
Board arcAtEdge(float gap, int from, int to) {
  LayoutObject arc = LayoutObject::makeCircle({200000, -20000 - gap}, 20000, Layer::C1, 18000);
  arc.spokes = from * 1000;
  arc.width = to * 1000;
  return withCopper({arc});
}
// A round pad of radius 0.3 mm at `degrees` on the inside of a circle of
// radius 10 mm drawn on O, `gap` from its line.
Board padInRoundBoard(float gap, double degrees) {
  LayoutObject rim = LayoutObject::makeCircle({200000, -150000}, 100500, Layer::O, 99500);
  const double a = degrees * 3.14159265358979 / 180, r = 100000 - 3000 - gap;
  LayoutObject pad = LayoutObject::makePad({float(200000 + r * std::cos(a)), float(-150000 + r * std::sin(a))}, Layer::C1,
                                           1, 1000, 3000);
  return withCopper({rim, pad});
}

TEST(DrcCases, BoardEdgeTable) {
  const EdgeCase cases[] = {
      {"track 0.2999 mm from the edge", trackAlongEdge(2999), 1},
      {"track exactly 0.3 mm from the edge", trackAlongEdge(3000), 0},
      {"track 0.3001 mm from the edge", trackAlongEdge(3001), 0},
      {"track across the edge", trackAlongEdge(-1500), 1},
      {"round end 0.299 mm from the edge", roundEndAtEdge(2990), 1},
      {"round end 0.301 mm from the edge", roundEndAtEdge(3010), 0},
      {"arc over its top 0.299 mm from the edge", arcAtEdge(2990, 45, 135), 1},
      {"arc over its top 0.301 mm from the edge", arcAtEdge(3010, 45, 135), 0},
      {"arc turned away, its circle 0.299 mm from the edge", arcAtEdge(2990, 150, 390), 0},
      {"pad 0.299 mm inside a round outline", padInRoundBoard(2990, 0), 1},
      {"pad 0.301 mm inside a round outline", padInRoundBoard(3010, 0), 0},
      {"pad 0.299 mm inside a round outline at 37 degrees", padInRoundBoard(2990, 37), 1},
      {"pad 0.301 mm inside a round outline at 37 degrees", padInRoundBoard(3010, 37), 0},
  };
  for (const EdgeCase& c : cases) {
    const auto entries = run(c.board, only(&DrcSettings::boardEdge));
    EXPECT_EQ(entries.size(), c.entries) << c.name;
    for (const DrcEntry& e : entries) {
      EXPECT_EQ(e.kind, DrcKind::BoardEdge) << c.name;
      ASSERT_TRUE(e.measured) << c.name;
      EXPECT_LT(*e.measured, 3000) << c.name;
    }
  }
}

// Two pads 20 mm apart with a connection between them, joined by what is
// added.
Board connectedPads(std::vector<LayoutObject> copper, std::uint8_t secondLayer = Layer::C1) {
  Board b = emptyBoard();
  b.objects.append(LayoutObject::makePad({100000, -100000}, Layer::C1, 1, 1500, 4000));
  b.objects.append(secondLayer == Layer::C1 ? LayoutObject::makePad({300000, -100000}, Layer::C1, 1, 1500, 4000)
                                            : LayoutObject::makeSmd({300000, -100000}, 8000, secondLayer, 8000));
  b.objects[0].connections.push_back(b.objects[1].id());
  b.objects[1].connections.push_back(b.objects[0].id());
  for (LayoutObject& o : copper) b.objects.append(std::move(o));
  return b;
}

LayoutObject via(PointF at) {
  LayoutObject v = LayoutObject::makePad(at, Layer::C1, 1, 1500, 4000);
  v.via = 1;
  return v;
}

// The pads on the plane of C1: clearance 0.4 mm, with or without spokes.
Board padsOnPlane(std::int32_t clearance, bool spokes) {
  Board b = connectedPads({});
  b.header.groundPlane[Layer::C1 - 1] = 1;
  for (size_t i = 0; i < 2; ++i) {
    b.objects[i].clearance = clearance;
    b.objects[i].thermal = spokes;
  }
  return b;
}

TEST(DrcCases, UnroutedTable) {
  const EdgeCase cases[] = {
      {"no copper between the pads", connectedPads({}), 1},
      {"a track from pad to pad", connectedPads({track({{100000, -100000}, {300000, -100000}}, 2500)}), 0},
      {"a track ending 0.1 mm short",
       connectedPads({track({{100000, -100000}, {300000 - 4000 - 1000 - 1250, -100000}}, 2500)}), 1},
      {"through a via to the bottom",
       connectedPads({track({{100000, -100000}, {200000, -100000}}, 2500), via({200000, -100000}),
                      track({{200000, -100000}, {300000, -100000}}, 2500, Layer::C2)},
                     Layer::C2),
       0},
      {"top and bottom tracks meeting without a via",
       connectedPads({track({{100000, -100000}, {200000, -100000}}, 2500),
                      track({{200000, -100000}, {300000, -100000}}, 2500, Layer::C2)},
                     Layer::C2),
       1},
      {"over the plane, no clearance", padsOnPlane(0, false), 0},
      {"over the plane, cleared with spokes", padsOnPlane(4000, true), 0},
      {"over the plane, cleared without spokes", padsOnPlane(4000, false), 1},
  };
  for (const EdgeCase& c : cases) {
    // The plane's own findings (a plane joined to nothing) share the switch;
    // their table is PlaneJoinCases.
    auto entries = run(c.board, only(&DrcSettings::unrouted));
    std::erase_if(entries, [](const DrcEntry& e) { return e.kind != DrcKind::Unrouted; });
    EXPECT_EQ(entries.size(), c.entries) << c.name;
    for (const DrcEntry& e : entries) {
      EXPECT_EQ(e.objects, (std::vector<ObjectId>{c.board.objects[0].id(), c.board.objects[1].id()})) << c.name;
    }
  }
}

TEST(DrcCases, CheckAreaLimitsFindings) {
  Board b = emptyBoard();
  b.objects.append(LayoutObject::makePad({50000, -50000}, Layer::C1, 1, 1000, 8000));
  b.objects.append(LayoutObject::makePad({250000, -250000}, Layer::C1, 1, 1000, 8000));
  EXPECT_EQ(runDrc(b, only(&DrcSettings::drillMin), wholeBoardArea(b)).entries.size(), 2u);
  EXPECT_EQ(runDrc(b, only(&DrcSettings::drillMin), Rect{0, -100000, 100000, 0}).entries.size(), 1u);
}

// Cancels when the first check has walked 256 objects.
class CancelAfter : public PlaneProgress {
 public:
  void progress(size_t done, size_t) override { stop = stop || done >= 256; }
  bool cancelled() override { return stop; }
  bool stop = false;
};

TEST(DrcCases, CancelKeepsEarlierFindingsAndStops) {
  Board b = emptyBoard();
  // 600 pads with drills too small, 0.1 mm apart: the copper check after
  // the drill check would find them too close.
  for (int i = 0; i < 600; ++i)
    b.objects.append(LayoutObject::makePad({float(10000 + (i % 30) * 9000), float(-10000 - (i / 30) * 9000)},
                                           Layer::C1, 1, 1000, 4000));
  DrcSettings s = only(&DrcSettings::drillMin);
  s.copper = true;
  CancelAfter cancel;
  const DrcResult r = runDrc(b, s, wholeBoardArea(b), &cancel);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.entries.size(), 256u) << "the drills walked before the cancel";
  for (const DrcEntry& e : r.entries) EXPECT_EQ(e.kind, DrcKind::DrillTooSmall);
  EXPECT_TRUE(r.distancePairs.empty()) << "the copper check ran after the cancel";
  EXPECT_GT(runDrc(b, s, wholeBoardArea(b)).entries.size(), 600u) << "uncancelled, the copper check finds pairs";
}

TEST(DrcCases, CheckingChangesNothing) {
  Board b = emptyBoard();
  b.header.groundPlane[Layer::C1 - 1] = 1;
  LayoutObject pad = LayoutObject::makePad({50000, -50000}, Layer::C1, 3, 2000, 6000);
  pad.thermal = 1;
  pad.clearance = 1000;
  b.objects.append(pad);
  b.objects.append(track({{10000, -53000}, {100000, -53000}}, 1000));
  const ObjectList before = b.objects;
  EXPECT_FALSE(run(b, DrcSettings{}).empty());
  ASSERT_EQ(before.size(), b.objects.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].points, b.objects[i].points);
    EXPECT_EQ(before[i].width, b.objects[i].width);
    EXPECT_EQ(before[i].selected, b.objects[i].selected);
    EXPECT_EQ(before[i].size1, b.objects[i].size1);
  }
}

}  // namespace
}  // namespace tracora
