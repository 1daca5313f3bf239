// SPDX-License-Identifier: GPL-3.0-or-later
// What the check says about a ground plane on a net, case by case, on a
// small board: a plane on "GND" over C2, a GND pad and a pad of another net
// (on C2, or through-hole on C1, whose barrel crosses the plane).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PlaneNetBoard.h"
#include "checks/DesignRuleCheck.h"
#include "checks/PlaneJoins.h"

namespace tracora {
namespace {

// Board units per millimetre, the same scale as kPlaneMm of the shared board: 10 * kMm is 100000
// units, half the 200000-unit width.
constexpr float kMm = 10000;

// Each pad lies on C2 with a 4000-unit clearance, like the two pads of the base board.
LayoutObject pad(float x, float y, const char* net) { return test::planeNetPad(x, y, net); }

// A fresh copy per case: pad 0 of GND at (5, 5) mm, pad 1 of SIG at (15, 15) mm, and the plane on
// GND over C2.
Board baseBoard() { return test::planeNetBoard(); }

// A finding cut down to its message and the list positions of its objects, so the defaulted ==
// compares findings without depending on ObjectId values.
struct Found {
  TextId message;
  std::vector<size_t> objects;  // positions in the list
  friend bool operator==(const Found&, const Found&) = default;
};

// Runs the whole check with default settings over the whole board and keeps the entries in the
// order runDrc gives them, so each case must list its expected findings in that order.
std::vector<Found> planeFindings(const Board& b) {
  DrcSettings s;
  std::vector<Found> out;
  for (const DrcEntry& e : runDrc(b, s, wholeBoardArea(b)).entries) {
    // Entries of any other kind are dropped, so a case names only shorts, plane findings and
    // thermal marks.
    if (e.kind != DrcKind::Short && e.kind != DrcKind::PlaneUnconnected && e.kind != DrcKind::PlaneIsland &&
        e.kind != DrcKind::PlaneCannotReach && e.kind != DrcKind::ThermalMark)
      continue;
    Found f{e.message, {}};
    // Ids become positions through indexOf and are sorted, so {0, 1} matches however the entry
    // orders its objects.
    for (ObjectId id : e.objects) f.objects.push_back(size_t(b.objects.indexOf(id)));
    std::sort(f.objects.begin(), f.objects.end());
    out.push_back(f);
  }
  return out;
}

// Printed when a case fails: each message in English, then its positions, as in "... [0 1 ]; ".
std::string describe(const std::vector<Found>& found) {
  std::string s;
  for (const Found& f : found) {
    s += text(f.message, Language::English).toStdString() + " [";
    for (size_t i : f.objects) s += std::to_string(i) + " ";
    s += "]; ";
  }
  return s;
}

TEST(PlaneJoinCases, EachCaseGivesItsFindings) {
  struct Case {
    const char* what;
    std::function<void(Board&)> change;
    std::vector<Found> expected;
  };
  // An empty expected list means the case must give no finding of the kinds kept above.
  const std::vector<Case> cases{
      {"the GND pad joined, the other pad cleared", [](Board&) {}, {}},
      {"floating plane: no pad of its net", [](Board& b) { b.objects[0].net = "SIG2"; },
       {{TextId::DrcPlaneUnconnected, {}}}},
      {"floating plane without net: no pad marked", [](Board& b) { b.header.planeNet = {}; },
       {{TextId::DrcPlaneUnconnected, {}}}},
      {"the mark joins on a plane without net",
       [](Board& b) {
         // With the net gone, only the thermal mark on pad 0 ties the plane to a pad.
         b.header.planeNet = {};
         b.objects[0].thermal = 1;
       },
       {}},
      {"an island cut off by a track",
       [](Board& b) {
         // A vertical track at x = 10 mm, from y = 1 mm to past the 20 mm edge, cuts the plane in
         // two; the right half holds only the SIG pad.
         LayoutObject t = LayoutObject::makeTrack(4000, Layer::C2);
         t.points = {{10 * kMm, 1 * kMm}, {10 * kMm, -21 * kMm}};
         t.clearance = 4000;
         b.objects.append(t);
       },
       {{TextId::DrcPlaneIsland, {}}}},
      {"a GND pad enclosed by other copper",
       [](Board& b) {
         // A ring round the pad whose clearance leaves no room for a spoke.
         LayoutObject ring = LayoutObject::makeCircle({5 * kMm, -5 * kMm}, 20500, Layer::C2, 15500);
         // The ring's inner edge and 4000-unit clearance close off the space around pad 0, so no
         // spoke can reach it.
         ring.clearance = 4000;
         b.objects.append(ring);
         b.objects.append(pad(5, 15, "GND"));  // the plane still joins this one
       },
       {{TextId::DrcPlaneCannotReach, {0}}}},
      {"a GND pad with its spokes switched off", [](Board& b) { b.objects[0].spokes = 0; },
       {{TextId::DrcPlaneCannotReach, {0}}, {TextId::DrcPlaneUnconnected, {}}}},
      {"a GND pad with its spokes switched off, joined by a track into the plane",
       [](Board& b) {
         // With no spokes the plane reaches no GND pad, so both the unreached pad and a floating
         // plane are reported.
         b.objects[0].spokes = 0;
         // A track from pad 0, 7 mm down into the open plane, joins the pad without spokes.
         LayoutObject t = LayoutObject::makeTrack(4000, Layer::C2);
         t.points = {{5 * kMm, -5 * kMm}, {5 * kMm, -12 * kMm}};
         t.clearance = 4000;
         b.objects.append(t);
       },
       {}},
      {"a thermal mark on a pad of another net",
       [](Board& b) { b.objects[1].thermal = 1; },
       {{TextId::DrcThermalMarkAgainstNet, {1}}}},
      {"a through-hole GND pad on C1 joins the C2 plane by its barrel",
       [](Board& b) { b.objects[0].layer = Layer::C1; },
       {}},
      {"a through-hole GND pad on C1 whose barrel the plane cannot reach",
       [](Board& b) {
         // The same ring as in the enclosed case, now around the barrel of a pad on C1.
         b.objects[0].layer = Layer::C1;
         LayoutObject ring = LayoutObject::makeCircle({5 * kMm, -5 * kMm}, 20500, Layer::C2, 15500);
         ring.clearance = 4000;
         b.objects.append(ring);
         b.objects.append(pad(5, 15, "GND"));
       },
       {{TextId::DrcPlaneCannotReach, {0}}}},
      {"an SMD GND pad on C1 is no part of the C2 plane",
       [](Board& b) {
         // An SMD pad stays on C1, so the C2 plane keeps no GND copper and floats.
         LayoutObject smd = LayoutObject::makeSmd({5 * kMm, -5 * kMm}, 15000, Layer::C1, 15000);
         smd.clearance = 4000;
         smd.net = "GND";
         b.objects[0] = smd;
       },
       {{TextId::DrcPlaneUnconnected, {}}}},
      {"the plane touching the barrel of a top-side pad of another net",
       [](Board& b) {
         // Through-hole on C1 with no clearance, the SIG pad's barrel touches the C2 plane that
         // pad 0 joins.
         b.objects[1].layer = Layer::C1;
         b.objects[1].clearance = 0;
       },
       {{TextId::DrcShort, {0, 1}}}},
      {"the plane touching a pad of another net",
       [](Board& b) { b.objects[1].clearance = 0; },
       {{TextId::DrcShort, {0, 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case rebuilds the board, so one case's change never reaches the next.
    Board b = baseBoard();
    c.change(b);
    const std::vector<Found> found = planeFindings(b);
    EXPECT_EQ(found, c.expected) << describe(found);
  }
}

}  // namespace
}  // namespace tracora
