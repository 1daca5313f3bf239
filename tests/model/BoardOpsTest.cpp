// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/BoardOps.h"

using namespace tracora;

namespace {

// Builds a project with boards A, B and C in that order, each 100000 by 100000, then clears
// modified so a test can see whether the operation under test sets it again.
Project threeBoards() {
  Project p;
  for (const char* name : {"A", "B", "C"}) addBoard(p, name, 100000, 100000);
  p.modified = false;
  return p;
}

// Joins the board names in list order, so "BAC" means B is first; this only reads back an order
// because each name used here is a single character.
std::string order(const Project& p) {
  std::string s;
  for (const auto& b : p.boards) s += b->name;
  return s;
}

}  // namespace

// A French default board is named "Carte 1", and its tab caption adds a trailing space.
TEST(BoardOps, NewBoardDefaults) {
  Project p;
  addDefaultBoard(p, Language::French);
  const Board& b = p.board(0);
  EXPECT_EQ(b.name, "Carte 1");
  EXPECT_EQ(b.tabCaption(), "Carte 1 ");
  EXPECT_EQ(b.header.width, 1600000);
  EXPECT_EQ(b.header.originY, -1000000);
  EXPECT_EQ(b.header.grid, 12700);
  EXPECT_EQ(b.header.activeLayerCode(), Layer::C2);
  EXPECT_EQ(b.header.templateColour[1], 65280);
  // With the last argument true, the added board reports originY 0 rather than the default board's
  // -1000000, and it becomes the active board at index 1.
  addBoard(p, "Top", 1000, 2000, true);
  EXPECT_EQ(p.board(1).header.originY, 0);
  EXPECT_EQ(p.activeBoard, 1);
}

TEST(BoardOps, MovesOfTheActiveBoard) {
  // Each case gives the active index before the move, the move, the expected name order, the
  // active index afterwards, and whether the call reports a move.
  struct Case {
    int active;
    BoardMove move;
    const char* expected;
    int newActive;
    bool moved;
  };
  // A move past either end returns false and changes nothing. Otherwise the active index follows
  // the moved board: with A active, ToFarRight gives "BCA" and active 2.
  const Case cases[] = {
      {0, BoardMove::OneLeft, "ABC", 0, false},   {0, BoardMove::ToFarLeft, "ABC", 0, false},
      {2, BoardMove::OneRight, "ABC", 2, false},  {0, BoardMove::OneRight, "BAC", 1, true},
      {0, BoardMove::ToFarRight, "BCA", 2, true}, {2, BoardMove::ToFarLeft, "CAB", 0, true},
      {1, BoardMove::OneLeft, "BAC", 0, true},
  };
  for (const Case& c : cases) {
    Project p = threeBoards();
    p.activeBoard = c.active;
    EXPECT_EQ(moveActiveBoard(p, c.move), c.moved);
    EXPECT_EQ(order(p), c.expected);
    EXPECT_EQ(p.activeBoard, c.newActive);
    // The modified flag is set exactly when a move happened and stays false for a refused one.
    EXPECT_EQ(p.modified, c.moved);
  }
  // With one board there is nowhere to move, so even OneRight is refused and the project stays
  // unmodified.
  Project single;
  addBoard(single, "Only", 1, 1);
  single.modified = false;
  EXPECT_FALSE(moveActiveBoard(single, BoardMove::OneRight));
  EXPECT_FALSE(single.modified);
}

TEST(BoardOps, DeleteRefusesTheLastBoard) {
  Project p = threeBoards();
  // After C is removed, the active index is 1, which is B, the last remaining board.
  EXPECT_TRUE(deleteBoard(p, 2));
  EXPECT_EQ(order(p), "AB");
  EXPECT_EQ(p.activeBoard, 1);
  EXPECT_TRUE(deleteBoard(p, 0));
  // The single remaining board cannot be deleted, so the call returns false and "B" stays.
  EXPECT_FALSE(deleteBoard(p, 0));
  EXPECT_EQ(order(p), "B");
}

TEST(BoardOps, CopiedBoardConnectsItsOwnCopies) {
  Project p;
  addBoard(p, "Src", 100000, 100000);
  ObjectList& src = p.board(0).objects;
  LayoutObject& a = src.append(LayoutObject::makePad({0, 0}, Layer::C1, 1, 100, 200));
  LayoutObject& b = src.append(LayoutObject::makeSmd({1000, 0}, 100, Layer::C1, 100));
  // The pad and the SMD list each other, so both directions of the link must be remapped in the
  // copy.
  a.connections = {b.id()};
  b.connections = {a.id()};
  LayoutObject t = LayoutObject::makeTrack(100, Layer::C1);
  t.points = {{0, 0}, {1000, 0}};
  t.autorouted = 1;
  // The track names its route ends by object id, so these references must also be moved onto the
  // copied objects.
  t.routeStart = a.id();
  t.routeEnd = b.id();
  src.append(std::move(t));
  // A non-default grid is set so the copy can be checked to carry the source header over.
  p.board(0).header.grid = 2540;

  // The copy is appended after the existing boards, so with one source board its index is 1.
  const int index = copyBoard(p, 0, Language::English);
  ASSERT_EQ(index, 1);
  const Board& copy = p.board(1);
  EXPECT_EQ(copy.name, "Copy of Src");
  EXPECT_EQ(copy.header.grid, 2540);
  const ObjectList& list = copy.objects;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.find(list[0].connections.at(0)), &list[1]);
  EXPECT_EQ(list.find(list[1].connections.at(0)), &list[0]);
  EXPECT_EQ(list.find(list[2].routeStart), &list[0]);
  EXPECT_EQ(list.find(list[2].routeEnd), &list[1]);
  EXPECT_EQ(src.find(list[0].connections[0]), nullptr);  // nothing points back into the source
  // Copying a whole board leaves the source objects' copied marker at 0, whereas copyAsNew on a
  // single object sets it to 1.
  EXPECT_EQ(src[0].copied, 0);
  EXPECT_TRUE(p.modified);
}

