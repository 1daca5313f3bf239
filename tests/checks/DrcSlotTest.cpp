// SPDX-License-Identifier: GPL-3.0-or-later
// Slots (oblong holes) in the design rule check: the distance of two holes
// is measured between the slot's whole length and the other hole, and a
// slot reaching into an SMD pad is a hole in it.

#include <gtest/gtest.h>

#include "checks/DesignRuleCheck.h"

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

}  // namespace
}  // namespace tracora
