// SPDX-License-Identifier: GPL-3.0-or-later
// Every board command while a drawing, a floating text or a node drag holds
// its change open: the interaction ends first (as ESC would), the command
// makes its own undo step, nothing is lost and nothing crashes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoardSketch.h"
#include "editor/BoardEditCommands.h"
#include "editor/Clipboard.h"
#include "editor/GroupCommands.h"
#include "editor/ModeController.h"
#include "editor/PathTool.h"
#include "editor/Selection.h"
#include "editor/SelectionDrag.h"
#include "editor/TextTool.h"
#include "editor/TransformCommands.h"

namespace tracora {
namespace {

using namespace sketch;

// Tests that a board command, run while a track, zone, floating text or node drag holds its change
// open, first ends the interaction as ESC would and then makes its own undo step. reset() builds a
// four-object board and a ModeController whose Text tool comes from a factory using a TextSession
// that always answers "T", and whose drag enders release the test's NodeDrag. The main test pairs
// each interaction with each command and compares against a baseline where ESC alone ends the
// interaction. It checks that no track is left under two vertices and no zone under three, that at
// most three steps are added, and that undo walks back through them. A second test drives tools
// directly while their element is removed from outside.
PointerEvent at(float x, float y, Button b = Button::None) {
  PointerEvent e;
  e.board = {x, y};
  e.button = b;
  return e;
}

// The board without selection flags, as Undo leaves it.
std::vector<std::string> shape(const ObjectList& list) {
  // Removes the first " sel" from each line, since the comparisons here ignore selection flags,
  // which undo does not keep.
  std::vector<std::string> lines = describe(list);
  for (std::string& s : lines)
    if (const size_t p = s.find(" sel"); p != std::string::npos) s.erase(p, 4);
  return lines;
}

template <class List>
bool hasPath(const List& list, const std::vector<PointF>& points) {
  // True if any track or zone has exactly these vertices in this order; a template so it can
  // search the board or the clipboard.
  for (const LayoutObject& o : list)
    if ((o.type == Kind::Track || o.type == Kind::Zone) && o.points == points) return true;
  return false;
}

struct Interaction {
  const char* name;
  // start puts the editor into the interaction's open state, holding its change.
  std::function<void(struct CommandsWhileDrawing&)> start;
  // The vertices the finished element keeps (none: nothing is kept).
  std::vector<PointF> kept;
};

struct Command {
  const char* name;
  std::function<void(Editor&, ModeController&)> run;
  // It may take or move what was drawn (after Select all), or it edits the
  // drawing itself (a key of the tool).
  enum Reach { None, TakesDrawn, EditsDrawing } reach = None;
};

struct CommandsWhileDrawing : Sketch {
  // askText fills in "T" and returns true, so the Text tool gets its text without a prompt.
  TextSession session;
  std::unique_ptr<ModeController> modes;
  std::unique_ptr<NodeDrag> nodeDrag;

