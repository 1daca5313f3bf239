// SPDX-License-Identifier: GPL-3.0-or-later
// The tool bar's values against the selection: what a changed value does to
// the selected elements, the SMD size swap, and the sizes a double click
// takes over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EditorTestBoard.h"
#include "editor/Selection.h"
#include "editor/ToolValueEdits.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"

namespace tracora {
namespace {

using test::EditorBoard;

// makeSmd takes the X size before the layer and the Y size after it.
LayoutObject smd(float x, float y, float sx, float sy, std::uint8_t layer = Layer::C1) {
  return LayoutObject::makeSmd({x, y}, sx, layer, sy);
}

// All circles sit at one centre, and their outer and inner radius are given directly.
LayoutObject circle(float outer, float inner) { return LayoutObject::makeCircle({300000, -200000}, outer, Layer::C1, inner); }

LayoutObject padOf(std::uint8_t form, float outerRadius, float drillRadius, std::uint8_t layer = Layer::C1) {
  // makePad takes the drill before the outer size, the reverse of padOf's order.
  LayoutObject p = LayoutObject::makePad({200000, -200000}, layer, form, drillRadius, outerRadius);
  // Builds the pad's outline points, which the rotation tests compare.
  rebuildPadPoints(p, -1);
  return p;
}

// The elements' sizes in a form that a table can state.
std::string sizes(const LayoutObject& o) {
  // Rounds each size to the nearest integer, so float sizes compare as plain text.
  const auto n = [](double v) { return std::to_string(std::llround(v)); };
  switch (o.type) {
    case Kind::Track:
    case Kind::Zone: return "w" + n(o.width);
    case Kind::Circle: return "o" + n(o.size1) + " i" + n(o.size2);
    // size1 and size2 hold the outer and drill radius, so o9000 is the radius the helpers pass in.
    case Kind::Pad: return "f" + n(o.form) + " o" + n(o.size1) + " d" + n(o.size2) + (o.via ? " via" : "");
    case Kind::Smd: return n(o.size1) + "x" + n(o.size2);
    default: return "?";
  }
}

// One element, one changed tool value, and the sizes the element should end with.
struct ApplyCase {
  const char* name;
  LayoutObject element;
  bool selected;
  ToolValue value;
  // Sets the changed value in the editor's tool values before applyToolValue runs.
  std::function<void(ToolValues&)> set;
  const char* expected;  // sizes() after the edit, or "" when nothing changes
};

TEST(ToolValueEdits, aChangedValueGoesIntoTheSelectedElementsOfItsKind) {
  // A pad on silkscreen layer S1, used to show that the via option is refused off copper.
  LayoutObject c2Pad = padOf(1, 9000, 3000, Layer::S1);
  // Diameters in the tool values become radii: outer 4000 gives radius 2000, and the drill radius
  // 3000 is pulled down to it; drill 20000 gives 10000, and the outer radius 9000 is pushed up to
  // it. A circle keeps its middle radius: 12000/8000 has middle 10000, so width 2000 gives
  // 11000/9000, while 3000/1000 at width 8000 would reach -2000 inside and stops at 0.
  const ApplyCase cases[] = {
      {"track width", test::track({{0, 0}, {10000, 0}}), true, ToolValue::TrackWidth,
       [](ToolValues& t) { t.trackWidth = 5000; }, "w5000"},
      {"unselected track stays", test::track({{0, 0}, {10000, 0}}), false, ToolValue::TrackWidth,
       [](ToolValues& t) { t.trackWidth = 5000; }, ""},
      {"circle keeps its middle radius", circle(12000, 8000), true, ToolValue::TrackWidth,
       [](ToolValues& t) { t.trackWidth = 2000; }, "o11000 i9000"},
      {"circle never gets a negative inner radius", circle(3000, 1000), true, ToolValue::TrackWidth,
       [](ToolValues& t) { t.trackWidth = 8000; }, "o6000 i0"},
      {"pad outer pulls the drill inside", padOf(1, 9000, 3000), true, ToolValue::PadOuter,
       [](ToolValues& t) { t.padOuterDiameter = 4000; }, "f1 o2000 d2000"},
      {"pad drill pushes the outer out", padOf(1, 9000, 3000), true, ToolValue::PadDrill,
       [](ToolValues& t) { t.padDrillDiameter = 20000; }, "f1 o10000 d10000"},
      {"pad shape", padOf(1, 9000, 3000), true, ToolValue::PadForm, [](ToolValues& t) { t.padForm = 6; },
       "f6 o9000 d3000"},
      {"via on copper", padOf(1, 9000, 3000), true, ToolValue::Via, [](ToolValues& t) { t.via = true; },
       "f1 o9000 d3000 via"},
      {"no via off copper", c2Pad, true, ToolValue::Via, [](ToolValues& t) { t.via = true; }, ""},
      {"SMD X keeps Y", smd(100000, -100000, 9000, 16000), true, ToolValue::SmdX,
       [](ToolValues& t) { t.smdSizeX = 5000; }, "5000x16000"},
      {"SMD Y keeps X", smd(100000, -100000, 8000, 18000), true, ToolValue::SmdY,
       [](ToolValues& t) { t.smdSizeY = 7000; }, "8000x7000"},
      {"SMD size leaves pads alone", padOf(1, 9000, 3000), true, ToolValue::SmdX,
       [](ToolValues& t) { t.smdSizeX = 5000; }, ""},
      {"pad shape leaves SMD pads alone", smd(100000, -100000, 9000, 18000), true, ToolValue::PadForm,
       [](ToolValues& t) { t.padForm = 3; }, ""},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorBoard b;
    // add returns a reference into the board, so setting selected here marks the stored element.
    LayoutObject& o = b.add(c.element);
    o.selected = c.selected;
    const std::string before = sizes(o);
    c.set(b.editor.settings);
    const size_t changed = applyToolValue(b.editor, c.value);
    const std::string after = sizes(b.objects()[0]);
    // An empty expectation means nothing changes: a zero count, the same sizes, and no undo entry.
    if (*c.expected == 0) {
      EXPECT_EQ(changed, 0u);
      EXPECT_EQ(after, before);
      EXPECT_TRUE(b.board().history.undo.empty());
      continue;
    }
    EXPECT_EQ(changed, 1u);
    EXPECT_EQ(after, c.expected);
    // A change is one undo step, and undoing it restores the old sizes.
    ASSERT_EQ(b.board().history.undo.size(), 1u);
    ASSERT_TRUE(b.editor.undo());
    EXPECT_EQ(sizes(b.objects()[0]), before);
  }
}

TEST(ToolValueEdits, aShapeOrSizeChangeRebuildsTheOutlineInThePadsRotation) {
  EditorBoard b;
  LayoutObject p = padOf(4, 9000, 3000);  // oblong, horizontal
  rotate(p, {p.x, p.y}, 30);
  ASSERT_EQ(valueOf(ToolValue::PadForm, p), 4);
  b.add(p).selected = 1;
  // padRotation reads the turn back from the outline; it must be clearly above 1 for the later
  // comparison to mean anything.
  const double turn = padRotation(b.objects()[0]);
  ASSERT_GT(turn, 1);

  b.editor.settings.padForm = 6;  // rectangle, as chosen
  ASSERT_EQ(applyToolValue(b.editor, ToolValue::PadForm), 1u);
  EXPECT_EQ(valueOf(ToolValue::PadForm, b.objects()[0]), 6);
  // Changing the form must keep the 30-degree turn.
  EXPECT_NEAR(padRotation(b.objects()[0]), turn, 0.01);

  // Diameter 30000 means radius 15000, the size of the rectangle pad built for comparison below.
  b.editor.settings.padOuterDiameter = 30000;
  ASSERT_EQ(applyToolValue(b.editor, ToolValue::PadOuter), 1u);
  // The same as a new rectangle pad of that size, turned alike.
  LayoutObject expected = padOf(6, 15000, 3000);
  rotate(expected, {expected.x, expected.y}, 30);
  const LayoutObject& grown = b.objects()[0];
  EXPECT_EQ(grown.form, expected.form);
  ASSERT_EQ(grown.points.size(), expected.points.size());
  for (size_t i = 0; i < expected.points.size(); ++i) {
    // The outline of the grown pad must match the rebuilt one point for point, within one unit.
    EXPECT_NEAR(grown.points[i].x, expected.points[i].x, 1);
    EXPECT_NEAR(grown.points[i].y, expected.points[i].y, 1);
  }
}

TEST(ToolValueEdits, smdSidesKeepTheRotation) {
  EditorBoard b;
  LayoutObject s = smd(100000, -100000, 9000, 18000);
  rotate(s, {100000, -100000}, 30);
  b.add(s).selected = 1;
  const double turn = smdRotation(b.objects()[0]);
  ASSERT_GT(turn, 1);
  b.editor.settings.smdSizeX = 4000;
  ASSERT_EQ(applyToolValue(b.editor, ToolValue::SmdX), 1u);
  const LayoutObject& o = b.objects()[0];
  EXPECT_NEAR(smdRotation(o), turn, 0.01);
  EXPECT_EQ(sizes(o), "4000x18000");
  // Points 0 and 2 are opposite corners, so their midpoint is the pad's centre, which must stay at
  // (100000, -100000).
  EXPECT_NEAR((double(o.points[0].x) + o.points[2].x) / 2, 100000, 1);
  EXPECT_NEAR((double(o.points[0].y) + o.points[2].y) / 2, -100000, 1);
}

TEST(ToolValueEdits, theFlipSwapsTheShownSizesAndTurnsEachSelectedSmdPad) {
  // Without a selection only the tool values swap, from 9000x18000 to 18000x9000; one pad turns
  // and hands its new sizes to the tool values; pads of different sizes each turn while the tool
  // values swap alone; a square pad changes nothing and adds no step.
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> pads;  // all selected
    const char* toolsAfter;                     // X x Y tool values
    const char* padsAfter;
    size_t undoSteps;
  } cases[] = {
      {"nothing selected: the tool values swap", {}, "18000x9000", "", 0},
      {"one pad: its sizes", {{5000, 6000}}, "6000x5000", "6000x5000", 1},
      {"different pads keep their own sizes", {{5000, 6000}, {8000, 3000}}, "18000x9000", "6000x5000 3000x8000", 1},
      {"a square pad is no change", {{7000, 7000}}, "7000x7000", "7000x7000", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorBoard b;
    float x = 100000;
    // Each pad is placed 50000 further along x, and all of them are selected.
    for (auto [sx, sy] : c.pads) b.add(smd(x += 50000, -100000, sx, sy)).selected = 1;
    flipSmdSizes(b.editor);
    const ToolValues& t = b.editor.settings;
    EXPECT_EQ(std::to_string(t.smdSizeX) + "x" + std::to_string(t.smdSizeY), c.toolsAfter);
    std::string got;
    for (const LayoutObject& o : b.objects()) got += (got.empty() ? "" : " ") + sizes(o);
    EXPECT_EQ(got, c.padsAfter);
    // One undo step covers every turned pad, and there is none when nothing changed.
    EXPECT_EQ(b.board().history.undo.size(), c.undoSteps);
  }
}

TEST(ToolValueEdits, aDoubleClickTakesOnlyTheSizesTheSelectionHoldsInCommon) {
  // Defaults of 8000 width, 18000 outer, 6000 drill and 9000 by 18000 for SMD stay wherever the
  // selection gives no common value: circle 12000/9000 gives 3000, a 2000 track and that circle
  // disagree, radii 10000/4000 give diameters 20000/8000, and two pads share only the drill.
  struct Case {
    const char* name;
    std::vector<LayoutObject> selected;
    const char* expected;  // width, outer, drill, smd x, smd y
    bool changed;
  } cases[] = {
      {"nothing selected", {}, "8000 18000 6000 9000 18000", false},
      {"one track", {test::track({{0, 0}, {1, 0}})}, "2000 18000 6000 9000 18000", true},
      {"circle gives its ring width", {circle(12000, 9000)}, "3000 18000 6000 9000 18000", true},
      {"different widths give none", {test::track({{0, 0}, {1, 0}}), circle(12000, 9000)},
       "8000 18000 6000 9000 18000", false},
      {"a pad gives both diameters", {padOf(2, 10000, 4000)}, "8000 20000 8000 9000 18000", true},
      {"pads with one common drill", {padOf(1, 10000, 4000), padOf(1, 12000, 4000)}, "8000 18000 8000 9000 18000",
       true},
      {"an SMD pad and a track", {smd(0, 0, 4000, 5000), test::track({{0, 0}, {1, 0}})},
       "2000 18000 6000 4000 5000", true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorBoard b;
    for (LayoutObject& o : c.selected) b.add(o).selected = 1;
    b.add(test::track({{0, 0}, {5, 0}})).width = 7000;  // not selected: never taken
    ToolValues t;
    // The return value reports whether any tool value was taken over.
    EXPECT_EQ(takeSizesFromSelection(b.board(), t), c.changed);
    const std::string got = std::to_string(t.trackWidth) + " " + std::to_string(t.padOuterDiameter) + " " +
                            std::to_string(t.padDrillDiameter) + " " + std::to_string(t.smdSizeX) + " " +
                            std::to_string(t.smdSizeY);
    EXPECT_EQ(got, c.expected);
    // Taking sizes edits only the tool values, so no undo step appears.
    EXPECT_TRUE(b.board().history.undo.empty());
  }
}

TEST(ToolValueEdits, hiddenLayersAreLeftOut) {
  EditorBoard b;
  b.add(test::track({{0, 0}, {1, 0}}, Layer::C2)).selected = 1;
  b.board().header.layerVisible[Layer::C2 - 1] = false;
  // The track's layer is hidden, so the selection offers no width and the edit changes nothing;
  // the width stays at 2000.
  EXPECT_EQ(selectionValue(b.board(), ToolValue::TrackWidth).state, SelectionValue::State::None);
  b.editor.settings.trackWidth = 9000;
  EXPECT_EQ(applyToolValue(b.editor, ToolValue::TrackWidth), 0u);
  EXPECT_EQ(b.objects()[0].width, 2000);
}

}  // namespace
}  // namespace tracora

namespace tracora {
namespace {

TEST(ToolValueEdits, aFavouriteSetsBothSizesInOneStep) {
  struct Case {
    const char* name;
    LayoutObject element;
    std::initializer_list<ToolValue> values;
    const char* expected;
  } cases[] = {
      // A smaller pad than the old drill: both sizes end as chosen.
      {"pad", padOf(1, 9000, 5000), {ToolValue::PadOuter, ToolValue::PadDrill}, "f1 o4000 d1500"},
      {"SMD pad", smd(0, -10000, 9000, 16000), {ToolValue::SmdX, ToolValue::SmdY}, "3000x6000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorBoard b;
    b.add(c.element).selected = 1;
    ToolValues& t = b.editor.settings;
    t.padOuterDiameter = 8000;
    t.padDrillDiameter = 3000;
    t.smdSizeX = 3000;
    t.smdSizeY = 6000;
    // Both values go in as one edit: outer 8000 becomes radius 4000, below the old drill radius
    // 5000, and the drill becomes radius 1500 from 3000, with one undo step for the pair.
    EXPECT_EQ(applyToolValues(b.editor, c.values), 1u);
    EXPECT_EQ(sizes(b.objects()[0]), c.expected);
    EXPECT_EQ(b.board().history.undo.size(), 1u);
  }
}

}  // namespace
}  // namespace tracora
