// SPDX-License-Identifier: GPL-3.0-or-later
// Track, zone and pad modes driven by made-up canvas events: what a sequence
// of clicks leaves on the board, and what Undo makes of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardSketch.h"
#include "editor/BendPoint.h"
#include "editor/ModeController.h"
#include "editor/PathTool.h"
#include "editor/Favourites.h"
#include "editor/PointSnap.h"
#include "generator/BoardGenerator.h"
#include "editor/LayerKeys.h"
#include "editor/MeasureTool.h"
#include "editor/ModeHotkeys.h"
#include "editor/SelectionDrag.h"
#include "editor/Selection.h"
#include "editor/SolderMask.h"
#include "model/GeometryPick.h"

namespace tracora {
namespace {

using sketch::Sketch;

// One canvas event of a sequence.
struct Step {
  // Left moves and then presses the left button, Right only presses the right button, Move only
  // moves, Press sends a key with the step's modifiers, and Up moves and then releases the left
  // button.
  enum Kind { Left, Right, Move, Press, Up } kind;
  PointF p{};
  Key key = Key::Other;
  bool shift = false, ctrl = false;
};
// L, R, M and K build steps with no modifiers; U can add CTRL.
Step L(float x, float y) { return {Step::Left, {x, y}}; }
Step R() { return {Step::Right}; }
Step M(float x, float y) { return {Step::Move, {x, y}}; }
Step K(Key k) { return {Step::Press, {}, k}; }
// Moves there and lets the left button go.
Step U(float x, float y, bool ctrl = false) { return {Step::Up, {x, y}, Key::Other, false, ctrl}; }

// Coordinates are truncated to long and joined as "x,y" pairs with single spaces, as in the
// expected strings.
std::string vertices(const LayoutObject& o) {
  std::string s;
  for (PointF p : o.points) s += (s.empty() ? "" : " ") + std::to_string(long(p.x)) + "," + std::to_string(long(p.y));
  return s;
}

struct MouseModes : Sketch {
  // Held by pointer so setUpWith can drop the controller before the board is rebuilt and make a
  // new one afterwards, giving each case a fresh controller.
  std::unique_ptr<ModeController> modes;

  // A 100 x 100 mm board, grid 1 mm through (0, 0), zoom 0.01 pixels per
  // unit: capture radii lie between 800 and 5000 units.
  void SetUp() override { setUpWith({}); }
  void setUpWith(std::vector<LayoutObject> elements) {
    modes.reset();
    build(std::move(elements));
    board().header.grid = 10000;
    board().header.originX = 0;
    board().header.originY = 0;
    board().header.zoom = 0.01;
    board().header.activeLayer = Layer::C1;
    editor.settings.trackWidth = 1000;
    // Cleared after the setup so tests can check whether an action marks the project modified.
    project.modified = false;
    modes = std::make_unique<ModeController>(editor);
  }
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      // The event carries the point, shift, ctrl, a third flag left false, and a button that each
      // kind sets before dispatch.
      PointerEvent e{s.p, s.shift, s.ctrl, false, Button::None};
      switch (s.kind) {
        // The move comes first so the press sees the gridded or captured cursor point of that
        // spot.
        case Step::Left: e.button = Button::Left; modes->move(e); modes->press(e); break;
        case Step::Right: e.button = Button::Right; modes->press(e); break;
        case Step::Move: modes->move(e); break;
        case Step::Press: modes->key({s.key, s.shift, s.ctrl, false}); break;
        // The move is sent with no button; only the release carries the left button.
        case Step::Up: modes->move(e); e.button = Button::Left; modes->release(e); break;
      }
    }
  }
  // Vertices of every track and zone, one string per element.
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const LayoutObject& o : objects())
      if (o.type == Kind::Track || o.type == Kind::Zone) out.push_back(vertices(o));
    return out;
  }
};

// From (100000, -100000) to (130000, -90000), dx = 30000 and dy = 10000. Mode 0 runs straight
// first and ends in a 10000 diagonal (corner at 120000), mode 1 starts diagonal (corner at 110000,
// -90000), mode 2 goes vertical first, mode 3 horizontal first, and mode 4 runs direct.
TEST_F(MouseModes, EachBendModeBendsTheTrackItsWay) {
  struct Case {
    int bendMode;
    PointF to;
    std::string expected;
  };
  // From (100000, -100000); straight runs of a horizontal or exactly
  // diagonal cursor need no corner in the 45 degree modes and the direct
  // one. Vertical-first and horizontal-first stay orthogonal: a diagonal
  // cursor gets an L corner there.
  const std::vector<Case> cases = {
      {0, {130000, -90000}, "100000,-100000 120000,-100000 130000,-90000"},
      {1, {130000, -90000}, "100000,-100000 110000,-90000 130000,-90000"},
      {2, {130000, -90000}, "100000,-100000 100000,-90000 130000,-90000"},
      {3, {130000, -90000}, "100000,-100000 130000,-100000 130000,-90000"},
      {4, {130000, -90000}, "100000,-100000 130000,-90000"},
      {0, {70000, -110000}, "100000,-100000 80000,-100000 70000,-110000"},
      {1, {70000, -110000}, "100000,-100000 90000,-110000 70000,-110000"},
      {0, {130000, -100000}, "100000,-100000 130000,-100000"},
      {1, {130000, -100000}, "100000,-100000 130000,-100000"},
      {2, {130000, -100000}, "100000,-100000 130000,-100000"},
      {3, {130000, -100000}, "100000,-100000 130000,-100000"},
      {2, {100000, -60000}, "100000,-100000 100000,-60000"},
      {3, {100000, -60000}, "100000,-100000 100000,-60000"},
      {0, {120000, -80000}, "100000,-100000 120000,-80000"},
      {1, {120000, -80000}, "100000,-100000 120000,-80000"},
      {4, {120000, -80000}, "100000,-100000 120000,-80000"},
      {2, {120000, -80000}, "100000,-100000 100000,-80000 120000,-80000"},
      {3, {120000, -80000}, "100000,-100000 120000,-100000 120000,-80000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bend mode " + std::to_string(c.bendMode) + " to " + std::to_string(long(c.to.x)) + "," +
                 std::to_string(long(c.to.y)));
    // Each case rebuilds the board and controller so no track carries over.
    setUpWith({});
    modes->setMouseMode(MouseMode::Track);
    editor.bendMode = c.bendMode;
    run({L(100000, -100000), M(c.to.x, c.to.y)});
    // The preview shows what the click will place.
    LayoutObject shown = LayoutObject::makeTrack(1, 1);
    // The cast presumes the Track mode's tool is a PathTool.
    shown.points = static_cast<PathTool*>(modes->tool())->preview();
    EXPECT_EQ(vertices(shown), c.expected);
    // Clicking the cursor point adds the last vertex, and the right click finishes the track.
    run({L(c.to.x, c.to.y), R()});
    EXPECT_EQ(paths(), std::vector<std::string>{c.expected});
  }
}

