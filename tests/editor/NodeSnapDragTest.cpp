// SPDX-License-Identifier: GPL-3.0-or-later
// Node drags with the single-element modifier: vertices pulled onto right
// and 45° corners, and the start and stop handles of circles and arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BoardSketch.h"
#include "editor/ArcHandleDrag.h"
#include "editor/CornerSnap.h"
#include "editor/ModeOptions.h"
#include "editor/SelectionDrag.h"

namespace tracora {
namespace {

// Each neighbour pair yields a corner; for the first case, x is taken from before and y from
// after, giving {0, -20000}, which is 1000 units off the target on each axis. The 8000 and 8001
// cases differ from that same corner by their full amount on both axes, so a reach of exactly 8000
// still snaps.
TEST(CornerSnapTest, PullsTheVertexOntoTheFirstCornerWithinReach) {
  struct Case {
    const char* what;
    PointF target, before, after;
    bool rotate;
    PointF expected;
  } cases[] = {
      {"right angle: the straighter neighbour's x, the other's y", {1000, -19000}, {0, 0}, {40000, -20000}, false,
       {0, -20000}},
      {"45° then straight", {11000, -9000}, {0, 0}, {40000, -10000}, false, {10000, -10000}},
      {"straight then 45°", {20000, -5000}, {0, 0}, {40000, -20000}, false, {20000, 0}},
      {"no corner within 8000 units stays", {20000, -10000}, {0, 0}, {40000, -20000}, false, {20000, -10000}},
      {"exactly 8000 away is still within", {8000, -28000}, {0, 0}, {40000, -20000}, false, {0, -20000}},
      {"8001 away is not", {8001, -28001}, {0, 0}, {40000, -20000}, false, {8001, -28001}},
      {"far from both axes and diagonals", {30000, 29000}, {0, 0}, {100000, 0}, false, {30000, 29000}},
  };
  for (const Case& c : cases) EXPECT_EQ(cornerSnap(c.target, c.before, c.after, c.rotate), c.expected) << c.what;
}

TEST(CornerSnapTest, WithCtrlTheVertexIsFirstTurnedOntoA45DegreeRay) {
  // 706 units off the 45° ray through the first neighbour: turned onto it,
  // its distance kept.
  const PointF turned = cornerSnap({30000, 29000}, {0, 0}, {100000, 0}, true);
  // The point is turned about the first neighbour onto the x = y ray with its length kept, so x =
  // |(30000, 29000)| · cos 45° ≈ 41725 · 0.7071 ≈ 29504.
  const double along = std::hypot(30000.0, 29000.0) * std::numbers::sqrt2 / 2;
  EXPECT_NEAR(turned.x, along, 0.01);
  EXPECT_EQ(turned.x, turned.y);
  // 38268 units off the nearest ray of the straighter neighbour: left where it is.
  const PointF kept = cornerSnap({92388, 38268}, {0, 0}, {300000, 0}, true);
  EXPECT_EQ(kept, (PointF{92388, 38268}));
}

struct NodeSnapDrag : sketch::Sketch {
  ModeOptions options;
  // The grid of 10000 sets the move step the expectations below are built on; modified is cleared
  // so later checks see only what the drag changes.
  void setUpWith(std::vector<LayoutObject> elements) {
    build(std::move(elements));
    board().header.grid = 10000;
    board().header.zoom = 0.01;
    board().header.activeLayer = Layer::C1;
    project.modified = false;
  }
  // PointerEvent takes ctrl before alt, the reverse of this helper's parameter order.
  static PointerEvent at(PointF p, bool alt = false, bool ctrl = false) {
    return PointerEvent{p, false, ctrl, alt, Button::Left};
  }
};

// The vertex moves by the pointer's offset from the press, rounded to grid steps: (22000, -57000)
// − (41000, -60000) = (-19000, 3000) → (-20000, 0), giving (21000, -60000). With alt, that point
// is then pulled to the corner (20000, -60000) of its neighbours (20000, -20000) and (80000,
// -60000). The zone case takes its corner from the last vertex (x 20000) and the second vertex (y
// -20000).
TEST_F(NodeSnapDrag, AVertexDraggedWithAltSnapsToTheCornerOfItsNeighbours) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    std::vector<PointF> points;
    int vertex;
    PointF pointer;
    bool alt;
    PointF expected;
  } cases[] = {
      {"grid step only", Kind::Track, {{20000, -20000}, {41000, -60000}, {80000, -60000}}, 1, {22000, -57000}, false,
       {21000, -60000}},
      {"right corner", Kind::Track, {{20000, -20000}, {41000, -60000}, {80000, -60000}}, 1, {22000, -57000}, true,
       {20000, -60000}},
      {"an end vertex has one neighbour: grid only", Kind::Track, {{21000, -20000}, {80000, -60000}}, 0,
       {21000, -51000}, true, {21000, -50000}},
      {"a zone's first vertex between its last and second", Kind::Zone,
       {{21000, -21000}, {60000, -20000}, {60000, -60000}, {20000, -60000}}, 0, {21200, -21200}, true,
       {20000, -20000}},
  };
  for (const Case& c : cases) {
    LayoutObject o = c.kind == Kind::Track ? sketch::track(0, 0) : LayoutObject::makeZone(1000, Layer::C1);
    o.points = c.points;
    setUpWith({sketch::chosen(o)});
    const PointF press = c.points[size_t(c.vertex)];
    {
      NodeDrag drag(editor, options, objects()[0].id(), c.vertex, press, false);
      drag.move(at(c.pointer, c.alt));
      EXPECT_EQ(objects()[0].points[size_t(c.vertex)], c.expected) << c.what;
      drag.release();
    }
    EXPECT_EQ(board().history.undo.size(), 1u) << c.what;
  }
}

