// SPDX-License-Identifier: GPL-3.0-or-later
// Rotate, mirror, align, move and layer commands on small boards: what each
// does to the selection, and that each is one undo step given back byte for
// byte.
#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

#include "checks/ObjectBounds.h"
#include "editor/TransformCommands.h"
#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"
#include "model/PadShape.h"

namespace tracora {
namespace {

// --- building blocks ---

LayoutObject pad(float x, float y, float radius = 5000, std::uint8_t form = 1, std::uint8_t layer = Layer::C1) {
  // The fourth argument is half the given radius and the last is the radius itself; the tests
  // assume a pad reaches that radius from its centre, so radius 5000 at x 100000 spans 95000 to
  // 105000 in the bounds.
  return LayoutObject::makePad({x, y}, layer, form, radius / 2, radius);
}

LayoutObject smd(float x, float y, float sx, float sy, std::uint8_t layer = Layer::C1) {
  // makeSmd takes the width before the layer and the height after it, so this helper reorders its
  // own arguments.
  return LayoutObject::makeSmd({x, y}, sx, layer, sy);
}

LayoutObject track(std::vector<PointF> points, std::uint8_t layer = Layer::C1) {
  // The track width is fixed at 2000; the points are replaced after construction, so any points
  // makeTrack sets are lost.
  LayoutObject t = LayoutObject::makeTrack(2000, layer);
  t.points = std::move(points);
  return t;
}

LayoutObject zone(std::vector<PointF> points, std::uint8_t layer = Layer::C1) {
  // The zone outline width is fixed at 1000, and its corners come only from the given points.
  LayoutObject z = LayoutObject::makeZone(1000, layer);
  z.points = std::move(points);
  return z;
}

LayoutObject arc(float x, float y, std::int32_t start, std::int32_t stop) {
  // The start and stop angles are kept in the spokes and width fields and read back through
  // startAngle() and stopAngle(); values are thousandths of a degree, so 90000 is a quarter turn.
  LayoutObject c = LayoutObject::makeCircle({x, y}, 20000, Layer::S1, 18000);
  c.spokes = start;
  c.width = stop;
  return c;
}

// A text at rotation 0 with two strokes: an "L" lying on its baseline.
LayoutObject text(float x, float y, std::string s = "T1", std::uint8_t layer = Layer::S1) {
  LayoutObject t = LayoutObject::makeText({x, y}, std::move(s), false, false, layer, 1, 1, 13000, 0);
  // The strokes are fixed by hand, so the tests can compute their ends exactly: the baseline runs
  // 20000 right of the anchor and the upright 13000 up from its end.
  LayoutObject a = LayoutObject::makeTrack(1500, layer);
  a.points = {{x, y}, {x + 20000, y}};
  LayoutObject b = LayoutObject::makeTrack(1500, layer);
  b.points = {{x + 20000, y}, {x + 20000, y + 13000}};
  t.strokes = {a, b};
  return t;
}

LayoutObject label(float x, float y, std::uint8_t role, std::uint16_t component, bool shown,
                   std::uint8_t layer = Layer::S1) {
  // Role 1 makes an ID text "R1", any other role a value text "4k7"; the role goes into form, the
  // component number into component and visibility into option.
  LayoutObject t = text(x, y, role == 1 ? "R1" : "4k7", layer);
  t.form = role;
  t.component = component;
  t.option = shown ? 1 : 0;
  return t;
}

PointD centreOfStrokes(const LayoutObject& t) {
  // The sentinels stay in place until a point replaces them, so a text without strokes gives (0,
  // 0) because they cancel out.
  double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
  for (const TextStroke& s : t.strokes)
    for (PointF p : s.points) {
      minX = std::min<double>(minX, p.x);
      maxX = std::max<double>(maxX, p.x);
      minY = std::min<double>(minY, p.y);
      maxY = std::max<double>(maxY, p.y);
    }
  // This is the centre of the strokes' bounding box, not the text anchor: for text(x, y) at
  // rotation 0 it is (x + 10000, y + 6500).
  return {(minX + maxX) / 2, (minY + maxY) / 2};
}

struct TransformTest : ::testing::Test {
  Project project;
  // project is declared before editor, so it is built first and already exists when the editor is
  // constructed from it.
  Editor editor{project};