// Two Space presses from mode 3 give 4 and then wrap to 0, so the track is drawn with mode 0's
// straight-then-diagonal corner.
TEST_F(MouseModes, SpaceCyclesTheBendModesWhileDrawing) {
  modes->setMouseMode(MouseMode::Track);
  editor.bendMode = 3;
  run({L(100000, -100000), K(Key::Space), K(Key::Space)});
  EXPECT_EQ(editor.bendMode, 0);
  run({L(130000, -90000), R()});
  EXPECT_EQ(paths(), std::vector<std::string>{"100000,-100000 120000,-100000 130000,-90000"});
}

// On the 10000 grid, (12400, -17600) rounds to (10000, -20000); SHIFT uses 5000 steps, and CTRL
// skips the grid. Capture is tried at the raw point and at the grid point. CTRL and SHIFT together
// turn capture off. The radius is strict: dx = 5000 is not captured. The via is caught at 700 but
// not at 900. A pad centre wins over a track vertex even when the vertex is nearer.
TEST_F(MouseModes, ThePointIsGriddedAndCapturedAfterTheKeys) {
  struct Case {
    const char* name;
    PointF raw;
    bool shift, ctrl;
    PointF expected;
    bool captured;
  };
  // Pad A at (40000, -60000), outer radius 8000 (held to 5000 units = 50
  // pixels); a 0.1 mm via B at (70000, -60000), radius 500 (raised to 800
  // units = 8 pixels); a track vertex right beside pad C's centre.
  const std::vector<Case> cases = {
      {"grid", {12400, -17600}, false, false, {10000, -20000}, false},
      {"half grid with SHIFT", {13000, -17000}, true, false, {15000, -15000}, false},
      {"raw with CTRL", {13000, -17000}, false, true, {13000, -17000}, false},
      {"raw with CTRL and SHIFT", {13000, -17000}, true, true, {13000, -17000}, false},
      {"pad near the raw point", {43000, -63000}, false, false, {40000, -60000}, true},
      {"pad near the raw point with CTRL", {43000, -63000}, false, true, {40000, -60000}, true},
      {"pad near the raw point with SHIFT", {43000, -63000}, true, false, {40000, -60000}, true},
      {"no capture with CTRL and SHIFT", {43000, -63000}, true, true, {43000, -63000}, false},
      {"pad near the grid point only", {44900, -55100}, false, false, {40000, -60000}, true},
      {"just outside the largest radius", {45000, -60000}, false, true, {45000, -60000}, false},
      {"small via, within 8 pixels", {70700, -60000}, false, true, {70000, -60000}, true},
      {"small via, beyond 8 pixels", {70900, -60000}, false, true, {70900, -60000}, false},
      {"pad centre before a nearer vertex", {101000, -60000}, false, true, {100000, -60000}, true},
      {"vertex when no pad is near", {130400, -60000}, false, true, {130000, -60000}, true},
  };
  // size1 is a radius here: the pad tool stores half the outer diameter in it.
  LayoutObject via = sketch::pad(70000, -60000);
  via.size1 = 500;
  via.size2 = 200;
  // The track gets a second vertex at (130000, -60000) for the vertex-capture case.
  LayoutObject t = sketch::track(101000, -60000);  // (101000..111000, -60000)
  t.points.push_back({130000, -60000});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setUpWith({sketch::pad(40000, -60000), via, sketch::pad(100000, -60000), t});
    modes->setMouseMode(MouseMode::Track);
    // Only a move is sent; cursorPoint and captured are read straight after it.
    PointerEvent e{c.raw, c.shift, c.ctrl, false, Button::None};
    modes->move(e);
    EXPECT_EQ(editor.cursorPoint, c.expected);
    EXPECT_EQ(editor.captured, c.captured);
  }
}

// (43000, -63000) lies within the C2 pad's radius, so it is captured while C2 is visible.
TEST_F(MouseModes, NothingIsCapturedOnAHiddenLayerOrWithCaptureOff) {
  setUpWith({sketch::pad(40000, -60000, Layer::C2)});
  modes->setMouseMode(MouseMode::Pad);
  run({M(43000, -63000)});
  EXPECT_TRUE(editor.captured);
  // layerVisible is indexed by layer code minus one.
  board().header.layerVisible[Layer::C2 - 1] = 0;
  run({M(43100, -63000)});
  EXPECT_FALSE(editor.captured);
  // The point still grids to (40000, -60000), the pad's centre, but it is not marked captured.
  EXPECT_EQ(editor.cursorPoint, (PointF{40000, -60000}));  // the grid point
  board().header.layerVisible[Layer::C2 - 1] = 1;
  modes->options.capture = false;
  run({M(43200, -63000)});
  EXPECT_FALSE(editor.captured);
}

// The cut-out's first vertex sits at (40000, -60000); the raw CTRL point lies 300 units from it in
// both axes.
TEST_F(MouseModes, ACutOutCapturesOnlyOnTheActiveLayer) {
  LayoutObject cut = LayoutObject::makeZone(2000, Layer::C2);
  cut.cutout = 1;
  cut.points = {{40000, -60000}, {80000, -60000}, {80000, -90000}};
  setUpWith({cut});
  modes->setMouseMode(MouseMode::Track);
  PointerEvent e{{40300, -60300}, false, true, false, Button::None};
  modes->move(e);
  EXPECT_FALSE(editor.captured);  // the active layer is C1
  board().header.activeLayer = Layer::C2;
  // The point is shifted slightly so the second move is not the same as the first.
  e.board.x += 100;
  modes->move(e);
  EXPECT_TRUE(editor.captured);
  EXPECT_EQ(editor.cursorPoint, (PointF{40000, -60000}));
}

