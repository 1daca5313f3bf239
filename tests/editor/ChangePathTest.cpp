// SPDX-License-Identifier: GPL-3.0-or-later
// The change path and undo history: every edit goes back byte for byte.
#include <gtest/gtest.h>

#include "editor/Editor.h"
#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"
#include "model/GeometryTransform.h"

namespace tracora {
namespace {

// Tests the editor's change path: an edit is made through a BoardChange from editor.change(), and
// when that object goes out of scope the edit becomes one undo step on the active board's history.
// The fixture builds a generated two-board project and an Editor over it, and counts the
// commandStates and boardResized refresh callbacks. file() serialises the whole project, so each
// undo and redo can be compared byte for byte with the state it should restore. The tests also
// cover step names, nested changes joining the outer one, repaint areas, the modified flag,
// dropSnapshot and cancel, the undo limit, per-board stacks and the modes in which undo is
// refused.
Project twoBoards() {
  gen::GeneratorOptions o;
  o.objects = 400;
  o.boards = 2;
  o.seed = 7;
  return gen::generateProject(o);
}

// The first text with at least two strokes.
size_t firstText(const BoardChange& c) {
  // Returns the index of the first Text object with more than one stroke, so that the shape edits
  // below can drop a stroke and still leave one.
  for (size_t i = 0; i < c.objects().size(); ++i)
    if (c.objects()[i].type == Kind::Text && c.objects()[i].strokes.size() > 1) return i;
  // ADD_FAILURE marks the test failed without leaving it, so the caller still gets a usable index,
  // 0.
  ADD_FAILURE() << "no text";
  return 0;
}

struct Fixture : ::testing::Test {
  // Members initialise in declaration order, so the project must stay declared before the editor
  // that is built over it.
  Project project = twoBoards();
  Editor editor{project};
  int refreshes = 0;
  int resizes = 0;
  void SetUp() override {
    // Each counter goes up once per callback run; tests compare the counts before and after an
    // edit or an undo.
    editor.refresh.commandStates.push_back([this] { ++refreshes; });
    editor.refresh.boardResized.push_back([this] { ++resizes; });
  }
  QByteArray file() const { return writeProject(project); }
  // The active board, chosen by project.activeBoard; tests that switch boards change what this
  // returns.
  Board& board() { return *editor.board(); }
};

TEST_F(Fixture, UndoAndRedoGiveBackEveryKindOfEditByteForByte) {
  struct Case {
    const char* name;
    std::function<void(BoardChange&)> edit;
  };
  // Each case runs against the same starting bytes, because the loop ends every case by undoing it
  // again.
  const std::vector<Case> cases = {
      {"modify twice", [](BoardChange& c) { c.modify(2).x += 1000; c.modify(2).y -= 5; }},
      {"append", [](BoardChange& c) { c.append(LayoutObject::makeCircle({1, 2}, 300, 1, 0)); }},
      {"insert in the middle", [](BoardChange& c) { c.insert(5, LayoutObject::makeTrack(200, 3)); }},
      {"remove scattered",
       [](BoardChange& c) { c.removeIf([](const LayoutObject& o) { return o.type == Kind::Track; }); }},
      {"modify then remove it", [](BoardChange& c) { c.modify(3).layer = 2; c.removeAt({1, 3, 4}); }},
      {"append then modify it", [](BoardChange& c) { c.modify(c.append(LayoutObject::makeTrack(9, 1))).width = 7; }},
      {"origin and size", [](BoardChange& c) { c.setOrigin(10, -20); c.setSize(700000, 800000); }},
      // A repositioned object keeps its shape; its coordinates are recorded
      // apart from the rest.
      {"turn a text", [](BoardChange& c) { rotate(c.reposition(firstText(c)), {5000, 7000}, 90); }},
      {"turn a text, then change its shape",
       [](BoardChange& c) {
         // Reposition and modify hit the same text in one step, so the step must hold both the new
         // coordinates and the shape change.
         const size_t t = firstText(c);
         rotate(c.reposition(t), {5000, 7000}, 90);
         LayoutObject& text = c.modify(t);
         text.strokes.pop_back();
         text.strokes.front().points.push_back({1, 2});
         text.strokes.front().layer = 2;
       }},
      {"change a shape, then move it and others",
       [](BoardChange& c) {
         const size_t t = firstText(c);
         c.modify(t).strokes.front().points.pop_back();
         // The text is repositioned twice and object 1 once in the same step, after the text's
         // shape was already changed.
         for (size_t i : {t, size_t(1), t}) translate(c.reposition(i), 300, -40);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const QByteArray before = file();
    {
      // The scope ends here so that the change is recorded as a step before the file is read
      // again.
      BoardChange c = editor.change();
      k.edit(c);
    }
    const QByteArray after = file();
    // The edit must change the bytes; a change that changes nothing leaves no step, and the undo
    // below would then fail.
    ASSERT_NE(before, after);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(file(), before);
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(file(), after);
    // The last undo restores the starting bytes for the next case; the undone step stays on redo
    // until the next change empties it.
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(file(), before);
  }
}

TEST_F(Fixture, StepsOverARepositionedObjectGoBackInTurn) {
  // A turned text whose shape a later step changes: the turn is taken back
  // only after the shape is, and redone before it.
  size_t t = 0;
  const QByteArray start = file();
  {
    BoardChange c = editor.change();
    t = firstText(c);
    // The first step only repositions the text; the second step, made separately, changes its
    // shape.
    rotate(c.reposition(t), {100, 200}, 45);
  }
  const QByteArray turned = file();
  {
    BoardChange c = editor.change();
    LayoutObject& text = c.modify(t);
    text.strokes.erase(text.strokes.begin());
    text.strokes.back().points.push_back({3, 4});
  }
  const QByteArray reshaped = file();
  // Undo takes back the newest step first, so the shape comes back before the turn, and redo
  // replays them in the opposite order.
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(file(), turned);
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(file(), start);
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(file(), turned);
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(file(), reshaped);
}

TEST_F(Fixture, AStepIsNamedByItsCommandOrByWhatItRecordedAndKeepsItsNameThroughUndoAndRedo) {
  // Reads the label of the top step on the redo stack when redo is true, otherwise on the undo
  // stack.
  const auto newest = [this](bool redo) {
    const auto& stack = redo ? board().history.redo : board().history.undo;
    return stack.back()->label();
  };
  {
    BoardChange c = editor.change();
    c.append(LayoutObject::makeTrack(8000, Layer::C1));
    c.modify(c.objects().size() - 1).width = 9000;  // drawing shapes what it added
  }
  // The object was appended and then modified in the same step, yet the step is named by the add
  // alone.
  EXPECT_EQ(newest(false), (UndoLabel{UndoAction::Add, 1}));
  {
    BoardChange c = editor.change();
    c.removeAt({0, 1, 2});
  }
  EXPECT_EQ(newest(false), (UndoLabel{UndoAction::Delete, 3}));
  {
    BoardChange c = editor.change();
    c.modify(0).width += 1;
    c.modify(1).width += 1;
  }
  EXPECT_EQ(newest(false), (UndoLabel{UndoAction::Change, 2}));
  {
    BoardChange c = editor.change();
    // An explicit name overrides the one the recorded edits would give.
    c.name(UndoAction::Move, 5);
    c.reposition(0);
    // A change joining the open one leaves its name alone.
    BoardChange inner = editor.change();
    inner.name(UndoAction::Rotate, 1);
    inner.modify(1).width += 1;
  }
  // The outer and inner changes make a single step, and it keeps the outer change's Move name
  // instead of the inner Rotate.
  EXPECT_EQ(newest(false), (UndoLabel{UndoAction::Move, 5}));
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(newest(true), (UndoLabel{UndoAction::Move, 5}));
  EXPECT_EQ(newest(false), (UndoLabel{UndoAction::Change, 2}));
  ASSERT_TRUE(editor.undo());
  // These undo the Change step and then the Delete step, so Delete is now on top of redo.
  ASSERT_TRUE(editor.undo());
  // An undone delete is still a delete when it is redone.
  EXPECT_EQ(newest(true), (UndoLabel{UndoAction::Delete, 3}));
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(newest(false), (UndoLabel{UndoAction::Delete, 3}));
}

TEST_F(Fixture, ARefreshRunsOncePerChangeAndTheProjectIsModified) {
  project.modified = false;
  {
    BoardChange c = editor.change();
    c.modify(0).x += 1;
    c.modify(1).x += 1;
    // The inner change joins the open outer one, so all three edits become one step and one
    // refresh when the outer scope ends.
    BoardChange inner = editor.change();  // joins the outer step
    inner.modify(2).x += 1;
  }
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(project.modified);
  // The fixture is new for this test, so the single step here is the whole undo stack.
  EXPECT_EQ(board().history.undo.size(), 1u);
}

TEST_F(Fixture, TheRepaintCoversTheOldAndTheNewPlaceOfAMovedObject) {
  ChangedArea painted;
  editor.refresh.repaint.push_back([&](const ChangedArea& a) { painted = a; });
  size_t pad = 0;
  while (board().objects[pad].type != Kind::Smd) ++pad;  // a small object
  const LayoutObject& o = board().objects[pad];
  // The position is copied before the edit, because o refers to the object the change is about to
  // move.
  const PointF old{o.x, o.y};
  {
    BoardChange c = editor.change();
    LayoutObject& m = c.modify(pad);
    m.x += 900000;
    // The position and every point move by the same amount, so the whole object shifts 900000 to
    // the right.
    for (PointF& p : m.points) p.x += 900000;
  }
  // A moved object must give a bounded area, not a repaint of the whole board.
  ASSERT_FALSE(painted.everything);
  // Inclusive test of a point against the painted board rectangle; it must hold for both the old
  // and the new position.
  const auto covers = [&](float x, float y) {
    return painted.board.minX <= x && x <= painted.board.maxX && painted.board.minY <= y && y <= painted.board.maxY;
  };
  EXPECT_TRUE(covers(old.x, old.y));
  EXPECT_TRUE(covers(old.x + 900000, old.y));
}

TEST_F(Fixture, AChangeThatChangesNothingLeavesNoStepAndNoModifiedFlag) {
  project.modified = false;
  { BoardChange c = editor.change(); }
  EXPECT_FALSE(editor.canUndo());
  EXPECT_FALSE(project.modified);
}

TEST_F(Fixture, DropSnapshotTakesTheStepBackAndRestoresTheModifiedFlag) {
  project.modified = false;
  const QByteArray before = file();
  {
    BoardChange c = editor.change();
    c.append(LayoutObject::makeTrack(200, 1));  // a one-click track
  }
  EXPECT_TRUE(project.modified);
  // dropSnapshot takes the newest step back, restores the bytes and the modified flag from before
  // it, and leaves nothing to undo.
  editor.dropSnapshot();
  EXPECT_EQ(file(), before);
  EXPECT_FALSE(project.modified);
  EXPECT_FALSE(editor.canUndo());

  BoardChange open = editor.change();
  open.append(LayoutObject::makeTrack(200, 1));
  // Cancelling an open change reverts its append before the change goes out of scope, and the
  // modified flag stays false.
  open.cancel();
  EXPECT_EQ(file(), before);
  EXPECT_FALSE(project.modified);
}

TEST_F(Fixture, TheLimitKeepsLPlusOneStepsAndLoweringItTrimsEveryBoard) {
  editor.setUndoLimit(0);
  // Each statement opens a temporary change that ends at the semicolon, so each is its own step;
  // with limit 0 one step is still kept.
  for (int i = 0; i < 3; ++i) editor.change().modify(0).x += 1;
  EXPECT_EQ(board().history.undo.size(), 1u);
  editor.setUndoLimit(5);
  for (int i = 0; i < 10; ++i) editor.change().modify(0).x += 1;
  // A limit of 5 keeps 6 steps: the rule is limit plus one.
  EXPECT_EQ(board().history.undo.size(), 6u);
  project.activeBoard = 1;
  for (int i = 0; i < 4; ++i) editor.change().modify(0).x += 1;
  // Lowering the limit to 1 trims both boards to 2 steps, the inactive board 0 as well as board 1,
  // which had 4.
  editor.setUndoLimit(1);
  EXPECT_EQ(project.board(0).history.undo.size(), 2u);
  EXPECT_EQ(project.board(1).history.undo.size(), 2u);
}

TEST_F(Fixture, EachBoardHasItsOwnStacksAndANewChangeEmptiesRedo) {
  editor.change().modify(0).x += 1;
  project.activeBoard = 1;
  // Board 1 has a history of its own, so the step made on board 0 cannot be undone from board 1.
  EXPECT_FALSE(editor.canUndo());
  project.activeBoard = 0;
  ASSERT_TRUE(editor.undo());
  EXPECT_TRUE(editor.canRedo());
  // A new change on the board empties its redo stack.
  editor.change().modify(1).x += 1;
  EXPECT_FALSE(editor.canRedo());
}

TEST_F(Fixture, UndoIsRefusedWhileBusyInTextAndPlaceAndLeavesNothingSelected) {
  {
    BoardChange c = editor.change();
    // The selected flag is set inside the step, together with the move.
    c.modify(0).selected = 1;
    c.modify(0).x += 1;
  }
  for (MouseMode m : {MouseMode::Text, MouseMode::Place}) {
    editor.mode = m;
    EXPECT_FALSE(editor.undo());
  }
  editor.mode = MouseMode::Standard;
  // The busy flag refuses undo in Standard mode too.
  editor.busy = true;
  EXPECT_FALSE(editor.undo());
  editor.busy = false;
  // Selected directly, outside any change, so no step records it.
  board().objects[3].selected = 1;
  ASSERT_TRUE(editor.undo());
  // After the undo no object is selected, whether its flag came from the undone step or was set
  // outside it.
  for (const LayoutObject& o : board().objects) EXPECT_EQ(o.selected, 0);
  // The project stays marked as modified after an undo.
  EXPECT_TRUE(project.modified);
}

TEST_F(Fixture, UndoOfASizeChangeResizesTheCanvas) {
  // A temporary change that resizes the board as its own step.
  editor.change().setSize(123456, 654321);
  const int before = resizes;
  ASSERT_TRUE(editor.undo());
  // Undoing the size change fires the boardResized callback exactly once.
  EXPECT_EQ(resizes, before + 1);
}

TEST_F(Fixture, ConnectionsSurviveUndoOfADeleteOfTheirPads) {
  ObjectList& list = board().objects;
  size_t pad = 0;
  while (pad < list.size() && list[pad].connections.empty()) ++pad;
  ASSERT_LT(pad, list.size());
  const ObjectId partner = list[pad].connections.front();
  const ObjectId self = list[pad].id();
  {
    BoardChange c = editor.change();
    // In the same step the partner's link to the pad is removed and the pad is deleted, so undo
    // must bring back both.
    LayoutObject& other = c.modify(*list.find(partner));
    std::erase(other.connections, self);
    c.removeAt({pad});
  }
  ASSERT_TRUE(editor.undo());
  ASSERT_NE(list.find(self), nullptr);
  const auto& back = list.find(partner)->connections;
  // After undo the partner again lists the pad among its connections.
  EXPECT_NE(std::find(back.begin(), back.end(), self), back.end());
}

}  // namespace
}  // namespace tracora
