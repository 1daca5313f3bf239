// SPDX-License-Identifier: GPL-3.0-or-later
// Connections between pads, the test mode and removing realised
// connections, through the editor's change path.

#include <gtest/gtest.h>

#include "EditorTestBoard.h"
#include "editor/ConnectionCommands.h"
#include "editor/ConnectionTools.h"
#include "editor/ModeController.h"

namespace tracora {
namespace {

using test::EditorBoard;
using test::pad;
using test::track;

size_t steps(EditorBoard& b) { return b.board().history.undo.size(); }

bool lists(const LayoutObject& o, const LayoutObject& p) {
  return std::count(o.connections.begin(), o.connections.end(), p.id()) > 0;
}

TEST(Connections, ToggleConnectsAndDisconnectsWithUndo) {
  EditorBoard b;
  const ObjectId a = b.add(pad(100000, -100000)).id();
  const ObjectId c = b.add(pad(300000, -100000)).id();
  test::expectUndoRedoExact(b, [&] { EXPECT_TRUE(toggleConnection(b.editor, a, c)); });
  EXPECT_TRUE(lists(b.objects()[0], b.objects()[1]));
  EXPECT_TRUE(lists(b.objects()[1], b.objects()[0]));
  EXPECT_FALSE(toggleConnection(b.editor, c, a));  // connected already: removed
  EXPECT_TRUE(b.objects()[0].connections.empty());
  EXPECT_TRUE(b.objects()[1].connections.empty());
  EXPECT_FALSE(toggleConnection(b.editor, a, a));
  EXPECT_TRUE(b.project.modified);
}

TEST(Connections, RemoveTakesOnlyRealisedPairsFromBothEnds) {
  EditorBoard b;
  LayoutObject& p0 = b.add(pad(100000, -100000));
  LayoutObject& p1 = b.add(pad(300000, -100000));
  LayoutObject& p2 = b.add(pad(100000, -300000));
  b.add(track({{100000, -100000}, {300000, -100000}}));
  for (auto [x, y] : {std::pair{&p0, &p1}, std::pair{&p0, &p2}}) {
    x->connections.push_back(y->id());
    y->connections.push_back(x->id());
  }
  const size_t before = steps(b);
  const RemovedConnections r = removeRealisedConnections(b.editor);
  EXPECT_EQ(r.removed, 1u);
  EXPECT_EQ(r.remaining, 1u);
  EXPECT_EQ(steps(b), before + 1);
  EXPECT_FALSE(lists(b.objects()[0], b.objects()[1]));
  EXPECT_FALSE(lists(b.objects()[1], b.objects()[0]));
  EXPECT_TRUE(lists(b.objects()[0], b.objects()[2]));
  EXPECT_TRUE(lists(b.objects()[2], b.objects()[0]));
  // Nothing left to remove: no undo step.
  const RemovedConnections again = removeRealisedConnections(b.editor);
  EXPECT_EQ(again.removed, 0u);
  EXPECT_EQ(again.remaining, 1u);
  EXPECT_EQ(steps(b), before + 1);
  EXPECT_TRUE(b.editor.undo());
  EXPECT_TRUE(lists(b.objects()[0], b.objects()[1]) && lists(b.objects()[1], b.objects()[0]));
}

TEST(Connections, TestModeSelectsTheJoinedSet) {
  EditorBoard b;
  LayoutObject& p0 = b.add(pad(100000, -100000));
  b.add(pad(300000, -100000));
  LayoutObject& p2 = b.add(pad(100000, -300000));
  b.add(track({{100000, -100000}, {300000, -100000}}));
  p0.connections.push_back(p2.id());
  p2.connections.push_back(p0.id());
  ModeController modes(b.editor);
  modes.setMouseMode(MouseMode::Test);
  auto selected = [&] {
    std::string s;
    for (const LayoutObject& o : b.objects()) s += o.selected ? '1' : '0';
    return s;
  };
  PointerEvent click{{100000, -100000}};
  click.button = Button::Left;
  modes.press(click);
  EXPECT_EQ(selected(), "1101");
  modes.options.testFollowsConnections = true;
  modes.press(click);
  EXPECT_EQ(selected(), "1111");
  modes.setMouseMode(MouseMode::Standard);  // leaving clears
  EXPECT_EQ(selected(), "0000");
  EXPECT_FALSE(b.project.modified);
}

TEST(Connections, ConnectionModeClicksPadsAndLines) {
  EditorBoard b;
  b.add(pad(100000, -100000));
  b.add(pad(300000, -100000));
  b.board().header.zoom = 0.002;
  ModeController modes(b.editor);
  modes.setMouseMode(MouseMode::Connection);
  auto at = [](float x, float y) {
    PointerEvent e{{x, y}};
    e.button = Button::Left;
    return e;
  };
  modes.move(at(100000, -100000));
  modes.press(at(100000, -100000));
  modes.move(at(300000, -100000));
  EXPECT_EQ(modes.press(at(300000, -100000)), ToolResponse::Committed);
  ASSERT_EQ(b.objects()[0].connections.size(), 1u);
  // A click on the line between them removes it.
  EXPECT_TRUE(connectionAt(b.board(), {200000, -100500}, 0.002).has_value());
  EXPECT_FALSE(connectionAt(b.board(), {200000, -120000}, 0.002).has_value());
  modes.move(at(200000, -100500));
  EXPECT_EQ(modes.press(at(200000, -100500)), ToolResponse::Committed);
  EXPECT_TRUE(b.objects()[0].connections.empty());
  EXPECT_TRUE(b.objects()[1].connections.empty());
}

TEST(Connections, APadCarryingConnectionsStartsAndEndsOneInsteadOfLosingOne) {
  // A net of three pads in a row (A-B, B-C) and a fourth pad D; a small
  // pad E connected to A, smaller on the screen than the line's tolerance.
  EditorBoard b;
  for (float x : {100000.f, 300000.f, 500000.f}) b.add(pad(x, -100000));
  b.add(pad(300000, -300000));
  b.add(LayoutObject::makePad({100000, -300000}, Layer::C1, 1, 200, 400));
  b.board().header.zoom = 0.002;
  ObjectList& o = b.objects();
  const ObjectId A = o[0].id(), B = o[1].id(), C = o[2].id(), D = o[3].id(), E = o[4].id();
  ModeController modes(b.editor);
  modes.setMouseMode(MouseMode::Connection);
  auto click = [&](float x, float y) {
    PointerEvent e{{x, y}};
    modes.move(e);
    e.button = Button::Left;
    return modes.press(e);
  };
  click(100000, -100000);
  click(300000, -100000);
  click(300000, -100000);
  click(500000, -100000);
  click(100000, -100000);
  click(100000, -300000);
  ASSERT_TRUE(lists(*o.find(A), *o.find(B)));
  ASSERT_TRUE(lists(*o.find(B), *o.find(C)));
  ASSERT_TRUE(lists(*o.find(A), *o.find(E)));
  // A press on B, on its centre and off it, starts a connection; D ends it.
  for (float dx : {0.f, 5000.f}) {
    EXPECT_EQ(click(300000 + dx, -100000), ToolResponse::Preview);
    EXPECT_EQ(click(300000, -300000), ToolResponse::Committed);
    EXPECT_TRUE(lists(*o.find(B), *o.find(D)));
    EXPECT_TRUE(lists(*o.find(A), *o.find(B)) && lists(*o.find(B), *o.find(C)));
    // Again from D to B: ends on B and takes the new connection away.
    click(300000, -300000);
    EXPECT_EQ(click(300000 + dx, -100000), ToolResponse::Committed);
    EXPECT_FALSE(lists(*o.find(B), *o.find(D)));
    EXPECT_TRUE(lists(*o.find(A), *o.find(B)) && lists(*o.find(B), *o.find(C)));
  }
  // Beside the small pad, on its line's end, nothing is removed; on the
  // line away from its ends it is.
  EXPECT_EQ(click(100000, -298700), ToolResponse::Nothing);
  EXPECT_TRUE(lists(*o.find(A), *o.find(E)));
  EXPECT_EQ(click(100000, -200000), ToolResponse::Committed);
  EXPECT_FALSE(lists(*o.find(A), *o.find(E)));
}

}  // namespace
}  // namespace tracora
