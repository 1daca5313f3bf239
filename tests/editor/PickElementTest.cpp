// SPDX-License-Identifier: GPL-3.0-or-later
// Which element a click means, which vertex handle it is on, and what a
// rubber rectangle takes.
#include <gtest/gtest.h>

#include "EditorTestBoard.h"
#include "editor/PickElement.h"

using namespace tracora;
using namespace tracora::test;

namespace {

// The points in these tests sit on an element's line or vertex, or well away from every element,
// so the exact pick tolerance at this zoom does not decide any case.
constexpr double kZoom = 0.01;  // 1 pixel = 100 units

// Builds a zone on the given layer from makeZone with 1000 as its first argument, then replaces
// its outline with the given points.
LayoutObject zone(std::vector<PointF> points, std::uint8_t layer) {
  LayoutObject z = LayoutObject::makeZone(1000, layer);
  z.points = std::move(points);
  return z;
}

}  // namespace

// Elements stacked at (50000, -50000): the answer depends on the active
// layer, the kinds and the selection.
TEST(PickElement, LayerOrderAndBetterTargets) {
  // One pick scenario: the elements added in order, the active layer, and the index expected from
  // pickElement, where -1 means nothing is picked.
  struct Case {
    const char* what;
    std::vector<LayoutObject> objects;
    std::uint8_t active;
    long expected;
  };
  // The track runs along y = -50000 from x 0 to 100000, so the test point is at its middle; the
  // square zone spans 20000 to 80000 on both axes and contains the point.
  const auto horizontal = [](std::uint8_t layer) { return track({{0, -50000}, {100000, -50000}}, layer); };
  const auto square = [](std::uint8_t layer) {
    return zone({{20000, -20000}, {80000, -20000}, {80000, -80000}, {20000, -80000}}, layer);
  };
  // A keep-out zone on C1; the cases show it is picked only while C1 is the active layer.
  LayoutObject cutout = square(Layer::C1);
  cutout.cutout = 1;
  // Indices count from the first element added. Two equal tracks on one layer give the later one,
  // index 1. A pad at index 0 still beats the track above it. A zone found on the active layer is
  // only a fallback, so the C1 track at index 1 wins over the C2 zone.
  const Case cases[] = {
      {"active C1 searches C1 before C2", {horizontal(Layer::C2), horizontal(Layer::C1)}, Layer::C1, 1},
      {"active C2 searches C2 before C1", {horizontal(Layer::C2), horizontal(Layer::C1)}, Layer::C2, 0},
      {"silkscreen before copper", {horizontal(Layer::C2), horizontal(Layer::S2)}, Layer::C2, 1},
      {"the top of a layer wins", {horizontal(Layer::C2), horizontal(Layer::C2)}, Layer::C2, 1},
      {"a pad below a track wins", {pad(50000, -50000, Layer::C2), horizontal(Layer::C2)}, Layer::C2, 0},
      {"a zone gives way to a later layer", {square(Layer::C2), horizontal(Layer::C1)}, Layer::C2, 1},
      {"a zone alone is found", {square(Layer::C2)}, Layer::C2, 0},
      {"a keep-out off the active layer is not", {cutout}, Layer::C2, -1},
      {"a keep-out on the active layer is", {cutout}, Layer::C1, 0},
      {"nothing", {horizontal(Layer::C2)}, Layer::C2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorBoard b;
    b.board().header.activeLayer = c.active;
    for (const LayoutObject& o : c.objects) b.add(o);
    // The "nothing" case is recognised by its description and moves the point 20000 units below
    // the only track, so renaming that case would change the point.
    const PointF at = std::string(c.what) == "nothing" ? PointF{50000, -70000} : PointF{50000, -50000};
    EXPECT_EQ(pickElement(b.board(), at, kZoom), c.expected);
  }
}

// Two tracks cover the same points on C1 and C2, so only the layer rules, the selection and the
// visibility decide between them.
TEST(PickElement, HiddenLayersAndSelectionFirst) {
  EditorBoard b;
  b.board().header.activeLayer = Layer::C2;
  b.add(track({{0, -50000}, {100000, -50000}}, Layer::C1));
  b.add(track({{0, -50000}, {100000, -50000}}, Layer::C2));
  // With C2 active the C2 track, index 1, is searched first.
  EXPECT_EQ(pickElement(b.board(), {50000, -50000}, kZoom), 1);
  b.objects()[0].selected = 1;  // the selection comes first
  // A selected element under the pointer is taken before any layer order, so the C1 track wins
  // even though C2 is active.
  EXPECT_EQ(pickElement(b.board(), {50000, -50000}, kZoom), 0);
  b.objects()[0].selected = 0;
  // layerVisible is indexed by layer minus one; hiding C2 makes its track unpickable, so the C1
  // track is found without being selected.
  b.board().header.layerVisible[Layer::C2 - 1] = 0;
  EXPECT_EQ(pickElement(b.board(), {50000, -50000}, kZoom), 0);
}

TEST(PickElement, VertexHandleOfTheOneSelectedTrack) {
  EditorBoard b;
  b.add(track({{0, -50000}, {50000, -50000}, {50000, 0}}));
  b.add(track({{0, -90000}, {90000, -90000}}));
  EXPECT_FALSE(vertexUnderPointer(b.board(), {50000, -50000}, kZoom));  // nothing selected
  b.objects()[0].selected = 1;
  // The pointer is 100 units off the middle vertex on each axis, which is still inside the handle
  // at this zoom; node 1 is that vertex, (50000, -50000).
  const auto node = vertexUnderPointer(b.board(), {50100, -49900}, kZoom);
  ASSERT_TRUE(node);
  EXPECT_EQ(node->object, b.objects()[0].id());
  EXPECT_EQ(node->node, 1);
  EXPECT_FALSE(vertexUnderPointer(b.board(), {25000, -50000}, kZoom));  // a segment midpoint
  b.objects()[1].selected = 1;
  // Handles are offered only while exactly one element is selected, so a second selection hides
  // them even on the exact vertex.
  EXPECT_FALSE(vertexUnderPointer(b.board(), {50000, -50000}, kZoom));  // two selected
}

TEST(PickElement, RectangleTakesWhatItTouches) {
  EditorBoard b;
  b.add(track({{10000, -10000}, {30000, -10000}}));   // inside
  b.add(track({{20000, -50000}, {20000, 50000}}));    // crosses the edges
  b.add(track({{60000, -10000}, {90000, -10000}}));   // outside
  // Outside, though its rectangle meets the selection rectangle.
  b.add(track({{40000, -40000}, {41000, -39000}, {60000, -1000}}));
  // It lies wholly inside the rectangle but on I1, and the expected result leaves it out.
  LayoutObject hidden = track({{15000, -15000}, {25000, -15000}}, Layer::I1);
  b.add(hidden);
  const std::vector<size_t> expected{0, 1};
  // Rect takes minX, minY, maxX, maxY; this one spans x 0 to 40000 and y -20000 to 0.
  EXPECT_EQ(elementsInRectangle(b.board(), Rect{0, -20000, 40000, 0}), expected);
  EXPECT_EQ(elementsInRectangle(b.board(), Rect{40000, 0, 0, -20000}), expected);  // any corner order
}
