// SPDX-License-Identifier: GPL-3.0-or-later
// The properties panel's logic: what it shows for a selection, and what an
// edit writes, with one undo step and nothing for an edit that changes nothing.

#include "editor/PropertyPages.h"

#include <limits>

#include "EditorTestBoard.h"

namespace tracora {
namespace {

using test::EditorBoard;

// select marks each element selected and returns their ids in argument order; undoSteps is the
// current length of the undo stack.
struct PropertyBoard : EditorBoard {
  std::vector<ObjectId> select(std::initializer_list<LayoutObject*> objects) {
    std::vector<ObjectId> ids;
    for (LayoutObject* o : objects) {
      o->selected = 1;
      ids.push_back(o->id());
    }
    return ids;
  }
  size_t undoSteps() { return board().history.undo.size(); }
};

TEST(PropertyPages, KindListsFollowTheTableOrderAndSkipHiddenComponentTexts) {
  PropertyBoard b;
  LayoutObject& t = b.add(test::track({{0, 0}, {10000, 0}}));
  LayoutObject& p1 = b.add(test::pad(0, 0));
  LayoutObject& p2 = b.add(test::pad(50000, 0));
  LayoutObject hidden = LayoutObject::makeText({0, 0}, "R1", false, false, Layer::S1, 1, 1, 20000, 0);
  hidden.form = 1;  // an ID text
  hidden.option = 0;  // not shown
  LayoutObject& h = b.add(hidden);
  // Four elements are selected, but only two rows come back. The ID text with option 0 is skipped,
  // and pads come before the track even though they were added after it.
  b.select({&t, &p1, &p2, &h});
  const KindLists lists = collectKindLists(b.objects());
  ASSERT_EQ(lists.rows(), (std::vector<PropertyKind>{PropertyKind::Pad, PropertyKind::Track}));
  // A row reads "count; name", singular for a count of 1 and plural otherwise, in the chosen
  // language.
  EXPECT_EQ(kindRow(PropertyKind::Pad, 2, Language::English), QStringLiteral("2; Pads"));
  EXPECT_EQ(kindRow(PropertyKind::Track, 1, Language::English), QStringLiteral("1; Track"));
  EXPECT_EQ(kindRow(PropertyKind::Track, 3, Language::German), QStringLiteral("3; Leiterbahnen"));
  EXPECT_EQ(kindRow(PropertyKind::Track, 3, Language::French), QStringLiteral("3; Pistes"));
  EXPECT_EQ(propertyPage(lists.rows().front()), 0);
  EXPECT_EQ(propertyPage(PropertyKind::Track), 1);
}

TEST(PropertyPages, MixedDrillsShowEmptyAndAnOuterEditKeepsEachDrill) {
  PropertyBoard b;
  // In makePad, the last argument becomes size1, the outer radius, and the one before it becomes
  // size2, the drill radius; 10000 units make 1 mm. So size1 9000 shows as an outer diameter of
  // 1.8 mm.
  LayoutObject& a = b.add(LayoutObject::makePad({0, 0}, Layer::C1, 1, 4000, 9000));
  LayoutObject& c = b.add(LayoutObject::makePad({50000, 0}, Layer::C1, 1, 5000, 9000));
  const auto ids = b.select({&a, &c});
  PadValues shown = padValues(b.board(), ids);
  // The two drills differ, 4000 and 5000, so the drill field stays empty, while the shared outer
  // value is shown.
  EXPECT_FALSE(shown.drill);
  ASSERT_TRUE(shown.outer);
  EXPECT_DOUBLE_EQ(*shown.outer, 1.8);
  EXPECT_FALSE(shown.x) << "positions are for a single pad only";

  test::expectUndoRedoExact(b, [&] {
    PadValues edit;
    edit.outer = 2.4;
    applyPadValues(b.editor, ids, edit);
  });
  // An outer diameter of 2.4 mm is written as a radius of 12000 to both pads, and each pad keeps
  // its own drill.
  EXPECT_FLOAT_EQ(a.size1, 12000);
  EXPECT_FLOAT_EQ(a.size2, 4000);
  EXPECT_FLOAT_EQ(c.size2, 5000);
  EXPECT_EQ(b.undoSteps(), 1u);
}

TEST(PropertyPages, ADrillLargerThanThePadRaisesOnlyThatPad) {
  PropertyBoard b;
  LayoutObject& big = b.add(LayoutObject::makePad({0, 0}, Layer::C1, 1, 3000, 10000));
  LayoutObject& small = b.add(LayoutObject::makePad({50000, 0}, Layer::C1, 1, 3000, 6000));
  const auto ids = b.select({&big, &small});
  PadValues edit;
  edit.drill = 1.5;
  applyPadValues(b.editor, ids, edit);
  // A 1.5 mm drill is a radius of 7500. The big pad's outer radius of 10000 already covers it,
  // while the small pad's 6000 is raised to 7500 to match.
  EXPECT_FLOAT_EQ(big.size1, 10000);
  EXPECT_FLOAT_EQ(small.size1, 7500);
  EXPECT_FLOAT_EQ(small.size2, 7500);
}

// A slot is shown by its length end to end and its direction, and set,
// changed and removed in one undo step each; values that make no slot are
// refused and leave the pad as it was.
TEST(PropertyPages, SlotLengthAndAngleAreSetChangedAndRemoved) {
  PropertyBoard b;
  LayoutObject& p = b.add(LayoutObject::makePad({0, 0}, Layer::C1, 1, 5000, 12000));  // drill 1 mm
  LayoutObject& bare = b.add(LayoutObject::makePad({50000, 0}, Layer::C1, 1, 0, 12000));  // no drill
  const auto ids = b.select({&p});
  PadValues shown = padValues(b.board(), ids);
  // The pad has no slot yet, but it has a drill, so the slot control is enabled.
  EXPECT_EQ(shown.slot, false);
  EXPECT_FALSE(shown.slotLength);
  EXPECT_TRUE(shown.slotEnabled);

  // Ticked: twice the drill long, along x.
  test::expectUndoRedoExact(b, [&] {
    PadValues on;
    on.slot = true;
    applyPadValues(b.editor, ids, on);
  });
  // The slot holds the offset from the pad centre to one end's centre. For a 2 mm slot with a 1 mm
  // drill, that is (2 - 1) / 2 mm = 5000 units along x.
  EXPECT_EQ(p.slot, (PointF{5000, 0}));
  EXPECT_EQ(b.undoSteps(), 1u);

  struct Case {
    std::optional<double> length, angle;
    PointF slot;  // what the pad holds after the edit, from (0, 5000): 2 mm at 90°
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Starting from (0, 5000), a 3 mm slot has ends (3 - 1) / 2 = 1 mm = 10000 units out, and a 4 mm
  // slot has ends 15000 out along the kept 90°. At 30° the kept 5000 becomes (5000 cos 30°, 5000
  // sin 30°) = (4330, 2500). Lengths no longer than the drill, and non-finite values, leave the
  // slot as it was.
  const Case cases[] = {
      {3.0, 0.0, {10000, 0}},             // 3 mm end to end: 1 mm to each side of the centre
      {4.0, std::nullopt, {0, 15000}},    // the angle kept
      {std::nullopt, 30.0, {4330, 2500}},  // the length kept
      {std::nullopt, 210.0, {4330, 2500}},  // a slot has no front: 210° is 30°
      {1.0, 0.0, {0, 5000}},              // not longer than the drill: refused
      {-3.0, 0.0, {0, 5000}},
      {nan, 0.0, {0, 5000}},
      {3.0, nan, {0, 5000}},
      {inf, 0.0, {0, 5000}},
      {3000.0, 0.0, {0, 5000}},           // longer than a file keeps
  };
  for (const Case& c : cases) {
    p.slot = {0, 5000};
    PadValues edit;
    edit.slotLength = c.length;
    edit.slotAngle = c.angle;
    applyPadValues(b.editor, ids, edit);
    EXPECT_EQ(p.slot, c.slot) << c.length.value_or(-1) << " " << c.angle.value_or(-1);
  }
  // An offset of 10000 along y reads back as 2 × 1 mm + the 1 mm drill = 3 mm at 90°.
  p.slot = {0, 10000};
  shown = padValues(b.board(), ids);
  EXPECT_EQ(shown.slot, true);
  ASSERT_TRUE(shown.slotLength && shown.slotAngle);
  EXPECT_DOUBLE_EQ(*shown.slotLength, 3.0);
  EXPECT_DOUBLE_EQ(*shown.slotAngle, 90.0);

  // Removed; a pad without a drill gets none.
  const size_t before = b.undoSteps();
  PadValues off;
  off.slot = false;
  applyPadValues(b.editor, ids, off);
  EXPECT_EQ(p.slot, (PointF{0, 0}));
  EXPECT_EQ(b.undoSteps(), before + 1);
  PadValues on;
  on.slot = true;
  // A pad without a drill cannot take a slot, and its slot control is disabled.
  applyPadValues(b.editor, b.select({&bare}), on);
  EXPECT_FALSE(bare.hasSlot());
  EXPECT_FALSE(padValues(b.board(), {bare.id()}).slotEnabled);
}

TEST(PropertyPages, AnEditThatChangesNothingLeavesNoStepAndNoModifiedFlag) {
  PropertyBoard b;
  LayoutObject& t = b.add(test::track({{0, 0}, {10000, 0}}));
  const auto ids = b.select({&t});
  TrackValues same = trackValues(b.board(), ids);
  // Writing back exactly what was shown, and then a TrackValues with no field set, both leave no
  // undo step and do not mark the project modified.
  applyTrackValues(b.editor, ids, same);
  applyTrackValues(b.editor, ids, TrackValues{});
  EXPECT_EQ(b.undoSteps(), 0u);
  EXPECT_FALSE(b.project.modified);
}

TEST(PropertyPages, FlagsThatMakeNoSenseOnTheLayerAreForcedOff) {
  PropertyBoard b;
  LayoutObject& silk = b.add(test::track({{0, 0}, {10000, 0}}, Layer::S1));
  LayoutObject& silkPad = b.add(test::pad(0, 0, Layer::S1));
  LayoutObject zone = LayoutObject::makeZone(2000, Layer::I1);
  zone.points = {{0, 0}, {10000, 0}, {10000, 10000}};
  LayoutObject& inner = b.add(zone);
  TrackValues cut;
  cut.cutout = true;
  // A cutout makes no sense on silkscreen, so the silkscreen track gets 0 whatever was asked.
  applyTrackValues(b.editor, {silk.id()}, cut);
  EXPECT_EQ(silk.cutout, 0);
  PadValues pv;
  pv.via = true;
  pv.thermal = true;
  applyPadValues(b.editor, {silkPad.id()}, pv);
  EXPECT_EQ(silkPad.via, 0);
  EXPECT_EQ(silkPad.thermal, 0);
  ZoneValues zv;
  zv.maskOnly = true;
  zv.cutout = true;
  // On I1, mask-only is forced off, but cutout is accepted.
  applyZoneValues(b.editor, {inner.id()}, zv);
  EXPECT_EQ(inner.maskOnly, 0) << "solder mask only belongs to C1 and C2";
  EXPECT_EQ(inner.cutout, 1);
}

TEST(PropertyPages, AThermalPadGetsAtLeastTheLeastClearance) {
  PropertyBoard b;
  LayoutObject& p = b.add(test::pad(0, 0));
  p.clearance = 200;
  PadValues v;
  v.thermal = true;
  applyPadValues(b.editor, {p.id()}, v);
  EXPECT_EQ(p.thermal, 1);
  // Turning a pad thermal raises its clearance of 200 to 1000.
  EXPECT_EQ(p.clearance, 1000);
}

TEST(PropertyPages, CircleAnglesAndRadii) {
  PropertyBoard b;
  LayoutObject& c = b.add(LayoutObject::makeCircle({0, 0}, 11000, Layer::C1, 9000));
  const auto ids = b.select({&c});
  // With radii 11000 and 9000, the diameter is shown at the middle of the ring, (11000 + 9000) /
  // 10000 = 2.0 mm, and the width is the 2000 between them, 0.2 mm.
  CircleValues shown = circleValues(b.board(), ids);
  EXPECT_DOUBLE_EQ(*shown.diameter, 2.0);
  EXPECT_DOUBLE_EQ(*shown.width, 0.2);

  struct Case {
    double start;
    std::int32_t stored;
  };
  // Start angles are stored in thousandths of a degree and wrapped into 0 to 359999: 360° gives 0,
  // -1° gives 359000, and 45.5° gives 45500.
  for (const Case& k : {Case{360, 0}, Case{-1, 359000}, Case{45.5, 45500}}) {
    CircleValues v;
    v.startAngle = k.start;
    applyCircleValues(b.editor, ids, v);
    EXPECT_EQ(c.startAngle(), k.stored) << k.start;
  }
  CircleValues wide;
  wide.width = 3.0;  // wider than the diameter of 2 mm
  applyCircleValues(b.editor, ids, wide);
  // A 3 mm width around a middle radius of 10000 puts the outer radius at 10000 + 15000 = 25000;
  // the inner radius of -5000 is clamped to 0.
  EXPECT_FLOAT_EQ(c.size1, 25000);
  EXPECT_FLOAT_EQ(c.size2, 0) << "a full disc, never a negative inner radius";
}

TEST(PropertyPages, ASelfDefinedHatchGridStaysWithinTwiceTheOutline) {
  PropertyBoard b;
  LayoutObject zone = LayoutObject::makeZone(3000, Layer::C1);
  zone.points = {{0, 0}, {100000, 0}, {100000, 100000}};
  LayoutObject& z = b.add(zone);
  ZoneValues v;
  v.hatched = true;
  v.hatchAuto = false;
  v.hatchGrid = 5.0;
  applyZoneValues(b.editor, {z.id()}, v);
  // The requested 5 mm, or 50000 units, is stored as 6000, which is twice the 3000 given to
  // makeZone.
  EXPECT_EQ(z.hatchGrid(), 6000);
  EXPECT_TRUE(z.hatched());
  EXPECT_EQ(z.hatchAuto, 0);
}

TEST(PropertyPages, TrackLengthNodesAndCurrentCapacity) {
  PropertyBoard b;
  LayoutObject& t = b.add(test::track({{0, 0}, {30000, 0}, {30000, 40000}}));
  const TrackValues v = trackValues(b.board(), {t.id()});
  // The two segments are 30000 and 40000 units long, 70000 in all, which is 7.0 mm; the track has
  // three vertices, so three nodes.
  EXPECT_DOUBLE_EQ(*v.lengthMm, 7.0);
  EXPECT_EQ(*v.nodes, 3u);
  EXPECT_EQ(formatCurrent(currentCapacity(1.0, 35, 20)), "3.13 A");
  EXPECT_EQ(formatCurrent(currentCapacity(0.8, 35, 20)), "2.51 A");
}

TEST(PropertyPages, SpokeButtonsTurnWithThePad) {
  // One step is 45°, so 90° is two steps. 359° rounds to eight steps, which wrap to none.
  EXPECT_EQ(spokeSteps(90), 2);
  EXPECT_EQ(spokeSteps(359), 0) << "eight steps count as none";
  // The eight-bit spoke mask rotates left by the given number of steps, and bit 7 wraps around to
  // bit 0.
  EXPECT_EQ(turnSpokes(0b10000001, 1), 0b00000011);
  EXPECT_EQ(turnSpokes(turnSpokes(0b01100101, 3), -3), 0b01100101);
  EXPECT_DOUBLE_EQ(padSpokeWidthMm(1.8, 100), 0.6);
}

TEST(PropertyPages, TextsGetTheirStrokesAnewAndTheLeastHeightOfTheirWeight) {
  PropertyBoard b;
  LayoutObject& t = b.add(LayoutObject::makeText({0, 0}, "AB", false, false, Layer::C1, 1, 0, 20000, 0));
  int regenerated = 0;
  bool changedText = false;
  PropertyContext context;
  context.limitTextHeight = true;
  context.regenerateText = [&](LayoutObject&, bool changed) {
    ++regenerated;
    changedText = changed;
  };
  TextValues v;
  // The text height becomes 25000 units, the 2.5 mm minimum, and the text is regenerated once with
  // changed set because the text itself changed.
  v.height = 1.0;  // below the 2.5 mm of the thin weight
  v.text = "ABC";
  applyTextValues(b.editor, {t.id()}, v, context);
  EXPECT_EQ(regenerated, 1);
  EXPECT_TRUE(changedText);
  EXPECT_FLOAT_EQ(t.size1, 25000);
  EXPECT_EQ(t.text, "ABC");
}

TEST(PropertyPages, BoardAreaAndName) {
  PropertyBoard b;
  b.board().name = "  Main ";
  const BoardValues v = boardValues(b.board());
  // The board name is shown trimmed of its surrounding spaces.
  EXPECT_EQ(v.name, "Main");
  EXPECT_DOUBLE_EQ(v.width, 100);
  // 100 mm × 50 mm is 5000 mm², or 50 cm²; 160 mm × 100 mm is 16000 mm², about 24.8 in².
  EXPECT_EQ(boardArea(100, 50, false), "50 cm²");
  EXPECT_EQ(boardArea(160, 100, true), "24.8 in²");
}

TEST(PropertyPages, ListsHoldIdsSoARemovedElementIsSkipped) {
  PropertyBoard b;
  LayoutObject& t = b.add(test::track({{0, 0}, {10000, 0}}));
  LayoutObject& u = b.add(test::track({{0, 0}, {20000, 0}}));
  const auto ids = b.select({&t, &u});
  const ObjectId kept = u.id();
  // The erased element's id stays in ids. The edit and the read skip it and act on the remaining
  // track alone, whose width of 0.5 mm is stored as 5000.
  b.objects().erase(0);
  TrackValues v;
  v.width = 0.5;
  applyTrackValues(b.editor, ids, v);
  EXPECT_EQ(b.objects().find(kept)->width, 5000);
  EXPECT_EQ(trackValues(b.board(), ids).width, 0.5);
}

}  // namespace
}  // namespace tracora