// The second click at (43000, -62000) is pulled onto the pad centre. The pad is object 0, so the
// new track is object 1, taking width, active layer and clearance from the settings.
TEST_F(MouseModes, ATrackEndsOnThePadItWasDrawnTo) {
  setUpWith({sketch::pad(40000, -60000)});
  modes->setMouseMode(MouseMode::Track);
  run({L(10000, -60000), L(43000, -62000), R()});
  EXPECT_EQ(paths(), std::vector<std::string>{"10000,-60000 40000,-60000"});
  EXPECT_EQ(objects()[1].width, 1000);
  EXPECT_EQ(objects()[1].layer, Layer::C1);
  EXPECT_EQ(objects()[1].clearance, editor.settings.clearance);
}

// While busy, the track being drawn already counts as an object; the right click removes it
// without an undo step or a change to the file.
TEST_F(MouseModes, ASingleClickTrackLeavesNoTrace) {
  const QByteArray before = file();
  modes->setMouseMode(MouseMode::Track);
  run({L(10000, -10000)});
  EXPECT_TRUE(editor.busy);
  EXPECT_EQ(objects().size(), 1u);
  run({R()});
  EXPECT_FALSE(editor.busy);
  EXPECT_EQ(objects().size(), 0u);
  EXPECT_TRUE(board().history.undo.empty());
  EXPECT_FALSE(project.modified);
  EXPECT_EQ(file(), before);
  EXPECT_EQ(modes->mouseMode(), MouseMode::Track);
}

// Mode 4 draws straight segments, so each click adds exactly one vertex.
TEST_F(MouseModes, UndoIsRefusedWhileDrawingAndTakesBackTheWholeTrackAfterwards) {
  setUpWith({sketch::pad(40000, -60000)});
  const QByteArray before = file();
  modes->setMouseMode(MouseMode::Track);
  editor.bendMode = 4;
  run({L(10000, -10000), L(20000, -30000)});
  EXPECT_TRUE(editor.busy);
  // Undo is refused while a track is being drawn.
  EXPECT_FALSE(editor.undo());
  run({L(60000, -30000), L(60000, -80000), R()});
  EXPECT_FALSE(editor.busy);
  EXPECT_EQ(paths(), std::vector<std::string>{"10000,-10000 20000,-30000 60000,-30000 60000,-80000"});
  // Five clicks and the finish make a single undo step, which both undo and redo must reproduce
  // byte for byte.
  EXPECT_EQ(board().history.undo.size(), 1u);
  EXPECT_TRUE(project.modified);
  const QByteArray after = file();
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(file(), before);
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(file(), after);
}

TEST_F(MouseModes, FinishingTidiesStraightRunsAndEscReturnsToStandard) {
  modes->setMouseMode(MouseMode::Track);
  // The collinear vertex at (20000, -10000) is dropped on finishing. Escape both finishes the
  // track and leaves the mode.
  run({L(10000, -10000), L(20000, -10000), L(30000, -10000), L(30000, -30000), K(Key::Escape)});
  EXPECT_EQ(paths(), std::vector<std::string>{"10000,-10000 30000,-10000 30000,-30000"});
  EXPECT_EQ(modes->mouseMode(), MouseMode::Standard);
  EXPECT_FALSE(editor.busy);
  EXPECT_EQ(board().history.undo.size(), 1u);
}

// Delete takes back (20000, -40000), and Up adds 100 to the width, giving 1100.
TEST_F(MouseModes, DeleteTakesBackTheLastVertexAndArrowsChangeTheWidth) {
  modes->setMouseMode(MouseMode::Track);
  editor.bendMode = 4;
  run({L(10000, -10000), L(20000, -10000), L(20000, -40000), K(Key::Delete), K(Key::Up)});
  KeyEvent ctrlDown{Key::Down, false, true, false};
  // CTRL with Down takes 1000 off, leaving 100 both on the track and in the settings.
  modes->key(ctrlDown);
  // Drawing resumes from (20000, -10000), the vertex left after the Delete.
  run({L(20000, -20000), R()});
  EXPECT_EQ(paths(), std::vector<std::string>{"10000,-10000 20000,-10000 20000,-20000"});
  EXPECT_EQ(objects()[0].width, 1000 + 100 - 1000);
  EXPECT_EQ(editor.settings.trackWidth, 100);
}

// Switching to Zoom and back to Standard keeps the selection; entering Track clears it.
TEST_F(MouseModes, EnteringAModeClearsTheSelectionExceptAroundZoom) {
  setUpWith({sketch::chosen(sketch::pad(40000, -60000))});
  modes->setMouseMode(MouseMode::Zoom);
  EXPECT_TRUE(objects()[0].selected);
  modes->setMouseMode(MouseMode::Standard);
  EXPECT_TRUE(objects()[0].selected);
  modes->setMouseMode(MouseMode::Track);
  EXPECT_FALSE(objects()[0].selected);
}

// With nothing being drawn, a right click leaves the mode and no tool stays active.
TEST_F(MouseModes, ARightClickWhenIdleSelectsStandard) {
  modes->setMouseMode(MouseMode::Track);
  run({R()});
  EXPECT_EQ(modes->mouseMode(), MouseMode::Standard);
  EXPECT_EQ(modes->tool(), nullptr);
}

TEST_F(MouseModes, ClickingTheFirstVertexClosesAZone) {
  modes->setMouseMode(MouseMode::Zone);
  editor.bendMode = 4;
  // The fourth click hits the first vertex, which closes the zone without storing that vertex a
  // second time.
  run({L(10000, -10000), L(50000, -10000), L(50000, -40000), L(10000, -10000)});
  EXPECT_FALSE(editor.busy);
  ASSERT_EQ(objects().size(), 1u);
  EXPECT_EQ(objects()[0].type, Kind::Zone);
  EXPECT_EQ(paths(), std::vector<std::string>{"10000,-10000 50000,-10000 50000,-40000"});
  EXPECT_EQ(board().history.undo.size(), 1u);
}