  TransformTest() {
    // Each test starts from one empty board of 1600000 by 1000000, made the active board.
    project.boards.push_back(std::make_unique<Board>("Board 1", BoardHeader::forSize(1600000, 1000000)));
    project.activeBoard = 0;
  }
  Board& board() { return *editor.board(); }
  ObjectList& list() { return board().objects; }
  // Indexes are positions in the object list, so they hold only while nothing is inserted before
  // them.
  LayoutObject& at(size_t i) { return list()[i]; }
  // Appends selected or unselected objects; returns the position of the first.
  size_t add(std::vector<LayoutObject> objects, bool selected = true) {
    const size_t first = list().size();
    for (LayoutObject& o : objects) {
      // The flag is overwritten, so any selection an object carried in is ignored.
      o.selected = selected ? 1 : 0;
      list().append(std::move(o));
    }
    return first;
  }
  // A component: two pads on C1, a shown ID text with pick-and-place data and
  // a hidden value text, both on the given silkscreen layer; selected as a
  // unit (the hidden label travels with it).
  size_t addComponent(std::uint16_t n, float x, float y, std::uint8_t silk = Layer::S1) {
    // The ID label sits 30000 above the first pad and is shown; the value label sits 30000 below
    // and is hidden. The pads are 25400 apart.
    LayoutObject id = label(x, y + 30000, 1, n, true, silk);
    ComponentData& data = id.componentData();
    // Rotation 10 and offset (10000, 0) are the starting values from which the placement tests
    // compute their results, as 10 - 90 = -80, which wraps to 280.
    data.pnpRotation = 10;
    data.pnpOffsetX = 10000;
    data.pnpOffsetY = 0;
    data.usePickPlace = 1;
    LayoutObject a = pad(x, y), b = pad(x + 25400, y);
    a.component = b.component = n;
    // The returned position is pad a; first + 1 is pad b, first + 2 the ID label and first + 3 the
    // value label, which the tests index by.
    return add({a, b, id, label(x, y - 30000, 2, n, false, silk)});
  }
  // The whole project is serialized, so a comparison catches any change to any board, not just to
  // the selected objects.
  QByteArray file() const { return writeProject(project); }