// Angles come back in thousandths of a degree. Halves go to the even step: 22.5 → 30000, 37.5 →
// 30000, 52.5 → 60000. 352.6 rounds up to 360, and 359.99 with a step of 1 rounds up to 360; both
// are stored as 0.
TEST(ArcHandleAngleTest, StepsOf15DegreesOr1AndAFullTurnIsZero) {
  struct Case {
    double degrees, step;
    std::int32_t expected;
  } cases[] = {
      {37, 15, 30000},   {38, 15, 45000},  {22.5, 15, 30000}, {37.5, 15, 30000},  {52.5, 15, 60000},
      {7.49, 15, 0},     {352.6, 15, 0},   {359.99, 1, 0},     {359.49, 1, 359000}, {38.4, 1, 38000},
      {180, 15, 180000}, {0, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(arcHandleAngle(c.degrees, c.step), c.expected) << c.degrees << " " << c.step;
}

PointF around(PointF centre, double radius, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return {float(centre.x + radius * std::cos(a)), float(centre.y + radius * std::sin(a))};
}

// One drag runs through all the steps, so each step starts from the sizes left by the step before
// it. With alt, the new mid radius is 10000 plus the pointer's distance from it in grid steps:
// 23000 → 20000, so 22000/18000 keeps the width 4000. At 500 the hole is clamped to 0 and the
// outer radius becomes 4000.
TEST_F(NodeSnapDrag, ArcHandlesTurnInStepsAndAltChangesTheRadius) {
  // A full ring of mid radius 10000 and width 4000 around (50000, -50000).
  LayoutObject ring = LayoutObject::makeCircle({50000, -50000}, 12000, Layer::S1, 8000);
  setUpWith({sketch::chosen(ring)});
  const PointF c{50000, -50000};
  struct Step {
    const char* what;
    PointF pointer;
    bool alt, ctrl;
    std::int32_t start, stop;
    float outer, inner;
  } steps[] = {
      {"37° rounds to 30°", around(c, 10000, 37), false, false, 0, 30000, 12000, 8000},
      {"38° rounds to 45°", around(c, 10000, 38), false, false, 0, 45000, 12000, 8000},
      {"CTRL: whole degrees", around(c, 10000, 38.4), false, true, 0, 38000, 12000, 8000},
      {"359° is a full turn, stored as 0", around(c, 10000, 359), false, false, 0, 0, 12000, 8000},
      {"ALT: the radius in grid steps from the mid radius", around(c, 23000, 90), true, false, 0, 0, 22000, 18000},
      {"ALT and CTRL: the radius is free", around(c, 15500, 90), true, true, 0, 0, 17500, 13500},
      {"the hole never gets a negative radius", around(c, 500, 90), true, false, 0, 0, 4000, 0},
      {"without ALT the radius stays", around(c, 30000, 90), false, false, 0, 90000, 4000, 0},
  };
  {
    // The stop handle is pressed at 0° on the mid radius, so the start angle stays 0 throughout.
    NodeDrag drag(editor, options, objects()[0].id(), kArcStopHandle, around(c, 10000, 0), false);
    ASSERT_NE(drag.arc(), nullptr);
    for (const Step& s : steps) {
      drag.move(at(s.pointer, s.alt, s.ctrl));
      const LayoutObject& o = objects()[0];
      EXPECT_EQ(o.startAngle(), s.start) << s.what;
      EXPECT_EQ(o.stopAngle(), s.stop) << s.what;
      EXPECT_EQ(o.size1, s.outer) << s.what;
      EXPECT_EQ(o.size2, s.inner) << s.what;
    }
    EXPECT_DOUBLE_EQ(drag.arc()->stopDegrees(), 90);
    EXPECT_DOUBLE_EQ(drag.arc()->diameter(), 4000);
    drag.release();
  }
  EXPECT_EQ(board().history.undo.size(), 1u);
  // Changing the radius leaves the centre where it was.
  EXPECT_EQ(objects()[0].x, 50000);
}

TEST_F(NodeSnapDrag, AnArcHandleDraggedBackLeavesNoUndoStep) {
  LayoutObject arc = LayoutObject::makeCircle({50000, -50000}, 12000, Layer::S1, 8000);
  // width holds the arc span in thousandths of a degree.
  arc.width = 90000;  // a quarter arc from 0° to 90°
  setUpWith({sketch::chosen(arc)});
  // The serialised file is captured so the board can be compared byte for byte after the drag.
  const QByteArray before = file();
  {
    NodeDrag drag(editor, options, objects()[0].id(), kArcStartHandle, {60000, -50000}, false);
    drag.move(at(around({50000, -50000}, 10000, 44)));
    EXPECT_EQ(objects()[0].startAngle(), 45000);
    // 3° rounds back to 0°, the original start angle, so releasing the drag records no undo step,
    // leaves the file unchanged and keeps modified false.
    drag.move(at(around({50000, -50000}, 10000, 3)));
    drag.release();
  }
  EXPECT_EQ(file(), before);
  EXPECT_TRUE(board().history.undo.empty());
  EXPECT_FALSE(project.modified);
}

}  // namespace
}  // namespace tracora