TEST_F(MouseModes, AZoneNeedsThreeVerticesAndACutOutTakesTheCopperOfItsSide) {
  modes->setMouseMode(MouseMode::Zone);
  // Two vertices are not enough, so the right click leaves nothing, no step and no modification.
  run({L(10000, -10000), L(50000, -10000), R()});
  EXPECT_TRUE(objects().empty());
  EXPECT_TRUE(board().history.undo.empty());
  EXPECT_FALSE(project.modified);

  // With S2 active, the cut-out is placed on C2, the copper of the bottom side.
  board().header.activeLayer = Layer::S2;
  editor.settings.cutoutZone = true;
  editor.bendMode = 0;
  run({L(10000, -10000), L(50000, -10000), L(50000, -40000), R()});
  ASSERT_EQ(objects().size(), 1u);
  EXPECT_EQ(objects()[0].layer, Layer::C2);
  EXPECT_EQ(objects()[0].cutout, 1);
}

// size1 and size2 are stored as halves of the outer and drill diameters, 20000 → 10000 and 8000 →
// 4000. The click (12000, -21000) grids to (10000, -20000), and each click is its own undo step.
TEST_F(MouseModes, EveryPadClickPlacesOnePadWithTheToolValues) {
  editor.settings.padOuterDiameter = 20000;
  editor.settings.padDrillDiameter = 8000;
  editor.settings.padForm = 3;
  editor.settings.via = true;
  editor.settings.clearance = 3000;
  modes->setMouseMode(MouseMode::Pad);
  const QByteArray before = file();
  run({L(12000, -21000)});
  const QByteArray one = file();
  run({L(30000, -30000)});
  ASSERT_EQ(objects().size(), 2u);
  const LayoutObject& p = objects()[0];
  EXPECT_EQ(p.type, Kind::Pad);
  EXPECT_EQ((PointF{p.x, p.y}), (PointF{10000, -20000}));
  EXPECT_EQ(p.size1, 10000);
  EXPECT_EQ(p.size2, 4000);
  EXPECT_EQ(p.form, 3);
  EXPECT_EQ(p.via, 1);
  EXPECT_EQ(p.clearance, 3000);
  EXPECT_EQ(board().history.undo.size(), 2u);
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(file(), one);
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(file(), before);
  // The right click while idle returns to Standard, as in other modes.
  run({R()});
  EXPECT_EQ(modes->mouseMode(), MouseMode::Standard);
}

TEST_F(MouseModes, SmdPadsTakeTheirSizeAndTheArrowsChangeIt) {
  modes->setMouseMode(MouseMode::SmdPad);
  // The arrow keys change the SMD size before the click, and the click takes the changed size.
  run({K(Key::Right), K(Key::Down), L(40000, -40000)});
  ASSERT_EQ(objects().size(), 1u);
  const LayoutObject& s = objects()[0];
  EXPECT_EQ(s.type, Kind::Smd);
  EXPECT_EQ(s.size1, 9100);
  EXPECT_EQ(s.size2, 17900);
  EXPECT_EQ((PointF{s.x, s.y}), (PointF{40000, -40000}));
}

// The drill may grow only up to the outer diameter: two Right presses stop at 6100.
TEST_F(MouseModes, PadArrowsKeepTheDrillInsideThePad) {
  modes->setMouseMode(MouseMode::Pad);
  editor.settings.padOuterDiameter = 6100;
  editor.settings.padDrillDiameter = 6000;
  run({K(Key::Right), K(Key::Right)});
  EXPECT_EQ(editor.settings.padDrillDiameter, 6100);
  // Down cannot shrink the outer diameter below the 6100 drill.
  run({K(Key::Down)});
  EXPECT_EQ(editor.settings.padOuterDiameter, 6100);
}

// Releasing at (53400, -57600) grids to (50000, -60000); offsets 0 and 10000 give radius 10000,
// and width 1000 gives 10500 outside and 9500 inside. (61000, -50000) grids to 60000 without
// capture, again 10000. CTRL at (51000, -50400) gives 1000, so 1500 and 500. An offset of 900, or
// gridding back onto the centre, places nothing.
TEST_F(MouseModes, ACircleTakesTheLargerOffsetOfTheGriddedCursorAsRadius) {
  struct Case {
    const char* name;
    Step release;
    std::string expected;  // centre, outer and inner radius; empty: nothing placed
  };
  // Centre (50000, -50000), track width 1000; the pad at (61000, -50000)
  // does not pull the radius.
  const std::vector<Case> cases = {
      {"gridded", U(53400, -57600), "50000,-50000 10500 9500"},
      {"not captured by a pad", U(61000, -50000), "50000,-50000 10500 9500"},
      {"raw with CTRL", U(51000, -50400, true), "50000,-50000 1500 500"},
      {"below the smallest radius", U(50900, -50400, true), ""},
      {"gridded back onto the centre", U(50400, -50300), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setUpWith({sketch::pad(61000, -50000)});
    modes->setMouseMode(MouseMode::Circle);
    run({L(50000, -50000)});
    EXPECT_TRUE(editor.busy);
    run({c.release});
    EXPECT_FALSE(editor.busy);
    std::string got;
    for (const LayoutObject& o : objects())
      if (o.type == Kind::Circle)
        got = std::to_string(long(o.x)) + "," + std::to_string(long(o.y)) + " " + std::to_string(long(o.size1)) +
              " " + std::to_string(long(o.size2));
    EXPECT_EQ(got, c.expected);
    // A placed circle is one undo step; nothing placed leaves no step and no modification.
    EXPECT_EQ(board().history.undo.size(), c.expected.empty() ? 0u : 1u);
    EXPECT_EQ(project.modified, !c.expected.empty());
  }
}

// A track rectangle repeats its first corner to close, while a zone does not. The diagonal (600,
// 800) is exactly 1000 and places nothing, while (600, 801) is just above and is placed. A
// rectangle with zero height or width places nothing.
TEST_F(MouseModes, ARectangleIsAClosedTrackOrAZone) {
  struct Case {
    const char* name;
    bool asZone;
    Step release;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"track", false, U(40000, -30000), {"10000,-10000 40000,-10000 40000,-30000 10000,-30000 10000,-10000"}},
      {"zone", true, U(40000, -30000), {"10000,-10000 40000,-10000 40000,-30000 10000,-30000"}},
      {"diagonal of exactly 1000 units", false, U(10600, -10800, true), {}},
      {"diagonal just above 1000 units", false, U(10600, -10801, true),
       {"10000,-10000 10600,-10000 10600,-10801 10000,-10801 10000,-10000"}},
      {"track without height", false, U(40000, -10000), {}},
      {"zone without width", true, U(10000, -30000), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setUpWith({});
    editor.settings.rectangleAsZone = c.asZone;
    modes->setMouseMode(MouseMode::Rectangle);
    run({L(10000, -10000), c.release});
    EXPECT_EQ(paths(), c.expected);
    if (!c.expected.empty()) {
      EXPECT_EQ(objects()[0].type, c.asZone ? Kind::Zone : Kind::Track);
    }
    // The number of steps equals the number of expected paths, zero or one.
    EXPECT_EQ(board().history.undo.size(), c.expected.size());
  }
}

}  // namespace
}  // namespace tracora

