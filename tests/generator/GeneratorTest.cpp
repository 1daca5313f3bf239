// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's promises: exact object counts, the same project from the
// same seed, and boards that keep every rule the file reader enforces.

#include <gtest/gtest.h>

#include "model/TextStrokes.h"

#include <set>
#include <unordered_map>

#include "generator/BoardGenerator.h"
#include "model/PadShape.h"

namespace tracora::gen {
namespace {

// Sums objects over every board, because the generator's object target is a total for the whole
// project, not a count per board.
size_t objectCount(const Project& p) {
  size_t n = 0;
  for (const auto& b : p.boards) n += b->objects.size();
  return n;
}

// One requested size: the total number of objects and the number of boards to spread them over.
struct CountCase {
  size_t objects;
  int boards;
};

class GeneratorCounts : public ::testing::TestWithParam<CountCase> {};

// The total must come out exact even when it does not divide evenly among the boards, and the
// first board must be the active one.
TEST_P(GeneratorCounts, MeetsTheTargetExactly) {
  const CountCase c = GetParam();
  const Project p = generateProject({.seed = 7, .objects = c.objects, .boards = c.boards});
  ASSERT_EQ(p.boardCount(), size_t(c.boards));
  EXPECT_EQ(objectCount(p), c.objects);
  EXPECT_EQ(p.activeBoard, 0);
}

// Includes an empty project that still has one board, and totals that split unevenly, such as 7
// over 2 boards or 12345 over 4.
INSTANTIATE_TEST_SUITE_P(Sizes, GeneratorCounts,
                         ::testing::Values(CountCase{0, 1}, CountCase{1, 1}, CountCase{5, 1}, CountCase{7, 2},
                                           CountCase{79, 1}, CountCase{80, 1}, CountCase{300, 2},
                                           CountCase{2000, 3}, CountCase{12345, 4}));

// Compares what a file stores of two objects (ids aside).
void expectSameObject(const LayoutObject& a, const LayoutObject& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.size1, b.size1);
  EXPECT_EQ(a.size2, b.size2);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.layer, b.layer);
  EXPECT_EQ(a.form, b.form);
  EXPECT_EQ(a.spokes, b.spokes);
  EXPECT_EQ(a.component, b.component);
  EXPECT_EQ(a.points, b.points);
  EXPECT_EQ(a.groups, b.groups);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.componentData(), b.componentData());
  // Connections hold object ids, and ids are left out of the comparison, so only their count is
  // compared.
  EXPECT_EQ(a.connections.size(), b.connections.size());
  ASSERT_EQ(a.strokes.size(), b.strokes.size());
  // Strokes are compared by their points only.
  for (size_t i = 0; i < a.strokes.size(); ++i) EXPECT_EQ(a.strokes[i].points, b.strokes[i].points);
}

// Two runs with seed 42 must agree object by object, while seed 43 must change at least one object
// on the first board.
TEST(Generator, SameSeedSameProjectOtherSeedOtherProject) {
  const GeneratorOptions opts{.seed = 42, .objects = 3000, .boards = 2};
  const Project a = generateProject(opts);
  const Project b = generateProject(opts);
  ASSERT_EQ(a.boardCount(), b.boardCount());
  for (size_t i = 0; i < a.boardCount(); ++i) {
    EXPECT_EQ(a.board(i).header, b.board(i).header);
    ASSERT_EQ(a.board(i).objects.size(), b.board(i).objects.size());
    for (size_t k = 0; k < a.board(i).objects.size(); ++k) expectSameObject(a.board(i).objects[k], b.board(i).objects[k]);
  }
  // The loop stops at the first object whose points or type differ, so one difference anywhere on
  // board 0 is enough.
  const Project c = generateProject({.seed = 43, .objects = 3000, .boards = 2});
  bool differs = false;
  for (size_t k = 0; k < c.board(0).objects.size() && !differs; ++k)
    differs = !(c.board(0).objects[k].points == a.board(0).objects[k].points) ||
              c.board(0).objects[k].type != a.board(0).objects[k].type;
  EXPECT_TRUE(differs);
}

