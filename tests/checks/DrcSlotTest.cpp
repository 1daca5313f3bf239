// SPDX-License-Identifier: GPL-3.0-or-later
// Slots (oblong holes) in the design rule check: the distance of two holes
// is measured between the slot's whole length and the other hole, and a
// slot reaching into an SMD pad is a hole in it; the annular ring is
// measured around the whole slot (GEOS measures it from the pad's fields).

#include <gtest/gtest.h>

#include "GeosOracle.h"
#include "checks/DesignRuleCheck.h"
#include "model/PadShape.h"

namespace tracora {
namespace {

DrcSettings onlyHoles(bool holes, bool holeOnSmd) {
  DrcSettings s;
  for (bool DrcSettings::*c : {&DrcSettings::copper, &DrcSettings::drillMin, &DrcSettings::drillMax,
                               &DrcSettings::trackMin, &DrcSettings::ringMin, &DrcSettings::silkMin,
                               &DrcSettings::silkOnPad, &DrcSettings::padWithoutMask, &DrcSettings::maskOnNonPad,
                               &DrcSettings::boardEdge, &DrcSettings::unrouted})
    s.*c = false;
  s.holes = holes;
  s.holeOnSmd = holeOnSmd;
  return s;
}

std::vector<DrcKind> kinds(const Board& b, const DrcSettings& s) {
  std::vector<DrcKind> k;
  for (const DrcEntry& e : runDrc(b, s, wholeBoardArea(b)).entries) k.push_back(e.kind);
  return k;
}

TEST(DrcSlots, HoleDistanceCountsTheWholeSlot) {
  struct Case {
    const char* name;
    PointF slot;
    std::vector<DrcKind> expected;
  };
  // Round holes of 0.8 mm, centres 3 mm apart: 2.2 mm of room.
  for (const Case& c : {Case{"round", {0, 0}, {}},
                        Case{"slot towards the other hole, 0.4 mm left", {18000, 0}, {DrcKind::HolesTooClose}},
                        Case{"slot the other way round", {-18000, 0}, {DrcKind::HolesTooClose}},
                        Case{"slot across", {0, 18000}, {}}}) {
    Board b("Slots", BoardHeader::forSize(400000, 300000));
    b.objects.append(LayoutObject::makePad({50000, -50000}, Layer::C1, 1, 4000, 8000)).slot = c.slot;
    b.objects.append(LayoutObject::makePad({80000, -50000}, Layer::C1, 1, 4000, 8000));
    EXPECT_EQ(kinds(b, onlyHoles(true, false)), c.expected) << c.name;
  }
}

TEST(DrcSlots, SlotReachingIntoAnSmdPadIsAHoleInIt) {
  for (const bool slotted : {false, true}) {
    Board b("Slots", BoardHeader::forSize(400000, 300000));
    b.objects.append(LayoutObject::makePad({50000, -50000}, Layer::C1, 1, 4000, 4000)).slot = slotted ? PointF{20000, 0} : PointF{};
    b.objects.append(LayoutObject::makeSmd({75000, -50000}, 10000, Layer::C1, 10000));
    EXPECT_EQ(kinds(b, onlyHoles(false, true)), slotted ? std::vector<DrcKind>{DrcKind::HoleInSmd} : std::vector<DrcKind>{})
        << slotted;
  }
}

// Every ring is found below a minimum of 10 mm, with what it measured.
TEST(DrcSlots, RingIsMeasuredAroundTheWholeSlot) {
  struct Case {
    const char* name;
    int form;
    double turn;   // clockwise, degrees
    PointF slot;   // unturned
    float drill;   // radius
    float outer;   // radius
  };
  const std::vector<Case> cases = {
      {"round, no slot", 1, 0, {0, 0}, 4000, 12000},
      {"round, slot", 1, 0, {5000, 0}, 4000, 12000},
      {"round, slot aslant", 1, 0, {3000, -4000}, 3000, 12000},
      {"oblong along its slot", 4, 0, {9000, 0}, 4000, 10000},
      {"oblong turned with its slot", 4, 30, {9000, 0}, 4000, 10000},
      {"oblong, slot across", 4, 0, {0, 5000}, 4000, 10000},
      {"vertical oblong, slot beyond its end", 7, 0, {0, 14000}, 4000, 10000},
      {"square, slot to a corner", 3, 0, {5000, 5000}, 3000, 12000},
      {"octagon turned, slot", 2, 20, {7000, 0}, 3000, 12000},
      {"long rectangle turned, slot", 6, 75, {15000, 0}, 4000, 10000},
      {"round, slot out of the pad", 1, 0, {0, 11000}, 4000, 12000},
  };
  DrcSettings s = onlyHoles(false, false);
  s.holes = false;
  s.ringMin = true;
  s.ringMinimum = 100000;
  test::Geos geos;
  for (const Case& c : cases) {
    Board b("Ring", BoardHeader::forSize(400000, 300000));
    LayoutObject pad = LayoutObject::makePad({150000, -150000}, Layer::C1, std::uint8_t(c.form), c.drill, c.outer);
    const PointF centre{pad.x, pad.y};
    for (PointF& q : pad.points) q = rotatePoint(q, centre, -c.turn);
    pad.slot = rotatePoint(c.slot, {0, 0}, -c.turn);
    b.objects.append(pad);
    const auto entries = runDrc(b, s, wholeBoardArea(b)).entries;
    ASSERT_EQ(entries.size(), 1u) << c.name;
    ASSERT_EQ(entries[0].kind, DrcKind::AnnularRing) << c.name;
    // GEOS: from the hole (the slot's centre line grown by the drill) to the
    // pad's edge; none where the hole leaves the pad.
    const double sx = pad.slot.x, sy = pad.slot.y;
    const test::Geos::Geometry copper = geos.copper(pad, c.turn);
    const test::Geos::Geometry hole =
        geos.stroke({{pad.x - sx, pad.y - sy}, {pad.x + sx, pad.y + sy}}, c.drill);
    const test::Geos::Geometry edge = geos.own(GEOSBoundary_r(geos.h(), copper.get()));
    const bool inside = GEOSContains_r(geos.h(), copper.get(), hole.get()) == 1;
    const double expected = inside ? geos.distance(hole.get(), edge.get()) : 0;
    EXPECT_NEAR(*entries[0].measured, expected, 2) << c.name;
    // The marker covers the pad and its slot.
    const Rect m = entries[0].marker;
    EXPECT_LE(m.minX, pad.x - std::fabs(sx) - c.drill) << c.name;
    EXPECT_GE(m.maxX, pad.x + std::fabs(sx) + c.drill) << c.name;
    EXPECT_LE(m.minY, pad.y - std::fabs(sy) - c.drill) << c.name;
    EXPECT_GE(m.maxY, pad.y + std::fabs(sy) + c.drill) << c.name;
  }
}

// A slot that leaves a pad thick enough around its round width breaks the
// ring; a pad with no ring at all is a bare hole, as before.
TEST(DrcSlots, SlotLeavingItsPadBreaksTheRing) {
  DrcSettings s = onlyHoles(false, false);
  s.ringMin = true;
  s.ringMinimum = 2000;
  for (const auto& [slot, outer, expected] :
       std::vector<std::tuple<PointF, float, size_t>>{{{0, 0}, 12000, 0}, {{9000, 0}, 12000, 1}, {{5000, 0}, 12000, 0},
                                                       {{9000, 0}, 4000, 0}}) {
    Board b("Ring", BoardHeader::forSize(400000, 300000));
    b.objects.append(LayoutObject::makePad({50000, -50000}, Layer::C1, 1, 4000, outer)).slot = slot;
    EXPECT_EQ(runDrc(b, s, wholeBoardArea(b)).entries.size(), expected) << slot.x << " " << outer;
  }
}

}  // namespace
}  // namespace tracora
