// SPDX-License-Identifier: GPL-3.0-or-later
// The Connection mode between its two clicks: the line from the first pad
// to the pointer, the pad a press would take, and what the right button
// does; the Test mode's right button.
#include <gtest/gtest.h>

#include <optional>

#include "EditorTestBoard.h"
#include "editor/ConnectionTools.h"
#include "editor/ModeController.h"

namespace tracora {
namespace {

using test::EditorBoard;

// Builds a pointer event at board coordinates. The default Button::None makes it a plain move.
PointerEvent at(float x, float y, Button button = Button::None) {
  PointerEvent e{{x, y}};
  e.button = button;
  return e;
}

// Before each test: two pads 200000 apart, zoom 0.002, and the controller already in Connection
// mode.
struct Pending : ::testing::Test {
  EditorBoard b;
  std::unique_ptr<ModeController> modes;
  void SetUp() override {
    b.add(test::pad(100000, -100000));
    b.add(test::pad(300000, -100000));
    b.board().header.zoom = 0.002;
    modes = std::make_unique<ModeController>(b.editor);
    modes->setMouseMode(MouseMode::Connection);
  }
  // The cast is only valid while Connection mode is active. The tests read the tool's pending line
  // and marks through it.
  ConnectionTool& tool() { return *dynamic_cast<ConnectionTool*>(modes->tool()); }
  // Moves to the point and presses there, as the canvas does.
  ToolResponse click(float x, float y, Button button = Button::Left) {
    // Moving first makes the tool's hover state match the point that is pressed.
    modes->move(at(x, y));
    return modes->press(at(x, y, button));
  }
};

TEST_F(Pending, theLineRunsFromTheFirstPadToThePointer) {
  struct Step {
    const char* what;
    std::function<void(Pending&)> act;
    std::optional<PointF> lineEnd;  // none: no line
    int highlighted;                // index of the marked pad, or -1
  } steps[] = {
      {"hovering a pad marks it", [](Pending& p) { p.modes->move(at(100000, -100000)); }, std::nullopt, 0},
      {"the first click starts the line", [](Pending& p) { p.click(100000, -100000); }, PointF{100000, -100000}, 0},
      {"the line follows the pointer",
       [](Pending& p) { p.modes->move(at(200000, -150000)); }, PointF{200000, -150000}, -1},
      {"over the second pad", [](Pending& p) { p.modes->move(at(300000, -100000)); }, PointF{300000, -100000}, 1},
      {"the second click connects and ends the line", [](Pending& p) { p.click(300000, -100000); }, std::nullopt, 1},
  };
  // The steps run in order on one fixture, so each depends on the state the previous one left.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*this);
    const auto line = tool().pendingLine();
    ASSERT_EQ(line.has_value(), s.lineEnd.has_value());
    if (line) {
      // The line always starts at the first pad's centre, wherever the pointer is.
      EXPECT_FLOAT_EQ(line->from.x, 100000);
      EXPECT_FLOAT_EQ(line->from.y, -100000);
      EXPECT_FLOAT_EQ(line->to.x, s.lineEnd->x);
      EXPECT_FLOAT_EQ(line->to.y, s.lineEnd->y);
    }
    // -1 becomes the empty ObjectId, meaning no pad is marked.
    const ObjectId want = s.highlighted < 0 ? ObjectId{} : b.objects()[size_t(s.highlighted)].id();
    EXPECT_EQ(tool().highlighted(), want);
    // The mark is not the selection.
    EXPECT_FALSE(b.objects()[0].selected || b.objects()[1].selected);
  }
  // The last step made exactly one connection on the first pad.
  EXPECT_EQ(b.objects()[0].connections.size(), 1u);
}

TEST_F(Pending, theRightButtonDropsTheLineThenLeavesTheMode) {
  click(100000, -100000);
  ASSERT_TRUE(tool().pendingLine());
  // The first right press only drops the pending line; the mode stays Connection.
  EXPECT_EQ(click(200000, -200000, Button::Right), ToolResponse::Cancelled);
  EXPECT_EQ(modes->mouseMode(), MouseMode::Connection);
  EXPECT_FALSE(tool().pendingLine());
  // With no line pending, the next right press leaves for Standard mode.
  EXPECT_EQ(click(200000, -200000, Button::Right), ToolResponse::EndMode);
  EXPECT_EQ(modes->mouseMode(), MouseMode::Standard);
  EXPECT_TRUE(b.objects()[0].connections.empty());
  // Nothing was committed, so the undo history stays empty.
  EXPECT_TRUE(b.board().history.undo.empty());
}

TEST_F(Pending, aConnectionUnderThePointerIsMarkedNotSelected) {
  click(100000, -100000);
  click(300000, -100000);
  ASSERT_EQ(b.objects()[0].connections.size(), 1u);
  // The point is 500 below the line between the pads, close enough to mark it.
  modes->move(at(200000, -100500));
  const auto line = tool().highlightedLine();
  ASSERT_TRUE(line);
  // The marked line comes back as the pair of pad ids, first pad first.
  EXPECT_EQ(line->first, b.objects()[0].id());
  EXPECT_EQ(line->second, b.objects()[1].id());
  EXPECT_FALSE(b.objects()[0].selected || b.objects()[1].selected);
  // A selection made before stays as it is.
  b.objects()[1].selected = 1;
  // Moving away clears the mark but leaves the earlier selection alone.
  modes->move(at(200000, -200000));
  EXPECT_FALSE(tool().highlightedLine());
  EXPECT_TRUE(b.objects()[1].selected);
}

TEST_F(Pending, aModeChangeDropsTheLine) {
  click(100000, -100000);
  // Setting the same mode again still drops the pending line.
  modes->setMouseMode(MouseMode::Connection);
  EXPECT_FALSE(tool().pendingLine());
}

TEST(TestMode, theRightButtonLeavesIt) {
  EditorBoard b;
  ModeController modes(b.editor);
  modes.setMouseMode(MouseMode::Test);
  // In Test mode a right press ends the mode at once.
  EXPECT_EQ(modes.press(at(0, 0, Button::Right)), ToolResponse::EndMode);
  EXPECT_EQ(modes.mouseMode(), MouseMode::Standard);
}

}  // namespace
}  // namespace tracora