  // Runs a command that must change the board in one undo step: Undo gives
  // back the board before, byte for byte, Redo the edited one.
  void expectOneStep(const std::function<void()>& command) {
    const QByteArray before = file();
    // The undo stack is counted rather than checked for emptiness, so a test may call this helper
    // several times in a row.
    const size_t steps = board().history.undo.size();
    command();
    const QByteArray after = file();
    // A failed ASSERT returns only from this helper; the calling test carries on with its next
    // checks.
    ASSERT_NE(before, after) << "the command changed nothing";
    ASSERT_EQ(board().history.undo.size(), steps + 1);
    // Undo reports success as a bool; a false here means no step was recorded that it could take
    // back.
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(file(), before);
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(file(), after);
  }
  void expectNoStep(const std::function<void()>& command) {
    const QByteArray before = file();
    command();
    EXPECT_EQ(file(), before);
    // canUndo() checks the whole history, so the board must have no earlier steps; tests that use
    // this helper after another command clear the history first.
    EXPECT_FALSE(editor.canUndo());
  }
};

void expectNear(PointF p, double x, double y, double tolerance = 0.5) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
}

// --- move ---

TEST_F(TransformTest, MoveTranslatesTheSelectionWithItsStrokesAndNothingElse) {
  // The first three objects are selected; the pad added next is not, and it must stay exactly
  // where it is.
  add({pad(100000, -100000), text(200000, -100000), track({{0, -50000}, {10000, -50000}})});
  add({pad(400000, -400000)}, false);
  expectOneStep([&] { commitMove(editor, {2540, -1270}); });
  expectNear({at(0).x, at(0).y}, 102540, -101270);
  // A pad's first point lies one radius left of its centre (x - 5000) and moves with it.
  expectNear(at(0).points[0], 102540 - 5000, -101270);
  expectNear({at(1).x, at(1).y}, 202540, -101270);
  // The second stroke ends at 200000 + 20000 + 2540 in x and -100000 + 13000 - 1270 in y.
  expectNear(at(1).strokes[1].points[1], 222540, -101270 + 13000);
  expectNear(at(2).points[1], 12540, -51270);
  expectNear({at(3).x, at(3).y}, 400000, -400000, 0);
}

TEST_F(TransformTest, MovingByNothingOrWithoutSelectionLeavesNoStep) {
  add({pad(100000, -100000)});
  // A zero offset leaves the board unchanged, and no step may be recorded.
  expectNoStep([&] { commitMove(editor, {0, 0}); });
  // With the only object deselected, even a real offset has nothing to act on.
  at(0).selected = 0;
  expectNoStep([&] { commitMove(editor, {100, 0}); });
}

// --- rotate ---

TEST_F(TransformTest, RotatingASinglePadByAQuarterTurnLeavesItInPlace) {
  // A single pad is its own selection bounds, so turning it about their centre moves nothing and
  // changes only its rotation.
  add({pad(100000, -200000, 5000, 4)});
  editor.settings.rotationAngle = 90;
  expectOneStep([&] { rotateSelection(editor); });
  EXPECT_EQ(at(0).x, 100000);
  EXPECT_EQ(at(0).y, -200000);
  EXPECT_NEAR(padRotation(at(0)), 90, 0.01);
}

TEST_F(TransformTest, TwoPadsTurnAboutTheCentreOfTheirBounds) {
  struct Case {
    double angle;
    bool opposite;
    PointD first, second;  // where the left and the right pad end
  };
  // Left pad at (100000, -100000), right at (300000, -100000): centre (200000, -100000).
  const Case cases[] = {
      {180, false, {300000, -100000}, {100000, -100000}},  // they swap
      {90, false, {200000, 0}, {200000, -200000}},         // clockwise: the left one goes up
      {90, true, {200000, -200000}, {200000, 0}},          // SHIFT: the other way
  };
  for (const Case& k : cases) {
    // The trace adds 1000 for the opposite direction, so the two quarter-turn cases show as 90 and
    // 1090.
    SCOPED_TRACE(k.angle + (k.opposite ? 1000 : 0));
    list().clear();
    // Clearing both the list and the history gives every case the same starting board.
    board().history.clear();
    add({pad(100000, -100000), pad(300000, -100000)});
    editor.settings.rotationAngle = k.angle;
    expectOneStep([&] { rotateSelection(editor, k.opposite); });
    expectNear({at(0).x, at(0).y}, k.first.x, k.first.y);
    expectNear({at(1).x, at(1).y}, k.second.x, k.second.y);
  }
}

TEST_F(TransformTest, RotatingTurnsCircleAnglesAndTextRotationClockwise) {
  add({arc(100000, -100000, 1000, 90000), text(100000, -200000)});
  editor.settings.rotationAngle = 45;
  expectOneStep([&] { rotateSelection(editor); });
  // A clockwise turn subtracts 45000: the start 1000 becomes -44000 and wraps to 316000, while the
  // stop 90000 becomes 45000.
  EXPECT_EQ(at(0).startAngle(), 316000);
  EXPECT_EQ(at(0).stopAngle(), 45000);
  EXPECT_EQ(at(1).textRotation(), 45);
}

TEST_F(TransformTest, ComponentLabelsStayReadableAndNeverStandOnTheirHead) {
  struct Case {
    const char* name;
    bool keepReadable;
    bool mirrored;
    std::vector<int> rotations;  // after each quarter turn
  };
  // A plain turn gives 90, 180, 270, 0 (second case); with the option on, 90 comes out as 270 and
  // 180 as 0. A mirrored label settles on 90 and 0 instead.
  const Case cases[] = {
      {"readable", true, false, {270, 0, 270, 0}},
      {"option off", false, false, {90, 180, 270, 0}},
      {"mirrored one way", true, true, {90, 0, 90, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    list().clear();
    board().history.clear();
    const size_t first = addComponent(1, 100000, -300000);
    // The ID label is the third member that addComponent adds.
    LayoutObject& id = at(first + 2);
    // The mirrored case is set up through the ID text's thermal field.
    if (k.mirrored) id.thermal = 1;
    editor.settings.rotationAngle = 90;
    editor.settings.keepLabelsReadable = k.keepReadable;
    for (int expected : k.rotations) {
      // The centre is taken again before each turn, because the previous turn moves the bounds.
      const PointF c = toPointF(rectCentre(selectionBounds(list(), GeometryContext::forBoard(board().header))));
      // Turning by -90 here matches one clockwise quarter turn of the command, which gives the
      // place the strokes' centre must reach.
      const PointF turned = rotatePoint(toPointF(centreOfStrokes(id)), c, -90);
      rotateSelection(editor);
      EXPECT_EQ(id.textRotation(), expected);
      // A label turned upright again stays where the turn put it.
      expectNear(toPointF(centreOfStrokes(id)), turned.x, turned.y, 1);
    }
  }
}

TEST_F(TransformTest, PlacementDataFollowOnlyACompletelySelectedComponent) {
  struct Case {
    const char* name;
    std::uint8_t silk;
    bool wholeBody;
    bool labels;  // the labels are selected too
    double rotation;
    PointD offset;
  };
  // On the bottom side the rotation runs the other way, 10 + 90 = 100, yet the offset (10000, 0)
  // becomes (0, 10000) in both cases.
  const Case cases[] = {
      {"top side", Layer::S1, true, true, 280, {0, 10000}},     // 10 - 90; offset turned counter-clockwise
      {"bottom side", Layer::S2, true, true, 100, {0, 10000}},  // 10 + 90
      {"labels not selected", Layer::S1, true, false, 280, {0, 10000}},
      {"one pad left out", Layer::S1, false, true, 10, {10000, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    list().clear();
    board().history.clear();
    const size_t first = addComponent(1, 100000, -300000, k.silk);
    // Leaving out pad b makes the component incomplete, so the rotation stays 10 and the offset
    // stays (10000, 0).
    if (!k.wholeBody) at(first + 1).selected = 0;
    // The labels are not needed for completeness: the "labels not selected" case still gives 280.
    at(first + 2).selected = at(first + 3).selected = k.labels;
    editor.settings.rotationAngle = 90;
    expectOneStep([&] { rotateSelection(editor); });
    const ComponentData& data = at(first + 2).componentData();
    EXPECT_NEAR(data.pnpRotation, k.rotation, 1e-9);
    EXPECT_NEAR(data.pnpOffsetX, k.offset.x, 0.01);
    EXPECT_NEAR(data.pnpOffsetY, k.offset.y, 0.01);
  }
}

TEST_F(TransformTest, TheSideOfAComponentWithoutSilkscreenFollowsItsCopper) {
  struct Case {
    const char* name;
    std::vector<LayoutObject> members;
    double rotation;  // from 10 after a quarter turn
  };
  const Case cases[] = {
      {"SMD on C1: top", {smd(0, 0, 5000, 3000, Layer::C1)}, 280},
      {"SMD on C2: bottom", {smd(0, 0, 5000, 3000, Layer::C2)}, 100},
      {"through-hole on C2: top", {pad(0, 0, 5000, 1, Layer::C2)}, 280},
      {"through-hole on C1: bottom", {pad(0, 0, 5000, 1, Layer::C1)}, 100},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    list().clear();
    board().history.clear();
    std::vector<LayoutObject> objects = k.members;
    // The hidden label lies on layer O, not on silkscreen, so the side has to come from the copper
    // members.
    LayoutObject id = label(0, 30000, 1, 1, false, Layer::O);
    id.componentData().pnpRotation = 10;
    objects.push_back(id);
    // Every member, the label included, gets component number 1, so they form one component.
    for (LayoutObject& o : objects) o.component = 1;
    const size_t first = add(objects);
    editor.settings.rotationAngle = 90;
    rotateSelection(editor);
    // The label was appended after the members, so its position is first plus the number of
    // members.
    EXPECT_NEAR(at(first + k.members.size()).componentData().pnpRotation, k.rotation, 1e-9);
  }
}

TEST(RotationMenu, TheCheckMarkComparesAtATenthOfADegree) {
  const std::pair<double, int> cases[] = {{90, 0},   {45, 1},    {15, 2},   {5, 3},   {22.5, 4},
                                          {89.96, 0}, {45.04, 1}, {45.06, 4}, {-90, 4}, {0, 4}};
  // Item 4 covers 22.5 and also every angle that matches none of the others, as -90 and 0; 45.04
  // still counts as 45 while 45.06 does not.
  for (auto [angle, item] : cases) EXPECT_EQ(rotationMenuItem(angle), item) << angle;
}

// --- mirror ---

TEST_F(TransformTest, ACompleteComponentInTheSelectionAsksBeforeMirroring) {
  const size_t first = addComponent(1, 100000, -300000);
  EXPECT_TRUE(selectionHasCompleteComponent(board()));
  at(first + 1).selected = 0;  // a body member left out
  EXPECT_FALSE(selectionHasCompleteComponent(board()));
  // Selecting only the two labels does not count as a complete component.
  for (size_t i = first; i < first + 4; ++i) at(i).selected = i >= first + 2;  // only the labels
  EXPECT_FALSE(selectionHasCompleteComponent(board()));
  list().clear();
  // Objects without a component number never count, however many are selected.
  add({pad(0, 0), track({{0, 0}, {1, 1}})});
  EXPECT_FALSE(selectionHasCompleteComponent(board()));
}

TEST_F(TransformTest, MirroringAnArcTurnsItsAnglesAndExchangesItsEnds) {
  struct Case {
    MirrorAxis axis;
    std::int32_t start, stop;
  };
  // Mirroring horizontally maps an angle a to 180 - a and swaps the ends, so 0..90000 becomes
  // 90000..180000; mirroring vertically maps a to -a, which gives 270000..0.
  const Case cases[] = {{MirrorAxis::Horizontal, 90000, 180000}, {MirrorAxis::Vertical, 270000, 0}};
  for (const Case& k : cases) {
    list().clear();
    board().history.clear();
    add({arc(100000, -100000, 0, 90000)});
    expectOneStep([&] { mirrorSelection(editor, k.axis); });
    EXPECT_EQ(at(0).startAngle(), k.start);
    EXPECT_EQ(at(0).stopAngle(), k.stop);
  }
}

TEST_F(TransformTest, MirroringFollowsTheTableForEveryKind) {
  // Selection bounds x: 95000 .. 305000 (pad radius 5000), centre x 200000.
  LayoutObject thermalPad = pad(100000, -100000);
  // Bits 0 and 1 of each byte move to bits 4 and 3, which gives 0x18 in every byte.
  thermalPad.spokes = 0x03030303;  // spokes 1 and 2 on every layer
  LayoutObject smdPad = smd(300000, -100000, 10000, 4000);
  // The SMD keeps a single byte: bit 0 moves to bit 4, giving 0x10.
  smdPad.spokes = 0x01;
  LayoutObject turnedText = text(150000, -150000);
  // Set to 90, this value reads back as textRotation() 270 after the horizontal mirror.
  turnedText.spokePercent = 90;
  add({thermalPad, smdPad, turnedText, track({{150000, -120000}, {160000, -125000}})});
  const Rect before = selectionBounds(list(), GeometryContext::forBoard(board().header));
  // The width is computed in double; here the SMD's right edge at 305000 bounds the selection, so
  // cx is 200000.
  const double cx = before.minX + (double(before.maxX) - before.minX) / 2;
  expectOneStep([&] { mirrorSelection(editor, MirrorAxis::Horizontal); });
  expectNear({at(0).x, at(0).y}, 2 * cx - 100000, -100000, 0);
  EXPECT_EQ(std::uint32_t(at(0).spokes), 0x18181818u);  // bits 0, 1 -> 4, 3
  EXPECT_EQ(at(1).spokes, 0x10);
  // The SMD is 10000 by 4000 about (300000, -100000), so its top left corner is (295000, -98000)
  // and mirrors to (105000, -98000).
  expectNear(at(1).points[0], 2 * cx - 295000, -98000, 0);  // corner 0 was top left
  EXPECT_TRUE(at(2).mirrorHorizontal());
  EXPECT_FALSE(at(2).mirrorVertical());
  EXPECT_EQ(at(2).textRotation(), 270);
  // The end of the stroke at x 170000 mirrors to 230000; the text's strokes move with it.
  expectNear(at(2).strokes[0].points[1], 2 * cx - 170000, -150000, 0);
  expectNear(at(3).points[1], 2 * cx - 160000, -125000, 0);
  // Mirroring changes geometry only; the track stays on its layer.
  EXPECT_EQ(at(3).layer, Layer::C1);
}

TEST_F(TransformTest, MirroringVerticallyFlipsTheOtherTextFlagAndKeepsRotationZero) {
  add({text(100000, -100000), pad(100000, -200000)});
  expectOneStep([&] { mirrorSelection(editor, MirrorAxis::Vertical); });
  EXPECT_TRUE(at(0).mirrorVertical());
  EXPECT_FALSE(at(0).mirrorHorizontal());
  EXPECT_EQ(at(0).textRotation(), 0);
}

// --- align to grid ---

TEST_F(TransformTest, AlignToGridPutsEachKindsAnchorOnTheBoardGrid) {
  board().header.grid = 10000;
  board().header.originX = 3000;  // grid lines at x = 3000 + k * 10000
  // With y origin -1000000 and grid 10000, the horizontal grid lines fall on multiples of 10000.
  board().header.originY = -1000000;
  add({pad(12300, -23800), smd(41000, -49000, 4000, 2000), track({{14000, -16000}, {30000, -16000}}),
       arc(61000, -67000, 0, 0), text(88800, -81100), zone({{1000, -1000}, {9000, -1000}, {9000, -9000}})});
  expectOneStep([&] { alignToGrid(editor); });
  expectNear({at(0).x, at(0).y}, 13000, -20000, 0);
  expectNear(toPointF(smdCentre(at(1))), 43000, -50000, 0.01);
  // A track moves by its first point's offset (-1000, -4000), so its second point goes from 30000
  // to 29000 in x without snapping on its own.
  expectNear(at(2).points[0], 13000, -20000, 0);
  expectNear(at(2).points[1], 29000, -20000, 0);
  expectNear({at(3).x, at(3).y}, 63000, -70000, 0);
  // 88800 lies 4200 below 93000 and 5800 above 83000, so it goes to 93000; the strokes move by the
  // same (4200, 1100).
  expectNear({at(4).x, at(4).y}, 93000, -80000, 0);
  expectNear(at(4).strokes[0].points[1], 113000, -80000, 0);
  // The zone's first point (1000, -1000) snaps to (3000, 0), and the shift (2000, 1000) carries
  // corner 2 from (9000, -9000) to (11000, -8000).
  expectNear(at(5).points[2], 11000, -8000, 0);
}

TEST_F(TransformTest, AUnitGoesOntoTheGridByItsFirstPad) {
  board().header.grid = 10000;
  board().header.originX = 0;
  board().header.originY = 0;
  // A component listed label first: its first pad at (101000, -299000)
  // moves by (-1000, -1000); the label (which alone would move by
  // (4500, -1500)) and the second pad keep their distances to it.
  LayoutObject id = label(105500, -268500, 1, 1, true), a = pad(101000, -299000), b = pad(126400, -299000);
  a.component = b.component = 1;
  const size_t c = add({id, a, b});
  // A group of two tracks without pads: the first of them reaches it.
  LayoutObject t1 = track({{2000, -2000}, {8000, -2000}}), t2 = track({{12000, -2000}, {18000, -2000}});
  // Sharing group 1 makes the two tracks one unit; t1 is listed first, so its first point decides
  // the shift.
  t1.groups = t2.groups = {1};
  const size_t g = add({t1, t2});
  expectOneStep([&] { alignToGrid(editor); });
  expectNear({at(c).x, at(c).y}, 104500, -269500, 0);
  expectNear({at(c + 1).x, at(c + 1).y}, 100000, -300000, 0);
  expectNear({at(c + 2).x, at(c + 2).y}, 125400, -300000, 0);
  expectNear(at(g).points[0], 0, 0, 0);
  // t1's first point (2000, -2000) goes to (0, 0), so t2 shifts by (-2000, 2000) as well and its
  // first point lands on (10000, 0).
  expectNear(at(g + 1).points[0], 10000, 0, 0);
}

// --- align objects ---

TEST_F(TransformTest, AlignObjectsMovesEachUnitToAnEdgeOrCentreOfTheSelection) {
  struct Case {
    AlignKind kind;
    // Expected centres of the three pads (radii 5000, 10000, 20000).
    PointD a, b, c;
  };
  // Pads at (100000, -100000), (200000, -150000), (300000, -130001):
  // bounds x 95000 .. 320000, y -160000 .. -95000; centre (207500, -127500).
  const Case cases[] = {
      {AlignKind::Top, {100000, -100000}, {200000, -105000}, {300000, -115000}},
      {AlignKind::Bottom, {100000, -155000}, {200000, -150000}, {300000, -140000}},
      {AlignKind::Left, {100000, -100000}, {105000, -150000}, {115000, -130001}},
      {AlignKind::Right, {315000, -100000}, {310000, -150000}, {300000, -130001}},
      {AlignKind::HorizontalCentre, {207500, -100000}, {207500, -150000}, {207500, -130001}},
      {AlignKind::VerticalCentre, {100000, -127500}, {200000, -127500}, {300000, -127500}},
  };
  for (const Case& k : cases) {
    // The trace shows the kind as a number, since AlignKind has no printer.
    SCOPED_TRACE(int(k.kind));
    list().clear();
    board().history.clear();
    add({pad(100000, -100000, 5000), pad(200000, -150000, 10000), pad(300000, -130001, 20000)});
    // For Top, the edge is the first pad's top at -95000; the second pad, radius 10000, moves its
    // top from -140000 to there, which puts its centre at -105000.
    expectOneStep([&] { alignSelection(editor, k.kind); });
    expectNear({at(0).x, at(0).y}, k.a.x, k.a.y, 0);
    expectNear({at(1).x, at(1).y}, k.b.x, k.b.y, 0);
    expectNear({at(2).x, at(2).y}, k.c.x, k.c.y, 0);
  }
}

TEST_F(TransformTest, AlignObjectsMeasuresTheWholeUnitButMovesOnlyItsSelectedMembers) {
  // A group of two pads whose second pad is not selected (ALT): the unit
  // reaches up to -285000, its selected pad only to -295000.
  LayoutObject p1 = pad(100000, -300000), p2 = pad(125400, -290000);
  p1.groups = p2.groups = {1};
  add({p1});
  add({p2}, false);
  // Top alignment moves the unit up by 90000 (from -285000 to -195000); the selected pad goes
  // along, while the unselected one stays.
  add({pad(200000, -200000)});  // the selection's top: -195000
  expectOneStep([&] { alignSelection(editor, AlignKind::Top); });
  EXPECT_EQ(at(0).y, -300000 + 90000);
  EXPECT_EQ(at(1).y, -290000);
  EXPECT_EQ(at(2).y, -200000);
}

TEST_F(TransformTest, CentringRoundsToWholeUnits) {
  add({pad(100000, -100000, 5000), pad(200001, -100000, 5000)});
  // Bounds x 95000 .. 205001, centre 150000.5: the pads move by 50000.5 and
  // -50000.5, rounded to the even neighbours.
  expectOneStep([&] { alignSelection(editor, AlignKind::HorizontalCentre); });
  EXPECT_EQ(at(0).x, 150000);
  EXPECT_EQ(at(1).x, 150001);
}

// --- layers ---

TEST_F(TransformTest, OtherSideSwapsTopAndBottomAndLeavesInnerAndOutlineLayers) {
  // One inner layer makes I1 valid on this board.
  board().header.innerLayers = 1;
  add({pad(0, 0, 5000, 1, Layer::C1), track({{0, 0}, {1000, 0}}, Layer::C2), text(0, 0, "A", Layer::S1),
       text(0, 0, "B", Layer::S2), track({{0, 0}, {1000, 0}}, Layer::I1), track({{0, 0}, {1000, 0}}, Layer::O)});
  expectOneStep([&] { flipSide(editor); });
  const std::uint8_t expected[] = {Layer::C2, Layer::C1, Layer::S2, Layer::S1, Layer::I1, Layer::O};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(at(i).layer, expected[i]) << i;
  EXPECT_EQ(at(2).strokes[0].layer, Layer::S2);
  EXPECT_EQ(at(2).x, 0);  // geometry is not mirrored
}

TEST_F(TransformTest, SetLayerClearsWhatTheNewLayerCannotHave) {
  struct Case {
    const char* name;
    std::uint8_t layer;
    bool cutout, via, thermal, maskOnly, hatched;  // after
  };
  const Case cases[] = {
      {"silkscreen", Layer::S1, false, false, false, false, true},
      {"inner copper", Layer::I1, true, true, true, false, true},
      {"outer copper", Layer::C2, true, true, true, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    list().clear();
    board().history.clear();
    // The board needs an inner layer, or the move to I1 would be refused.
    board().header.innerLayers = 1;
    LayoutObject v = pad(0, 0);
    v.via = v.thermal = 1;
    LayoutObject s = smd(0, 0, 1000, 1000);
    s.thermal = 1;
    LayoutObject keepOut = zone({{0, 0}, {1000, 0}, {1000, -1000}});
    keepOut.cutout = 1;
    keepOut.thermal = 1;  // hatched, not a thermal
    LayoutObject mask = zone({{0, 0}, {1000, 0}, {1000, -1000}});
    mask.maskOnly = 1;
    // The five objects are the via pad, the SMD, the keep-out zone, the mask zone and the text.
    add({v, s, keepOut, mask, text(0, 0)});
    expectOneStep([&] { setLayer(editor, k.layer); });
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(at(i).layer, k.layer);
    // A text's strokes take the new layer along with the text itself.
    EXPECT_EQ(at(4).strokes[1].layer, k.layer);
    EXPECT_EQ(at(0).via != 0, k.via);
    EXPECT_EQ(at(0).thermal != 0, k.thermal);
    EXPECT_EQ(at(1).thermal != 0, k.thermal);
    EXPECT_EQ(at(2).cutout != 0, k.cutout);
    // Hatching survives all three layers, even silkscreen, where a pad's thermal flag is cleared.
    EXPECT_EQ(at(2).hatched(), k.hatched);
    EXPECT_EQ(at(3).maskOnly != 0, k.maskOnly);
  }
}

TEST_F(TransformTest, InnerLayersAreRefusedOnABoardWithoutThem) {
  add({pad(0, 0)});
  // This board has no inner layers, so I2 is refused.
  expectNoStep([&] { setLayer(editor, Layer::I2); });
  // The raw layer number 8 is refused as well, and leaves no step.
  expectNoStep([&] { setLayer(editor, 8); });
}

TEST_F(TransformTest, TheViaOptionNeedsNoSelectionOrAPadOnCopper) {
  struct Case {
    const char* name;
    std::vector<LayoutObject> selection;
    bool available;
  };
  const Case cases[] = {
      {"nothing selected", {}, true},
      {"pad on copper", {track({{0, 0}, {1, 0}}), pad(0, 0, 5000, 1, Layer::I2)}, true},
      {"pad on silkscreen", {pad(0, 0, 5000, 1, Layer::S1)}, false},
      {"SMD pad", {smd(0, 0, 100, 100)}, false},
  };
  for (const Case& k : cases) {
    list().clear();
    // An empty vector adds nothing, which gives the "nothing selected" case.
    add(k.selection);
    EXPECT_EQ(viaOptionAvailable(board()), k.available) << k.name;
  }
}

TEST_F(TransformTest, TheViaOptionTogglesTheToolValueAndAppliesItToSelectedPads) {
  LayoutObject onSilk = pad(0, 0, 5000, 1, Layer::S1);
  onSilk.via = 1;  // a damaged pad loses it
  // By position: pad on C1, pad on C2, pad on silkscreen, SMD; an unselected pad follows.
  add({pad(0, 0), pad(0, 0, 5000, 1, Layer::C2), onSilk, smd(0, 0, 100, 100)});
  add({pad(0, 0)}, false);
  editor.settings.via = false;
  expectOneStep([&] { toggleViaOption(editor); });
  EXPECT_TRUE(editor.settings.via);
  const std::uint8_t expected[] = {1, 1, 0, 0, 0};
  // Only the copper pads take the flag; the silkscreen pad loses the via it had, and the
  // unselected pad keeps 0.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(at(i).via, expected[i]) << i;

  list().clear();
  board().history.clear();
  // With an empty board the tool value still flips back to false, yet the file is unchanged and no
  // step is made, so the setting is not part of the written project.
  expectNoStep([&] { toggleViaOption(editor); });
  EXPECT_FALSE(editor.settings.via);
}

// --- every command ---

const std::vector<std::pair<const char*, std::function<void(Editor&)>>>& everyCommand() {
  // The list is built once and shared by the two tests below, which run every entry in this order.
  static const std::vector<std::pair<const char*, std::function<void(Editor&)>>> commands = {
      {"move", [](Editor& e) { commitMove(e, {12700, -2540}); }},
      {"rotate", [](Editor& e) { rotateSelection(e); }},
      {"rotate back", [](Editor& e) { rotateSelection(e, true); }},
      {"mirror horizontally", [](Editor& e) { mirrorSelection(e, MirrorAxis::Horizontal); }},
      {"mirror vertically", [](Editor& e) { mirrorSelection(e, MirrorAxis::Vertical); }},
      {"align to grid", [](Editor& e) { alignToGrid(e); }},
      {"align left", [](Editor& e) { alignSelection(e, AlignKind::Left); }},
      {"align vertical centre", [](Editor& e) { alignSelection(e, AlignKind::VerticalCentre); }},
      {"other side", [](Editor& e) { flipSide(e); }},
      {"set to S2", [](Editor& e) { setLayer(e, Layer::S2); }},
  };
  return commands;
}

TEST_F(TransformTest, EveryCommandOnAGeneratedBoardIsOneStepAndKeepsConnections) {
  gen::GeneratorOptions o;
  o.objects = 300;
  o.seed = 11;
  // The fixture's project is replaced whole; the editor holds the same project object, so it now
  // works on the generated boards.
  project = gen::generateProject(o);
  // The left half, whole units as the selection makes them (hidden labels too).
  const std::int32_t half = board().header.width / 2;
  std::unordered_set<std::uint16_t> components;
  std::unordered_set<std::int32_t> groups;
  // In the first pass, every component number and last group id found left of the middle is
  // collected; objects with no centre are skipped.
  for (const LayoutObject& x : list()) {
    const std::optional<PointD> c = centre(x, GeometryContext::forBoard(board().header));
    if (!c || c->x >= half) continue;
    if (x.component) components.insert(x.component);
    if (!x.groups.empty()) groups.insert(x.groups.back());
  }
  std::vector<size_t> chosen;
  for (size_t i = 0; i < list().size(); ++i) {
    const LayoutObject& x = list()[i];
    const std::optional<PointD> c = centre(x, GeometryContext::forBoard(board().header));
    // In the second pass, whole units are chosen, even members lying right of the middle, together
    // with loose objects left of it.
    if (components.count(x.component) || (!x.groups.empty() && groups.count(x.groups.back())) ||
        (c && c->x < half && !x.component && x.groups.empty()))
      chosen.push_back(i);
  }
  // The generated board must give a selection big enough to matter and at least one component.
  ASSERT_GT(chosen.size(), 20u);
  ASSERT_FALSE(components.empty());
  for (const auto& [name, command] : everyCommand()) {
    SCOPED_TRACE(name);
    // Undo and Redo leave nothing selected: select the same elements again.
    for (size_t i : chosen) list()[i].selected = 1;
    // Each command runs on the board left by the one before, not on a fresh copy.
    expectOneStep([&] { command(editor); });
  }
  for (const LayoutObject& x : list())
    for (ObjectId partner : x.connections) EXPECT_NE(list().find(partner), nullptr);
}

TEST_F(TransformTest, NothingSelectedChangesNothing) {
  // Every object is added unselected, so every command has nothing to act on.
  add({pad(0, 0), arc(0, 0, 0, 90000), text(0, 0)}, false);
  for (const auto& [name, command] : everyCommand()) {
    SCOPED_TRACE(name);
    // The fixture is fresh for this test, so canUndo() starts out false and each command must keep
    // it so.
    expectNoStep([&] { command(editor); });
  }
}

}  // namespace
}  // namespace tracora
