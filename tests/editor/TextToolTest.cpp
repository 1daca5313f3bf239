// SPDX-License-Identifier: GPL-3.0-or-later
// Creating and editing texts with the text tool.
#include "BoardSketch.h"
#include "editor/TextTool.h"
#include "model/GridSnap.h"
#include "model/StrokeFont.h"
#include "model/TextStrokes.h"

namespace tracora {
namespace {

using namespace sketch;

// The dialog callback always accepts with text R at 1.8 mm and counts its calls; refusals are
// recorded for the tests to compare.
struct TextToolTest : Sketch {
  TextSession session;
  ModeOptions options;
  std::vector<TextRefusal> refusals;
  int asked = 0;
  void SetUp() override {
    build({});
    session.askText = [this](TextToolSettings& s) {
      ++asked;
      s.text = "R";
      s.heightMm = 1.8;
      return true;
    };
    session.refused = [this](TextRefusal r) { refusals.push_back(r); };
  }
  // Builds a pointer event at board coordinates with the given button, none by default.
  PointerEvent at(float x, float y, Button b = Button::None) {
    PointerEvent e;
    e.board = {x, y};
    e.button = b;
    return e;
  }
};

TEST_F(TextToolTest, TheTextFollowsTheCursorAndAClickFixesIt) {
  TextTool tool(editor, options, session);
  ASSERT_TRUE(tool.start());
  // Starting places a floating text right away, the only object on the empty board.
  ASSERT_EQ(objects().size(), 1u);
  const PointF grid = gridSnap(PointF{250000, -130000}, board().header);
  tool.move(at(250000, -130000));
  EXPECT_EQ(objects()[0].x, grid.x);
  EXPECT_EQ(objects()[0].y, grid.y);
  // Guards the check above: the raw point is off the grid, so equal coordinates prove the text was
  // snapped and not just placed.
  EXPECT_NE(grid.y, -130000.0f);
  LayoutObject expected = objects()[0];
  // Regenerating strokes for a copy at the new place must give the same points, so the strokes
  // were brought along with the move.
  generateStrokes(expected);  // the strokes moved with it
  EXPECT_EQ(objects()[0].strokes[0].points, expected.strokes[0].points);
  EXPECT_EQ(tool.press(at(250000, -130000, Button::Left)), ToolResponse::Committed);
  // A committed text opens the dialog again for the next one.
  EXPECT_EQ(asked, 2);  // asked again for the next text
  ASSERT_EQ(objects().size(), 2u);  // the next one floats
  const LayoutObject& t = objects()[0];
  EXPECT_EQ(t.text, "R");
  // 1.8 mm is stored as 18000 units, and the stroke count matches the glyph of R.
  EXPECT_EQ(t.size1, 18000.0f);
  EXPECT_EQ(t.size2, 1.0f);
  EXPECT_EQ(t.width, 1);
  EXPECT_EQ(t.strokes.size(), glyphFor('R').strokes.size());
  // right click drops the floating text without a trace; undo takes the first
  EXPECT_EQ(tool.press(at(0, 0, Button::Right)), ToolResponse::EndMode);
  // Only the committed text is left after the right click.
  EXPECT_EQ(objects().size(), 1u);
  // The committed text is one undo step; the floating one never was.
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(objects().size(), 0u);
}

TEST_F(TextToolTest, AddNumberCountsOnWithoutAsking) {
  session.askText = [this](TextToolSettings& s) {
    ++asked;
    s.text = "TP";
    s.addNumber = true;
    s.startAt = 7;
    return true;
  };
  TextTool tool(editor, options, session);
  ASSERT_TRUE(tool.start());
  tool.press(at(0, 0, Button::Left));
  tool.press(at(100000, 0, Button::Left));
  // finish drops the third, floating text, so only the two placed ones remain.
  tool.finish();
  ASSERT_EQ(objects().size(), 2u);
  EXPECT_EQ(objects()[0].text, "TP7");
  EXPECT_EQ(objects()[1].text, "TP8");
  // Numbering continues from 7 without a second dialog.
  EXPECT_EQ(asked, 1);
}

TEST_F(TextToolTest, BottomLayersMirrorAndCancelEndsTheMode) {
  // S2 is a bottom layer; mirroring is set in the session settings even though the dialog is
  // declined.
  board().header.activeLayer = Layer::S2;
  session.askText = [](TextToolSettings&) { return false; };
  TextTool tool(editor, options, session);
  // A declined dialog makes start fail, adding nothing and leaving no undo step.
  EXPECT_FALSE(tool.start());
  EXPECT_TRUE(session.settings.mirrorHorizontal);
  EXPECT_FALSE(session.settings.mirrorVertical);
  EXPECT_TRUE(objects().empty());
  EXPECT_FALSE(editor.canUndo());
}

TEST_F(TextToolTest, HugeTextsAreRefused) {
  session.askText = [](TextToolSettings& s) {
    s.text = std::string(200, 'W');
    s.heightMm = 30000;
    return true;
  };
  TextTool tool(editor, options, session);
  EXPECT_FALSE(tool.start());
  // The refusal is reported once through the callback, and no floating text is created.
  EXPECT_EQ(refusals, (std::vector<TextRefusal>{TextRefusal::TooLarge}));
  EXPECT_TRUE(objects().empty());
}

TEST_F(TextToolTest, EditingRegeneratesAtThePositionWithUndo) {
  build({text(100000, -200000, "OLD")});
  const ObjectId id = objects()[0].id();
  TextToolSettings s = settingsOfText(objects()[0]);
  EXPECT_EQ(s.text, "OLD");
  // The height in millimetres is read back from size1: 15000 units give 1.5.
  EXPECT_DOUBLE_EQ(s.heightMm, 1.5);
  s.text = "NEW TEXT";
  s.rotation = 90;
  s.weight = 2;
  EXPECT_EQ(editText(editor, id, s), TextRefusal::None);
  const LayoutObject& t = objects()[0];
  EXPECT_EQ(t.text, "NEW TEXT");
  EXPECT_EQ(t.x, 100000.0f);  // the position stays
  EXPECT_EQ(t.textRotation(), 90);
  EXPECT_EQ(t.size2, 2.0f);
  LayoutObject expected = t;
  generateStrokes(expected);
  EXPECT_EQ(t.strokes.size(), expected.strokes.size());
  EXPECT_EQ(t.strokes[0].points, expected.strokes[0].points);
  s.heightMm = 1e6;
  EXPECT_EQ(editText(editor, id, s), TextRefusal::TooLarge);
  // 1e6 mm is refused; the text keeps 15000, and no undo step is added.
  EXPECT_EQ(objects()[0].size1, 15000.0f);  // unchanged, and no step added
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(objects()[0].text, "OLD");
  // Only the successful edit is undone, and nothing is left on the stack.
  EXPECT_FALSE(editor.canUndo());
}

TEST(TextHeightLimit, RaisesToTheMinimumOfTheWeight) {
  // Each weight has a minimum height, 2.5 for weight 0, 1.5 for 1 and 1.0 for 2; heights above it,
  // like 3.0, pass unchanged.
  EXPECT_EQ(limitedTextHeight(1.0, 0), 2.5);
  EXPECT_EQ(limitedTextHeight(1.0, 1), 1.5);
  EXPECT_EQ(limitedTextHeight(0.5, 2), 1.0);
  EXPECT_EQ(limitedTextHeight(3.0, 0), 3.0);
}

}  // namespace
}  // namespace tracora