  void SetUp() override {
    session.askText = [](TextToolSettings& s) {
      s.text = "T";
      return true;
    };
  }
  void reset() {
    // The old controller and drag are dropped before the board is rebuilt.
    modes.reset();
    nodeDrag.reset();
    build({pad(20000, -20000), smd(60000, -60000), track(30000, -80000), text(50000, -30000, "A")});
    // Fixed grid, zoom, layer and track width, so that the clicks below land on known points.
    board().header.grid = 10000;
    board().header.zoom = 0.01;
    board().header.activeLayer = Layer::C1;
    editor.settings.trackWidth = 1000;
    modes = std::make_unique<ModeController>(editor);
    modes->setToolFactory(MouseMode::Text, [this](Editor& e, const ModeOptions& o) -> std::unique_ptr<MouseTool> {
      auto tool = std::make_unique<TextTool>(e, o, session);
      // The tool starts as soon as Text mode is set, so a floating text exists before any click.
      tool->start();
      return tool;
    });
    // The window ends its own drags when asked.
    modes->dragEnders.push_back([this] {
      if (!nodeDrag) return;
      nodeDrag->release();
      nodeDrag.reset();
    });
  }
  void click(float x, float y) {
    // The pointer is moved first, so the press happens where the tool already sees it.
    modes->move(at(x, y));
    modes->press(at(x, y, Button::Left));
  }
};

TEST_F(CommandsWhileDrawing, EndTheInteractionFirstAndKeepEveryObject) {
  const std::vector<Interaction> interactions = {
      {"track with one vertex", [](CommandsWhileDrawing& t) {
         t.modes->setMouseMode(MouseMode::Track);
         // One vertex alone cannot make a track, so nothing is expected to be kept.
         t.click(10000, -50000);
       }, {}},
      {"track with two vertices", [](CommandsWhileDrawing& t) {
         t.modes->setMouseMode(MouseMode::Track);
         t.click(10000, -50000);
         t.click(40000, -50000);
         // The pointer hangs a third vertex that was never clicked, so only the two clicked
         // vertices are kept.
         t.modes->move(at(40000, -70000));
       }, {{10000, -50000}, {40000, -50000}}},
      {"zone with three vertices", [](CommandsWhileDrawing& t) {
         t.modes->setMouseMode(MouseMode::Zone);
         t.click(10000, -10000);
         t.click(90000, -10000);
         t.click(90000, -90000);
       }, {{10000, -10000}, {90000, -10000}, {90000, -90000}}},
      {"floating text", [](CommandsWhileDrawing& t) {
         t.modes->setMouseMode(MouseMode::Text);
         t.modes->move(at(70000, -70000));
       }, {}},
      {"node drag", [](CommandsWhileDrawing& t) {
         selectElement(t.editor, 2, true);
         // Drags vertex 1 of the track at position 2; busy is set by hand, and the loop clears it
         // again.
         t.nodeDrag = std::make_unique<NodeDrag>(t.editor, t.modes->options, t.objects()[2].id(), 1,
                                                 PointF{40000, -80000}, false);
         t.editor.busy = true;
         t.nodeDrag->move(at(40000, -90000));
       }, {}},
  };
  const auto key = [](Key k) {
    // Builds a command that sends key k with all three flags false.
    return [k](Editor&, ModeController& m) { m.key({k, false, false, false}); };
  };
  const auto taken = Command::TakesDrawn;
  // Taken commands run Select all first, so they may take or move what was drawn; EditsDrawing
  // keys act on the drawing itself, so the checks that need the drawing unchanged are skipped for
  // them.
  const std::vector<Command> commands = {
      {"select all, cut", [](Editor& e, ModeController&) { selectAll(e); cutSelection(e); }, taken},
      {"select all, delete", [](Editor& e, ModeController&) { selectAll(e); deleteSelection(e); }, taken},
      {"select all, copy, paste",
       [](Editor& e, ModeController&) {
         selectAll(e);
         copySelection(e);
         startPaste(e);
       },
       taken},
      {"select all, duplicate", [](Editor& e, ModeController&) { selectAll(e); duplicateSelection(e); }, taken},
      {"select all, rotate", [](Editor& e, ModeController&) { selectAll(e); rotateSelection(e); }, taken},
      {"select all, group", [](Editor& e, ModeController&) { selectAll(e); groupSelection(e); }, taken},
      {"select by name", [](Editor& e, ModeController&) { selectByName(e, "n"); deleteSelection(e); }, taken},
      {"cut", [](Editor& e, ModeController&) { cutSelection(e); }},
      {"delete", [](Editor& e, ModeController&) { deleteSelection(e); }},
      {"paste", [](Editor& e, ModeController&) { startPaste(e); }},
      {"duplicate", [](Editor& e, ModeController&) { duplicateSelection(e); }},
      {"rotate", [](Editor& e, ModeController&) { rotateSelection(e); }},
      {"mirror horizontally", [](Editor& e, ModeController&) { mirrorSelection(e, MirrorAxis::Horizontal); }},
      {"mirror vertically", [](Editor& e, ModeController&) { mirrorSelection(e, MirrorAxis::Vertical); }},
      {"align to grid", [](Editor& e, ModeController&) { alignToGrid(e); }},
      {"align left", [](Editor& e, ModeController&) { alignSelection(e, AlignKind::Left); }},
      {"group", [](Editor& e, ModeController&) { groupSelection(e); }},
      {"ungroup", [](Editor& e, ModeController&) { ungroupSelection(e); }},
      {"other side", [](Editor& e, ModeController&) { flipSide(e); }},
      {"set to layer S1", [](Editor& e, ModeController&) { setLayer(e, Layer::S1); }},
      {"name", [](Editor& e, ModeController&) { nameSelection(e, "n"); }},
      {"origin", [](Editor& e, ModeController&) { setOrigin(e, 30000, -30000); }},
      {"board size", [](Editor& e, ModeController&) { resizeBoard(e, 900000, 900000); }},
      {"inner layers", [](Editor& e, ModeController&) { setInnerLayers(e, true); }},
      {"delete outside", [](Editor& e, ModeController&) { deleteOutsideBoard(e); }},
      {"via option", [](Editor& e, ModeController&) { toggleViaOption(e); }},
      {"arrow key", key(Key::Right)},
      {"delete key", key(Key::Delete), Command::EditsDrawing},
      {"F9", key(Key::F9), Command::EditsDrawing},
      {"F11", key(Key::F11), Command::EditsDrawing},
      {"F12", key(Key::F12)},
  };
  for (const Interaction& i : interactions) {
    for (const Command& c : commands) {
      SCOPED_TRACE(std::string(c.name) + " during " + i.name);
      // The interaction alone, ended by ESC.
      reset();
      // Object 0 is selected, so commands without Select all still have something to act on.
      selectElement(editor, 0, true);
      i.start(*this);
      modes->key({Key::Escape, false, false, false});
      // The node drag is released by hand in case ESC left it running.
      if (nodeDrag) nodeDrag->release();
      const std::vector<std::string> drawn = shape(objects());
      const size_t drawnSteps = board().history.undo.size();

      reset();
      selectElement(editor, 0, true);
      const std::vector<std::string> before = shape(objects());
      const size_t stepsBefore = board().history.undo.size();
      i.start(*this);
      c.run(editor, *modes);
      // The user's next click places what Paste took; then ESC.
      if (editor.mode == MouseMode::Place) placeClipboard(editor, {0, -5000});
      modes->key({Key::Escape, false, false, false});
      // The test started the drag and set busy itself, so it ends both here.
      if (nodeDrag) {
        nodeDrag->release();
        nodeDrag.reset();
        editor.busy = false;
      }

      EXPECT_FALSE(editor.interactionHeld());
      EXPECT_FALSE(editor.busy);
      for (const LayoutObject& o : objects()) {
        // No command may leave a track under two vertices or a zone under three, on the board or
        // in the clipboard.
        if (o.type == Kind::Track) EXPECT_GE(o.points.size(), 2u) << describe(objects(), o);
        if (o.type == Kind::Zone) EXPECT_GE(o.points.size(), 3u) << describe(objects(), o);
      }
      for (const LayoutObject& o : editor.clipboard)
        if (o.type == Kind::Track) EXPECT_GE(o.points.size(), 2u) << "in the clipboard";
      // What the interaction made is still there.
      if (!i.kept.empty() && c.reach == Command::None)
        EXPECT_TRUE(hasPath(objects(), i.kept) || hasPath(editor.clipboard, i.kept));

      // One step per action at most: the drawing, the command, the placing.
      const size_t added = board().history.undo.size() - stepsBefore;
      // The drawing, the command and the placing each make at most one step.
      EXPECT_LE(added, 3u);
      // Undoing the command's steps leaves the board as the drawing alone
      // left it; undoing all brings back the board as it was.
      if (c.reach != Command::EditsDrawing) {
        // Undoing the steps beyond the drawing's ones must leave exactly what ESC alone left,
        // proving the command did not merge into the drawing's step.
        ASSERT_GE(added, drawnSteps);
        for (size_t n = drawnSteps; n < added; ++n) ASSERT_TRUE(editor.undo());
        EXPECT_EQ(shape(objects()), drawn) << "the drawing's step took the command along";
        for (size_t n = 0; n < drawnSteps; ++n) ASSERT_TRUE(editor.undo());
      } else {
        // These commands edit the drawing itself, so there is no intermediate state to compare;
        // all steps are undone at once.
        for (size_t n = 0; n < added; ++n) ASSERT_TRUE(editor.undo());
      }
      EXPECT_EQ(shape(objects()), before);
    }
  }
}

// A tool whose change is taken back from outside (nobody drives the
// interaction) finds its element gone and goes on without it.
TEST_F(CommandsWhileDrawing, ToolsSurviveTheirElementGoing) {
  reset();
  // The controller is dropped, so the tools below are driven directly and no one ends their
  // interaction.
  modes.reset();
  ModeOptions options;
  PathTool path(editor, options, PathTool::Shape::Track);
  path.press(at(10000, -50000, Button::Left));
  ASSERT_TRUE(path.drawing());
  selectElement(editor, 0, true);
  // Deleting through a normal command takes the tool's open change back from outside.
  deleteSelection(editor);
  EXPECT_FALSE(path.drawing());
  EXPECT_FALSE(editor.busy);
  path.move(at(20000, -50000));
  path.key({Key::Delete, false, false, false});
  // Moving and the Delete key act on no element, and finish reports Cancelled.
  EXPECT_EQ(path.finish(), ToolResponse::Cancelled);
  // It starts the next element as usual.
  path.press(at(10000, -50000, Button::Left));
  path.press(at(30000, -50000, Button::Left));
  // Two presses after the loss give a normal two-vertex track.
  EXPECT_EQ(path.finish(), ToolResponse::Committed);
  EXPECT_TRUE(hasPath(objects(), {{10000, -50000}, {30000, -50000}}));

  TextTool text(editor, options, session);
  ASSERT_TRUE(text.start());
  // Setting the origin ends the text tool's held change.
  setOrigin(editor, 10000, -10000);
  EXPECT_FALSE(editor.interactionHeld());
  const size_t count = objects().size();
  // The floating text comes back at the pointer and a click fixes it.
  text.move(at(50000, -50000));
  // The next move brings the floating text back as one new object.
  EXPECT_EQ(objects().size(), count + 1);
  EXPECT_EQ(text.press(at(50000, -50000, Button::Left)), ToolResponse::Committed);
  text.finish();
  // After the click fixes the text, finish adds nothing more.
  EXPECT_EQ(objects().size(), count + 1);
}

}  // namespace
}  // namespace tracora