// ---------------------------------------------------------------------------
// Keys, layers, the hand-over to other modes and the Standard drags.

namespace tracora {
namespace {

struct ModeKeys : MouseModes {
  // letter carries the character for Key::Letter events; other keys leave it 0.
  void press(Key k, bool shift = false, bool ctrl = false, char letter = 0) {
    KeyEvent e{k, shift, ctrl, false};
    e.letter = letter;
    modes->key(e);
  }
  size_t steps() { return board().history.undo.size(); }
};

// A hotkey string has one character per mode, 15 in all. Letters are accepted in either case and
// "_" marks a mode without a key, while a wrong length, a duplicate, a digit or a space makes it
// invalid. hotkeysOrDefault upper-cases a valid string and otherwise returns the given default.
TEST_F(ModeKeys, HotkeyStringsAreCheckedAndChooseTheirModes) {
  struct Case {
    std::string keys;
    bool valid;
  } cases[] = {
      {"ZLPSRQFNTCAXMVO", true},  {"ZTPSRQFNLCAXMVO", true},   {"zlpsrqfntcaxmvo", true},
      {"Z_PSRQFNTCAXMVO", true},  {"ZLPSRQFNTCAXMV", false},   {"ZLPSRQFNTCAXMVOO", false},
      {"ZLPSRQFNTCAXMV1", false}, {"ZLPSRQFNTCAXMVZ", false},  {"ZLPSRQFNTCAXMV ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(validHotkeys(c.keys), c.valid) << c.keys;
  EXPECT_EQ(hotkeysOrDefault("zlpsrqfntcaxmvo", kDefaultHotkeys), "ZLPSRQFNTCAXMVO");
  EXPECT_EQ(hotkeysOrDefault("ZZPSRQFNTCAXMVO", kDefaultHotkeysEnglish), kDefaultHotkeysEnglish);

  // "_" in the second position leaves Track without a key, as hotkeyOf shows below.
  modes->hotkeys = "Z_PSRQFNTCAXMVO";
  press(Key::Letter, false, false, 'p');
  EXPECT_EQ(modes->mouseMode(), MouseMode::Pad);
  press(Key::Letter, false, false, 'L');  // no key for Track here
  EXPECT_EQ(modes->mouseMode(), MouseMode::Pad);
  press(Key::Letter, false, true, 'O');  // CTRL: a shortcut, not a hotkey
  EXPECT_EQ(modes->mouseMode(), MouseMode::Pad);
  press(Key::Letter, false, false, 'o');
  EXPECT_EQ(modes->mouseMode(), MouseMode::SolderMask);
  EXPECT_EQ(hotkeyOf(modes->hotkeys, MouseMode::Measure), 'M');
  EXPECT_EQ(hotkeyOf(modes->hotkeys, MouseMode::Track), 0);
}

TEST_F(ModeKeys, ADiagonalCursorBendsOnlyInTheVerticalAndHorizontalFirstModes) {
  // 45 degrees exactly: the straight and 45-degree modes need no corner,
  // vertical first and horizontal first still make one.
  const PointF s{0, 0}, c{3000, 3000};
  // bendPoint returns no value when no corner is needed; for s = (0, 0) and c = (3000, 3000), mode
  // 2 bends at (0, 3000) and mode 3 at (3000, 0).
  EXPECT_FALSE(bendPoint(s, c, 0));
  EXPECT_FALSE(bendPoint(s, c, 1));
  EXPECT_EQ(bendPoint(s, c, 2), (PointF{0, 3000}));
  EXPECT_EQ(bendPoint(s, c, 3), (PointF{3000, 0}));
  EXPECT_FALSE(bendPoint(s, c, 4));
}

TEST_F(ModeKeys, F9EndsTheTrackWithAViaAndPressedAgainTakesItBack) {
  modes->setMouseMode(MouseMode::Track);
  editor.bendMode = 4;
  run({L(10000, -10000), L(30000, -10000)});
  press(Key::F9);
  // The finished track, the via at its end and the start of the new track on C2 give three
  // objects.
  ASSERT_EQ(objects().size(), 3u);  // the track, the via, the new track's start
  EXPECT_EQ(paths()[0], "10000,-10000 30000,-10000");
  const LayoutObject& via = objects()[1];
  EXPECT_TRUE(via.isVia());
  EXPECT_EQ((PointF{via.x, via.y}), (PointF{30000, -10000}));
  EXPECT_EQ(board().header.activeLayerCode(), Layer::C2);
  EXPECT_TRUE(editor.busy);
  EXPECT_EQ(objects()[2].layer, Layer::C2);
  // At once again: the via goes and the side is C1 again.
  press(Key::F9);
  // Only the first track remains.
  EXPECT_EQ(objects().size(), 1u);
  EXPECT_EQ(board().header.activeLayerCode(), Layer::C1);
  EXPECT_FALSE(editor.busy);
}

// An existing via at the track end is reused and no second one is placed, yet the layer still
// switches.
TEST_F(ModeKeys, F9OnAnExistingViaStacksNoSecondOne) {
  setUpWith({sketch::via(30000, -10000)});
  modes->setMouseMode(MouseMode::Track);
  editor.bendMode = 4;
  run({L(10000, -10000), L(30000, -10000)});
  press(Key::F9);
  size_t vias = 0;
  for (const LayoutObject& o : objects()) vias += o.isVia() ? 1 : 0;
  EXPECT_EQ(vias, 1u);
  EXPECT_EQ(board().header.activeLayerCode(), Layer::C2);
}

TEST_F(ModeKeys, F9TurnsAPadIntoAViaWhenTheUserAgrees) {
  for (const bool yes : {false, true}) {
    setUpWith({sketch::pad(30000, -10000)});
    int asked = 0;
    // Asked once per F9; the pad's via flag follows the answer.
    modes->options.confirmViaConversion = [&] { ++asked; return yes; };
    modes->setMouseMode(MouseMode::Track);
    editor.bendMode = 4;
    run({L(10000, -10000), L(30000, -10000)});
    press(Key::F9);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(objects()[0].via, yes ? 1 : 0);
  }
}

// F9 swaps C1 and C2 and goes from silk to C1; F11 cycles S1 → S2 → O → S1 and goes from copper to
// S1. Each target is hidden beforehand and must become visible. The cases run one after another on
// the same board.
TEST_F(ModeKeys, LayerKeysWhileIdleOnlyChangeTheActiveLayer) {
  struct Case {
    Key key;
    int from, to;
  } cases[] = {{Key::F9, Layer::C1, Layer::C2}, {Key::F9, Layer::C2, Layer::C1}, {Key::F9, Layer::S1, Layer::C1},
               {Key::F11, Layer::S1, Layer::S2}, {Key::F11, Layer::S2, Layer::O}, {Key::F11, Layer::O, Layer::S1},
               {Key::F11, Layer::C1, Layer::S1}};
  for (const Case& c : cases) {
    board().header.activeLayer = std::uint32_t(c.from);
    board().header.layerVisible[size_t(c.to - 1)] = 0;
    press(c.key);
    EXPECT_EQ(board().header.activeLayerCode(), c.to);
    EXPECT_TRUE(board().header.visible(c.to));
    EXPECT_EQ(steps(), 0u);
  }
}

// The layer change applies to the track being drawn, so the finished track lies on S1.
TEST_F(ModeKeys, F11WhileDrawingTakesTheTrackAlong) {
  modes->setMouseMode(MouseMode::Track);
  run({L(10000, -10000), M(30000, -10000)});
  press(Key::F11);
  run({L(30000, -10000), R()});
  ASSERT_EQ(objects().size(), 1u);
  EXPECT_EQ(objects()[0].layer, Layer::S1);
}

// The pad is 3000 off the grid. A plain arrow moves it one 10000 grid step, SHIFT 5000, and CTRL
// 1000 (-40000 → -41000), and each key press is one undo step.
TEST_F(ModeKeys, ArrowKeysMoveTheSelectionByAGridStep) {
  setUpWith({sketch::chosen(sketch::pad(33000, -50000))});
  struct Case {
    Key key;
    bool shift, ctrl;
    PointF to;
  } cases[] = {{Key::Right, false, false, {43000, -50000}},
               {Key::Up, false, false, {43000, -40000}},
               {Key::Left, true, false, {38000, -40000}},
               {Key::Down, false, true, {38000, -41000}}};
  size_t n = 0;
  for (const Case& c : cases) {
    press(c.key, c.shift, c.ctrl);
    EXPECT_EQ((PointF{objects()[0].x, objects()[0].y}), c.to);
    EXPECT_EQ(steps(), ++n);
  }
  // Nothing selected: nothing moves and no step.
  deselectAll(editor);
  press(Key::Right);
  EXPECT_EQ(steps(), n);
}

TEST_F(ModeKeys, MeasureShowsDistanceAndAngleWithoutTouchingTheBoard) {
  const QByteArray before = file();
  modes->setMouseMode(MouseMode::Measure);
  // From (10000, -10000) to (40000, 0), dx = 30000 and dy = 10000, so the distance is √(30000² +
  // 10000²) ≈ 31622.78 and the angle atan(10000 / 30000) ≈ 18.43°.
  run({L(10000, -10000), U(40000, 30000)});  // the second point lies above the board: limited to y = 0
  auto* tool = dynamic_cast<MeasureTool*>(modes->tool());
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->shown());
  const Measurement m = tool->result();
  EXPECT_DOUBLE_EQ(m.dx, 30000);
  EXPECT_DOUBLE_EQ(m.dy, 10000);
  EXPECT_NEAR(m.distance, 31622.78, 0.01);
  EXPECT_NEAR(m.angleDegrees, 18.43, 0.01);
  // A later move hides the result.
  run({M(50000, -50000)});
  EXPECT_FALSE(tool->shown());
  EXPECT_EQ(file(), before);
  EXPECT_FALSE(project.modified);
}

TEST_F(ModeKeys, SolderMaskHoverMarksWithoutSelectingAndAClickToggles) {
  setUpWith({sketch::pad(30000, -30000), sketch::pad(60000, -30000, Layer::I1), sketch::track(10000, -70000)});
  objects()[0].solderMask = 0;
  objects()[1].solderMask = 0;
  objects()[2].solderMask = 1;
  modes->setMouseMode(MouseMode::SolderMask);
  run({M(30000, -30000)});
  // Hovering marks the pad by id without selecting it.
  EXPECT_EQ(modes->tool()->highlighted(), objects()[0].id());
  EXPECT_FALSE(hasSelection(board()));
  run({M(60000, -30000)});  // an inner-layer pad gets no mask opening
  EXPECT_FALSE(modes->tool()->highlighted());
  // The click toggles object 0's opening from 0 to 1 as one undo step.
  run({L(30000, -30000)});
  EXPECT_EQ(objects()[0].solderMask, 1);
  EXPECT_EQ(steps(), 1u);
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(objects()[0].solderMask, 0);
  // The reset: pads on copper get an opening, everything else none.
  ASSERT_TRUE(resetSolderMask(editor));
  EXPECT_EQ(objects()[0].solderMask, 1);
  EXPECT_EQ(objects()[1].solderMask, 1);
  EXPECT_EQ(objects()[2].solderMask, 0);
  EXPECT_FALSE(resetSolderMask(editor));  // nothing left to change: no empty step
  EXPECT_EQ(steps(), 1u);
  // Undoing the reset gives the track back its opening.
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(objects()[2].solderMask, 1);
}

TEST_F(ModeKeys, TheGroundPlaneSwitchesOnlyOnCopperAndTakesNoUndoStep) {
  // The toggle marks the project modified without an undo step; on a silk layer it returns false
  // and changes nothing.
  EXPECT_TRUE(toggleGroundPlane(editor));
  EXPECT_TRUE(board().header.groundPlaneOn(Layer::C1));
  EXPECT_TRUE(project.modified);
  EXPECT_EQ(steps(), 0u);
  board().header.activeLayer = Layer::S1;
  EXPECT_FALSE(toggleGroundPlane(editor));
  EXPECT_FALSE(board().header.groundPlaneOn(Layer::S1));
}

TEST_F(ModeKeys, KeepOutToolsLastOnlyWhileTheirModeDoes) {
  board().header.activeLayer = Layer::S2;
  modes->setMouseMode(MouseMode::Rectangle);
  // Set after entering the mode; the cut-out rectangle drawn on S2 lands on C2.
  editor.settings.cutoutRectangle = true;
  run({L(10000, -10000), U(40000, -40000)});
  ASSERT_EQ(objects().size(), 1u);
  EXPECT_EQ(objects()[0].cutout, 1);
  EXPECT_EQ(objects()[0].layer, Layer::C2);
  // Entering another mode clears the cut-out rectangle setting.
  modes->setMouseMode(MouseMode::Zone);
  EXPECT_FALSE(editor.settings.cutoutRectangle);
}

// A made-up tool for a mode built elsewhere: counts what it is handed.
struct CountingTool : MouseTool {
  int* presses;
  // Stores a pointer to the test's counter, which must outlive the tool.
  explicit CountingTool(int* p) : presses(p) {}
  ToolResponse press(const PointerEvent&) override { ++*presses; return ToolResponse::Nothing; }
  ToolResponse move(const PointerEvent&) override { return ToolResponse::Nothing; }
};

TEST_F(ModeKeys, ModesBuiltElsewhereGetTheirEventsThroughAToolFactory) {
  int presses = 0;
  std::vector<std::pair<MouseMode, MouseMode>> switches;
  // The factory is called when Test is entered; 'X' from the default hotkeys selects it.
  modes->setToolFactory(MouseMode::Test, [&](Editor&, const ModeOptions&) {
    return std::make_unique<CountingTool>(&presses);
  });
  modes->modeChanged.push_back([&](MouseMode a, MouseMode b) { switches.emplace_back(a, b); });
  press(Key::Letter, false, false, 'X');
  EXPECT_EQ(modes->mouseMode(), MouseMode::Test);
  // The press reaches the factory's tool, and Escape returns to Standard, with both switches
  // reported to the listener.
  run({L(10000, -10000)});
  EXPECT_EQ(presses, 1);
  press(Key::Escape);
  EXPECT_EQ(switches, (std::vector<std::pair<MouseMode, MouseMode>>{{MouseMode::Standard, MouseMode::Test},
                                                                    {MouseMode::Test, MouseMode::Standard}}));
}

struct StandardDrags : MouseModes {
  // Every event carries the left button; ctrl is optional.
  PointerEvent at(float x, float y, bool ctrl = false) { return PointerEvent{{x, y}, false, ctrl, false, Button::Left}; }
};

TEST_F(StandardDrags, AMoveKeepsTheOffGridOffsetCapturesAndStaysOnTheBoard) {
  // A pad 0.3 mm off the 1 mm grid, another pad to be captured by.
  setUpWith({sketch::chosen(sketch::pad(33000, -50000)), sketch::pad(70000, -50000)});
  // Drags selected object 0 from the grab point (33500, -50500).
  SelectionMove drag(editor, modes->options, 0, {33500, -50500});
  struct Case {
    PointF pointer;
    PointF d;
  } cases[] = {
      {{33600, -50400}, {0, 0}},            // back within 10 pixels
      {{48200, -50500}, {10000, 0}},        // one grid step, still 0.3 mm off the grid
      {{69000, -49000}, {37000, 0}},        // the grab point lands on the other pad's centre
      {{-200000, -50500}, {-25000, 0}},     // stops at the board's left edge
  };
  for (const Case& c : cases) {
    drag.move(at(c.pointer.x, c.pointer.y));
    EXPECT_EQ(drag.displacement(), c.d) << c.pointer.x;
  }
  EXPECT_TRUE(drag.release());
  // The release applies the final displacement as one undo step.
  EXPECT_EQ(objects()[0].x, 33000 - 25000);
  EXPECT_EQ(board().history.undo.size(), 1u);
}

TEST_F(StandardDrags, TheGridIsAppliedBeforeTheBoardEdgeLimitsTheMove) {
  // 4.6 mm from the right edge: limited first, the 4.7 mm pull would be
  // gridded to 5 mm and leave the board.
  setUpWith({sketch::chosen(sketch::pad(1000000 - 46000 - 8000, -50000))});
  // The pad's right edge is 954000, 46000 from the board's 1000000 edge. The result, 46000, is not
  // a grid multiple, which shows the edge limit is applied after the grid.
  SelectionMove drag(editor, modes->options, 0, {946000, -50000});
  drag.move(at(946000 + 47000, -50000));
  const Rect b = selectionBounds(board());
  EXPECT_LE(double(b.maxX) + drag.displacement().x, 1000000.0);
  EXPECT_EQ(drag.displacement().x, 46000);
}

TEST_F(StandardDrags, AMidpointDraggedBackToItsStartLeavesNoUndoStep) {
  LayoutObject t = sketch::chosen(sketch::track(10000, -10000));
  t.points = {{10000, -10000}, {50000, -10000}};
  setUpWith({t});
  const QByteArray before = file();
  {
    // kSegmentHandleBase + 0 is the midpoint handle of segment 0. Dragging it inserts a vertex, so
    // the track has three points.
    NodeDrag drag(editor, modes->options, objects()[0].id(), kSegmentHandleBase + 0, {30000, -10000}, false);
    drag.move(at(30000, -30000));
    EXPECT_EQ(objects()[0].points.size(), 3u);
    // Dropping back on the midpoint removes the inserted vertex, leaving the file unchanged, no
    // step and no modification.
    drag.move(at(30300, -10200));  // within 10 pixels: back on the midpoint
    drag.release();
  }
  EXPECT_EQ(file(), before);
  EXPECT_TRUE(board().history.undo.empty());
  EXPECT_FALSE(project.modified);
  {
    NodeDrag drag(editor, modes->options, objects()[0].id(), kSegmentHandleBase + 0, {30000, -10000}, false);
    // (30400, -29600) grids to (30000, -30000), which becomes the new middle vertex as one step.
    drag.move(at(30400, -29600));
    drag.release();
  }
  EXPECT_EQ(vertices(objects()[0]), "10000,-10000 30000,-30000 50000,-10000");
  EXPECT_EQ(board().history.undo.size(), 1u);
}

TEST_F(StandardDrags, AVertexFollowsByGridStepsOrIsCaptured) {
  LayoutObject t = sketch::chosen(sketch::track(10000, -10000));
  t.points = {{10300, -10000}, {50000, -10000}};
  setUpWith({t, sketch::pad(80000, -40000)});
  {
    // Handle 0 is the first vertex, 300 off the grid. The pull of (10700, -4000) grids to (10000,
    // 0), giving (20300, -10000). Near the pad, the vertex is captured onto its centre.
    NodeDrag drag(editor, modes->options, objects()[0].id(), 0, {10300, -10000}, false);
    drag.move(at(21000, -14000));
    EXPECT_EQ(objects()[0].points[0], (PointF{20300, -10000}));
    drag.move(at(79000, -41000));
    EXPECT_EQ(objects()[0].points[0], (PointF{80000, -40000}));
    drag.release();
  }
  EXPECT_EQ(board().history.undo.size(), 1u);
}

}  // namespace
}  // namespace tracora

namespace tracora {
namespace {

// The index must give exactly the same capture result and point as the full scan, for 3000
// generated objects, at two zooms whose capture radii differ in units, and with the skip flag both
// off and on.
TEST(CaptureIndexTest, CapturesExactlyAsTheFullScan) {
  Project project = gen::generateProject({.seed = 7, .objects = 3000, .boards = 1});
  Board& board = *project.active();
  for (double zoom : {0.0005, 0.004}) {
    board.header.zoom = zoom;
    const CaptureIndex index(board);
    // A fixed linear congruential sequence gives the same 1000 points on every run; y is negated
    // because the board lies below y = 0.
    std::uint32_t state = 12345;
    int captured = 0;
    for (int i = 0; i < 1000; ++i) {
      state = state * 1664525u + 1013904223u;
      const float x = float(state % std::uint32_t(board.header.width));
      state = state * 1664525u + 1013904223u;
      const float y = -float(state % std::uint32_t(board.header.height));
      for (bool skip : {false, true}) {
        const SnapResult a = capturePoint(board, {x, y}, skip);
        const SnapResult b = capturePoint(board, {x, y}, skip, &index);
        ASSERT_EQ(a.captured, b.captured) << x << "," << y;
        ASSERT_EQ(a.point, b.point) << x << "," << y;
        captured += a.captured;
      }
    }
    // Guards against a run where nothing is captured and the comparison proves nothing.
    EXPECT_GT(captured, 0) << zoom;  // the case is not empty
  }
  // An element appended after the index was built (the one being drawn) counts too.
  const CaptureIndex index(board);
  // Appended after the index was built, and it must still be captured from (12000, -23000).
  board.objects.append(LayoutObject::makePad({12345, -23456}, Layer::C1, 1, 2000, 9000));
  const SnapResult r = capturePoint(board, {12000, -23000}, false, &index);
  EXPECT_TRUE(r.captured);
  EXPECT_EQ(r.point, (PointF{12345, -23456}));
}

}  // namespace
}  // namespace tracora

namespace tracora {
namespace {

// Stored sizes carry the "%%%" prefix. For a pad the second number, the drill, must not exceed the
// first, while SMD sizes accept either order. A missing number, zero, a negative value, a
// too-large value, a trailing space or a missing prefix gives no value.
TEST(FavouritesTest, StoredEntriesAreCheckedAndListsStaySorted) {
  struct Case {
    std::string text;
    FavouriteKind kind;
    std::optional<SizePair> pair;
  } cases[] = {
      {"%%%16000x8000", FavouriteKind::Pad, SizePair{16000, 8000}},
      {"%%%8000x16000", FavouriteKind::Pad, std::nullopt},  // drill larger than the pad
      {"%%%8000x16000", FavouriteKind::Smd, SizePair{8000, 16000}},
      {"16000x8000", FavouriteKind::Pad, std::nullopt},
      {"%%%16000x", FavouriteKind::Smd, std::nullopt},
      {"%%%0x5", FavouriteKind::Smd, std::nullopt},
      {"%%%999999x5", FavouriteKind::Smd, std::nullopt},
      {"%%%-5x5", FavouriteKind::Smd, std::nullopt},
      {"%%%5x5 ", FavouriteKind::Smd, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseSizePair(c.text, c.kind), c.pair) << c.text;
  EXPECT_EQ(parseTrackWidth("8000"), 8000);
  // Empty, zero, non-numeric, spaced, negative and too-large widths are all rejected.
  for (const char* bad : {"", "0", "abc", "80 00", "999999", "-1", "12345678"}) EXPECT_FALSE(parseTrackWidth(bad)) << bad;
  EXPECT_EQ(formatSizePair({16000, 8000}), "%%%16000x8000");

  std::vector<std::int32_t> widths = defaultTrackWidths();
  // Adding reports false for a width already present or, with the third argument true, one within
  // 25 units of an entry; the list stays sorted.
  EXPECT_FALSE(addTrackWidth(widths, 8040, false));  // 0.80 mm is there
  EXPECT_TRUE(addTrackWidth(widths, 8060, false));   // 0.81 mm is not
  EXPECT_FALSE(addTrackWidth(widths, 8080, true));   // in mil: within 25 units of 8060
  EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
  std::vector<SizePair> pads = defaultPadSizes();
  // A size already present is refused; the new pair lands at index 3, its sorted place among the
  // defaults.
  EXPECT_TRUE(addSizePair(pads, {14000, 9000}));
  EXPECT_FALSE(addSizePair(pads, {14000, 9000}));
  EXPECT_EQ(pads[3], (SizePair{14000, 9000}));
}

}  // namespace
}  // namespace tracora