TEST(BoardOps, CopyIsNamedAfterTheWholeTrimmedName) {
  struct Case {
    Language language;
    const char* source;
    const char* copy;
  };
  // The source name loses its outer spaces and tabs before the language's prefix is added. A name
  // made only of blanks leaves just the prefix with its trailing space, and the source board keeps
  // its untrimmed name.
  const Case cases[] = {
      {Language::English, "  Power supply, second revision ", "Copy of Power supply, second revision"},
      {Language::German, "Netzteil", "Kopie von Netzteil"},
      {Language::French, "\tAlim ", "Copie de Alim"},
      {Language::English, "   ", "Copy of "},
  };
  for (const Case& c : cases) {
    Project p;
    addBoard(p, c.source, 100000, 100000);
    ASSERT_EQ(copyBoard(p, 0, c.language), 1);
    EXPECT_EQ(p.board(1).name, c.copy) << c.source;
    EXPECT_EQ(p.board(0).name, c.source);
  }
}

TEST(BoardOps, NewBoardDialogComputations) {
  NewBoardInput rect{NewBoardKind::Rectangle, 160, 100, 20, 0};
  // Sizes are scaled by 10000 and the third number is added on both sides: (160 + 2·20)·10000 =
  // 2000000 wide and (100 + 40)·10000 = 1400000 high.
  NewBoardPlan plan = planNewBoard(rect, false);
  EXPECT_EQ(plan.width, 2000000);
  EXPECT_EQ(plan.height, 1400000);
  ASSERT_TRUE(plan.outline);
  const auto& pts = plan.outline->points;
  // The outline is closed, so its five points end where they start. It runs from one inner corner
  // at (200000, -200000) to the opposite corner at (1800000, -1200000), with y growing downward as
  // a negative value.
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_EQ(pts.front(), (PointF{200000, -200000}));
  EXPECT_EQ(pts.back(), (PointF{200000, -200000}));
  EXPECT_EQ(pts[2], (PointF{1800000, -1200000}));
  EXPECT_EQ(plan.outline->layer, Layer::O);
  EXPECT_EQ(plan.outline->clearance, 0);
  EXPECT_EQ(plan.outline->width, kNewBoardOutlineWidth);
  // The origin is the outline's lower left corner by default; with true it is the upper left
  // corner, (200000, -200000).
  EXPECT_EQ(plan.origin, (std::pair{200000, -1200000}));
  EXPECT_EQ(planNewBoard(rect, true).origin, (std::pair{200000, -200000}));

  NewBoardInput round{NewBoardKind::Round, 0, 0, 0, 500};
  EXPECT_FALSE(planNewBoard(round, false).tooBig());
  // A round board of 500 with no margin fits, but 480 plus 20 on each side, 520 in total, is
  // flagged too big. addPlannedBoard then returns -1 and adds no board.
  round = {NewBoardKind::Round, 0, 0, 20, 480};
  NewBoardPlan tooBig = planNewBoard(round, false);
  EXPECT_TRUE(tooBig.tooBig());
  Project p;
  EXPECT_EQ(addPlannedBoard(p, "X", tooBig, false), -1);
  EXPECT_EQ(p.boardCount(), 0u);

  round = {NewBoardKind::Round, 0, 0, 10, 100};
  // For a 100 circle with 10 on each side, the board is 1200000 across and the centre sits at half
  // of that, (600000, -600000).
  NewBoardPlan circle = planNewBoard(round, false);
  ASSERT_TRUE(circle.outline);
  EXPECT_EQ(circle.outline->x, 600000.0f);
  EXPECT_EQ(circle.outline->y, -600000.0f);
  EXPECT_EQ(circle.outline->size1 - circle.outline->size2, float(kNewBoardOutlineWidth));
  EXPECT_EQ(circle.outline->size1 + circle.outline->size2, 1000000.0f);  // the mid radius is the diameter's half
  // The origin is the lower left of the circle's bounding square: 600000 - 500000 = 100000 and
  // -600000 - 500000 = -1100000.
  EXPECT_EQ(circle.origin, (std::pair{100000, -1100000}));
  const int index = addPlannedBoard(p, "Round", circle, false);
  // The planned board holds only the outline object and takes its originY from the plan.
  EXPECT_EQ(p.board(size_t(index)).objects.size(), 1u);
  EXPECT_EQ(p.board(size_t(index)).header.originY, -1100000);
}

TEST(BoardOps, NumbersAreCompactedInOrder) {
  ObjectList list;
  LayoutObject a = LayoutObject::makeTrack(1, Layer::C1);
  a.groups = {7, 30};
  a.component = 12;
  LayoutObject b = LayoutObject::makeTrack(1, Layer::C1);
  b.groups = {30};
  b.component = 5;
  list.append(std::move(a));
  list.append(std::move(b));
  // Group numbers 7 and 30 become 1 and 2 by ascending value. Components are likewise renumbered
  // by value, 5 to 1 and 12 to 2, regardless of list order.
  compactGroupNumbers(list);
  renumberComponents(list);
  EXPECT_EQ(list[0].groups, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(list[1].groups, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(list[0].component, 2);
  EXPECT_EQ(list[1].component, 1);
}