namespace tracora {
namespace {

TEST(ConnectedPads, aPadWithConnectionsShowsWhereTheyLead) {
  EditorBoard b;
  LayoutObject& a = b.add(test::pad(100000, -100000));
  LayoutObject& c = b.add(test::pad(300000, -100000));
  LayoutObject& d = b.add(test::pad(300000, -300000));
  b.add(test::pad(100000, -300000));  // no connections
  // Pad a is connected to c and d, each link stored on both ends.
  for (LayoutObject* partner : {&c, &d}) {
    a.connections.push_back(partner->id());
    partner->connections.push_back(a.id());
  }
  const auto ids = [&](std::initializer_list<int> indices) {
    std::vector<ObjectId> v;
    for (int i : indices) v.push_back(b.objects()[size_t(i)].id());
    return v;
  };
  struct Case {
    PointF p;
    std::vector<ObjectId> expected;
  } cases[] = {
      {{100000, -100000}, ids({0, 1, 2})},
      {{300000, -300000}, ids({2, 0})},
      {{100000, -300000}, {}},
      {{200000, -200000}, {}},
  };
  // A pad yields itself followed by its partners in the order stored on it; the unconnected pad
  // and empty space yield nothing.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.p.x);
    EXPECT_EQ(connectedPadsAt(b.board(), k.p, 0.01), k.expected);
  }
  // The query does not touch the selection.
  EXPECT_FALSE(a.selected || c.selected || d.selected);
}

}  // namespace
}  // namespace tracora