// The rules the reader's validation would otherwise repair or drop.
void expectValidBoard(const Board& board) {
  const ObjectList& list = board.objects;
  // Component number to the count of its ID texts (first) and value texts (second).
  std::map<std::uint16_t, std::pair<int, int>> idAndValueTexts;
  // Component number to the count of its members that are not component texts.
  std::map<std::uint16_t, int> otherMembers;
  for (const LayoutObject& o : list) {
    // ASSERT leaves this function at the first unknown kind or invalid layer, so the later checks
    // only see usable objects.
    ASSERT_TRUE(isCurrentKind(o.type)) << int(o.type);
    ASSERT_TRUE(isValidLayer(o.layer)) << int(o.layer);
    // A board whose header has no inner layers may not use I1 or I2.
    if (!board.header.innerLayers) { EXPECT_FALSE(o.layer == Layer::I1 || o.layer == Layer::I2); }
    switch (o.type) {
      case Kind::Track:
      // Tracks and zones need at least two points.
      case Kind::Zone: EXPECT_GE(o.points.size(), 2u); break;
      case Kind::Pad:
        // The number of outline points a pad stores depends on its form, as padPointCount gives
        // it.
        EXPECT_EQ(int(o.points.size()), padPointCount(o.form)) << "form " << int(o.form);
        EXPECT_TRUE(isCopperLayer(o.layer));
        // Without the option flag, all four bytes of the spoke word must equal byte 0; for
        // example, byte 0x05 times 0x01010101 gives 0x05050505.
        if (!o.option) { EXPECT_EQ(std::uint32_t(o.spokes), o.spokeByte(0) * 0x01010101u); }
        break;
      // An SMD pad is stored as its four corners.
      case Kind::Smd: EXPECT_EQ(o.points.size(), 4u); break;
      // A circle's inner size may not exceed its outer size.
      case Kind::Circle: EXPECT_LE(o.size2, o.size1); break;
      case Kind::Text:
        // A text needs strokes and a rotation in 0..359 degrees.
        EXPECT_FALSE(o.strokes.empty()) << o.text;
        EXPECT_GE(o.textRotation(), 0);
        EXPECT_LT(o.textRotation(), 360);
        for (const TextStroke& s : o.strokes) {
          // Each stroke is a track of at least two points on the text's own layer.
          EXPECT_EQ(s.type, Kind::Track);
          EXPECT_EQ(s.layer, o.layer);
          EXPECT_GE(s.points.size(), 2u);
        }
        {
          // the strokes are the ones of the stroke font for its string
          LayoutObject again = o;
          // Strokes are rebuilt on a copy from the text's string; only the stroke count is
          // compared with the stored strokes.
          generateStrokes(again);
          EXPECT_EQ(again.strokes.size(), o.strokes.size()) << o.text;
        }
        break;
    }
    // Cutouts are allowed only on copper layers.
    if (o.cutout) { EXPECT_TRUE(isCopperLayer(o.layer)); }
    // The mask-only flag must agree with isMaskOnlyZone.
    if (o.maskOnly) { EXPECT_TRUE(o.isMaskOnlyZone()); }
    // Each connection must name an existing pad-like object that lists this object back exactly
    // once, so links are two-way with no duplicates.
    for (ObjectId c : o.connections) {
      const LayoutObject* partner = list.find(c);
      ASSERT_NE(partner, nullptr);
      EXPECT_TRUE(partner->isPadLike());
      EXPECT_EQ(std::count(partner->connections.begin(), partner->connections.end(), o.id()), 1);
    }
    // An autorouted object's start and end must both be present in the list.
    if (o.autorouted) {
      EXPECT_NE(list.find(o.routeStart), nullptr);
      EXPECT_NE(list.find(o.routeEnd), nullptr);
    }
    // Sorts component members into ID texts, value texts and other members.
    if (o.component) {
      if (o.isIdText()) idAndValueTexts[o.component].first++;
      else if (o.isValueText()) idAndValueTexts[o.component].second++;
      else otherMembers[o.component]++;
    } else {
      // An object outside any component may not be a component text.
      EXPECT_FALSE(o.isComponentText());
    }
  }
  // Every component: one ID text, one value text, at least one other object;
  // numbers dense from 1 so renumbering on loading changes nothing.
  EXPECT_EQ(idAndValueTexts.size(), otherMembers.size());
  // The map iterates its keys in ascending order, so counting up from 1 checks that the numbers
  // have no gaps; for example, {1, 2, 4} fails at 4.
  std::uint16_t expected = 1;
  for (const auto& [number, texts] : idAndValueTexts) {
    EXPECT_EQ(number, expected++);
    // Exactly one ID text and one value text per component.
    EXPECT_EQ(texts, std::make_pair(1, 1)) << "component " << number;
    // operator[] adds a zero entry for a component with no other members, so a component made of
    // texts alone fails here.
    EXPECT_GT(otherMembers[number], 0);
  }
  // Group numbers used anywhere on the board, sorted by the set; like component numbers, they must
  // run 1, 2, 3 with no gaps.
  std::set<std::int32_t> groups;
  for (const LayoutObject& o : list) groups.insert(o.groups.begin(), o.groups.end());
  std::int32_t g = 1;
  for (std::int32_t n : groups) EXPECT_EQ(n, g++);
}

// Three seeds with three boards each; SCOPED_TRACE adds the board's name to any failure.
TEST(Generator, BoardsKeepTheReadersRules) {
  for (std::uint32_t seed : {1u, 2u, 99u}) {
    const Project p = generateProject({.seed = seed, .objects = 5000, .boards = 3});
    for (const auto& b : p.boards) {
      SCOPED_TRACE(b->name);
      expectValidBoard(*b);
    }
  }
}

// Each named feature must occur at least once across both boards of one large project.
TEST(Generator, CoversTheRealisticMix) {
  const Project p = generateProject({.seed = 3, .objects = 20000, .boards = 2});
  std::set<int> padForms;
  std::map<std::string, int> seen;
  for (const auto& b : p.boards) {
    for (const LayoutObject& o : b->objects) {
      // Vias are left out, so the nine forms must all come from ordinary pads.
      if (o.type == Kind::Pad && !o.via) padForms.insert(o.form);
      if (o.type == Kind::Pad && padRotation(o) != 0) seen["turned pad"]++;
      if (o.type == Kind::Smd && smdRotation(o) != 0) seen["turned smd"]++;
      if (o.isVia()) seen["via"]++;
      if (o.type == Kind::Track && o.autorouted) seen["autorouted"]++;
      if (o.type == Kind::Track && o.form) seen["flat caps"]++;
      if (o.type == Kind::Zone && o.hatched()) seen["hatched"]++;
      if (o.type == Kind::Zone && o.cutout) seen["keep-out"]++;
      if (o.isMaskOnlyZone()) seen["mask-only"]++;
      // A circle counts as an arc when its start and stop angles differ, and as a ring when they
      // are equal and it has an inner size.
      if (o.type == Kind::Circle && o.startAngle() != o.stopAngle()) seen["arc"]++;
      if (o.type == Kind::Circle && o.size2 > 0 && o.startAngle() == o.stopAngle()) seen["ring"]++;
      if (o.type == Kind::Circle && o.filled()) seen["disc"]++;
      if (o.type == Kind::Text && o.form == 0) seen["plain text"]++;
      if (o.isIdText() && o.componentData().usePickPlace) seen["pick and place"]++;
      if (o.layer == Layer::I1 || o.layer == Layer::I2) seen["inner layer"]++;
      if (!o.connections.empty()) seen["rubberband"]++;
      if (o.groups.size() > 1) seen["nested group"]++;
      if (o.isPadLike() && o.thermal) seen["thermal"]++;
    }
    // Counted once per board whose header has the ground plane on C2.
    if (b->header.groundPlaneOn(Layer::C2)) seen["ground plane"]++;
  }
  // All nine pad forms, 1 to 9, must be present.
  EXPECT_EQ(padForms, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (const char* feature : {"turned pad", "turned smd", "via", "autorouted", "flat caps", "hatched", "keep-out",
                              "mask-only", "arc", "ring", "disc", "plain text", "pick and place", "inner layer",
                              "rubberband", "nested group", "thermal", "ground plane"})
    EXPECT_GT(seen[feature], 0) << feature;
}

// Board coordinates run from x 0 to the width and from y 0 down to minus the height; every stored
// point must lie in that box.
TEST(Generator, BoardIsSizedToHoldItsParts) {
  const Project p = generateProject({.seed = 5, .objects = 4000, .boards = 1});
  const Board& b = p.board(0);
  for (const LayoutObject& o : b.objects) {
    for (PointF pt : o.points) {
      EXPECT_GE(pt.x, 0);
      EXPECT_LE(pt.x, b.header.width);
      EXPECT_LE(pt.y, 0);
      EXPECT_GE(pt.y, -b.header.height);
    }
  }
}

}  // namespace
}  // namespace tracora::gen
