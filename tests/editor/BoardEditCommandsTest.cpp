// SPDX-License-Identifier: GPL-3.0-or-later
// Board-level edits, groups and the node menu.
#include <gtest/gtest.h>

#include "EditorTestBoard.h"
#include "editor/BoardEditCommands.h"
#include "editor/GroupCommands.h"
#include "editor/NodeCommands.h"

namespace tracora::test {
namespace {

// The x positions in list order, so the tests can check which objects are left, and in what order,
// with one comparison.
std::vector<float> xs(const ObjectList& list) {
  std::vector<float> out;
  for (const LayoutObject& o : list) out.push_back(o.x);
  return out;
}

// A small pad on C1 with a chosen component number; 0 is passed when it belongs to no component.
LayoutObject padAt(float x, float y, std::uint16_t component = 0) {
  LayoutObject p = LayoutObject::makePad({x, y}, Layer::C1, 1, 300, 1000);
  p.component = component;
  return p;
}

TEST(DeleteOutsideBoard, LoneObjectsOutsideGoAndUndoBringsThemBack) {
  EditorBoard b;
  // The board is 100000 x 50000, from x 0 to 100000 and from y 0 down to -50000.
  b.editor.change().setSize(100000, 50000);
  b.add(padAt(50000, -25000));
  b.add(padAt(-5000, -25000));   // left of the board
  b.add(padAt(50000, 5000));     // above the top edge y = 0
  b.add(padAt(50000, -55000));   // below
  b.add(padAt(-900, -25000));    // reaches over the left edge
  b.add(padAt(-1000, -25000));   // touches it only
  // Four pads go: left, above, below, and the one that only touches the left edge; touching is not
  // enough to be kept. Undo and redo must restore the file exactly.
  expectUndoRedoExact(b, [&] { EXPECT_EQ(deleteOutsideBoard(b.editor), 4u); });
  EXPECT_EQ(xs(b.objects()), (std::vector<float>{50000, -900}));
}

// Components and outermost groups count as units: a unit with any part on the board is kept whole,
// and a unit wholly off it is removed.
TEST(DeleteOutsideBoard, ComponentsAndGroupsGoOrStayTogether) {
  EditorBoard b;
  b.editor.change().setSize(100000, 50000);
  b.add(padAt(1000, -1000, 1));    // inside
  b.add(padAt(-20000, -1000, 1));  // same component, outside: kept with it
  b.add(padAt(-30000, -1000, 2));
  b.add(padAt(-40000, -1000, 2));  // a component wholly outside
  LayoutObject grouped = padAt(-50000, -1000);
  // The last group number is the outermost: this pad's outermost group is 3, the same as the
  // partner inside the board, so it stays although it is off the board.
  grouped.groups = {7, 3};
  b.add(grouped);
  LayoutObject partner = padAt(50000, -1000);
  partner.groups = {3};  // same outermost group: keeps its partner
  b.add(partner);
  b.objects()[0].connections.push_back(b.objects()[2].id());
  b.objects()[2].connections.push_back(b.objects()[0].id());
  // Only component 2's two pads are wholly outside, so two objects are removed.
  expectUndoRedoExact(b, [&] { EXPECT_EQ(deleteOutsideBoard(b.editor), 2u); });
  EXPECT_EQ(xs(b.objects()), (std::vector<float>{1000, -20000, -50000, 50000}));
  EXPECT_TRUE(b.objects()[0].connections.empty());  // the partner pad is gone
  EXPECT_EQ(b.objects()[0].component, 1);
  // The group numbers still in use, 3 and 7, are renumbered 1 and 2 in the same order, so {7, 3}
  // becomes {2, 1}.
  EXPECT_EQ(b.objects()[2].groups, (std::vector<std::int32_t>{2, 1}));  // compacted
  ASSERT_TRUE(b.editor.undo());
  EXPECT_EQ(b.objects()[0].connections.size(), 1u);  // the connection is back with its pad
}

// When nothing is off the board, no undo step is left and component numbers are not compacted, so
// 3 stays 3.
TEST(DeleteOutsideBoard, NothingOutsideLeavesNoStep) {
  EditorBoard b;
  b.add(padAt(1000, -1000, 3));
  EXPECT_EQ(deleteOutsideBoard(b.editor), 0u);
  EXPECT_FALSE(b.editor.canUndo());
  EXPECT_EQ(b.objects()[0].component, 3);
}

TEST(Origin, ChangesAreStepsAndAClickSnapsToAbsoluteGridMultiples) {
  EditorBoard b;
  expectUndoRedoExact(b, [&] { setOrigin(b.editor, 0, 0); });
  const size_t steps = b.board().history.undo.size();
  setOrigin(b.editor, 0, 0);  // unchanged: no step
  EXPECT_EQ(b.board().history.undo.size(), steps);
  // Without the flag a click snaps to the nearest multiple of the grid counted from 0: 12600 goes
  // to 12700, and -25500 goes to -25400, which is 2 x 12700.
  EXPECT_EQ(originAt({12600, -25500}, 12700, false), (std::pair<std::int32_t, std::int32_t>{12700, -25400}));
  // With the flag set there is no snapping; the 12600.4 is only rounded, to 12600.
  EXPECT_EQ(originAt({12600.4f, -25500}, 12700, true), (std::pair<std::int32_t, std::int32_t>{12600, -25500}));
}

// Turning the inner layers off takes one undo step that deletes the inner-layer objects, drops
// connections to them, clears the inner ground plane, moves the active layer off I2 to C2 and
// hides I2.
TEST(BoardProperties, ResizeIsUndoneAndInnerLayersOffDeletesThroughTheChangePath) {
  EditorBoard b;
  expectUndoRedoExact(b, [&] { resizeBoard(b.editor, 300000, 200000); });

  setInnerLayers(b.editor, true);
  EXPECT_EQ(b.board().header.layerVisible[Layer::I1 - 1], 1);
  LayoutObject& outer = b.add(pad(0, 0));
  LayoutObject& inner = b.add(LayoutObject::makeSmd({0, 0}, 10, Layer::I2, 10));
  outer.connections = {inner.id()};
  inner.connections = {outer.id()};
  b.board().header.groundPlane[Layer::I1 - 1] = 1;
  b.board().header.activeLayer = Layer::I2;
  // The file before the switch is kept so the undo result can be compared byte for byte.
  const QByteArray before = writeProject(b.project);
  setInnerLayers(b.editor, false);
  ASSERT_EQ(b.objects().size(), 1u);
  EXPECT_TRUE(b.objects()[0].connections.empty());
  EXPECT_EQ(b.board().header.groundPlane[Layer::I1 - 1], 0);
  EXPECT_EQ(b.board().header.activeLayerCode(), Layer::C2);
  EXPECT_EQ(b.board().header.layerVisible[Layer::I2 - 1], 0);
  // One step: the objects come back with their connection, on layers that show.
  ASSERT_TRUE(b.editor.undo());
  ASSERT_EQ(b.objects().size(), 2u);
  EXPECT_EQ(b.objects()[0].connections.size(), 1u);
  EXPECT_EQ(b.board().header.innerLayers, 1);
  EXPECT_EQ(b.board().header.layerVisible[Layer::I2 - 1], 1);
  EXPECT_EQ(b.board().header.groundPlane[Layer::I1 - 1], 1);
  // The active layer is set back to I2 by hand before the bytes are compared, so the comparison
  // does not depend on what undo does with it.
  b.board().header.activeLayer = Layer::I2;
  EXPECT_EQ(writeProject(b.project), before);
}

// Grouping appends to each selected object's list one new outermost number, one above the highest
// in use: 4 gives 5. Ungrouping removes it and compacts what is left.
TEST(Groups, GroupAddsOneOuterNumberAndUngroupCompacts) {
  EditorBoard b;
  LayoutObject a = pad(0, 0);
  a.groups = {4};
  b.add(a);
  b.add(pad(10000, 0));
  b.add(pad(20000, 0));
  for (LayoutObject& o : b.objects()) o.selected = 1;
  expectUndoRedoExact(b, [&] { groupSelection(b.editor); });
  EXPECT_EQ(b.objects()[0].groups, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(b.objects()[1].groups, (std::vector<std::int32_t>{5}));
  for (LayoutObject& o : b.objects()) o.selected = 1;
  expectUndoRedoExact(b, [&] { ungroupSelection(b.editor); });
  EXPECT_EQ(b.objects()[0].groups, (std::vector<std::int32_t>{1}));  // 4 became 1
  EXPECT_TRUE(b.objects()[1].groups.empty());

  // One unit alone is not grouped again.
  b.objects()[1].selected = 0;
  b.objects()[2].selected = 0;
  const size_t steps = b.board().history.undo.size();
  groupSelection(b.editor);
  EXPECT_EQ(b.board().history.undo.size(), steps);
}

TEST(Nodes, RemoveInsertAndGrid) {
  EditorBoard b;
  b.board().header.grid = 10000;
  b.board().header.originX = 0;
  b.board().header.originY = 0;
  const ObjectId t = b.add(track({{0, 0}, {20000, 0}, {20000, 20000}})).id();
  // A three-point track has no vertex 5, so removal is refused.
  EXPECT_FALSE(canRemoveNode(b.board(), {t, 5}));
  expectUndoRedoExact(b, [&] { insertNode(b.editor, {t, 1}); });
  // Inserting at vertex 1 puts the new vertex at (10000, 0), midway along the first segment and on
  // the 10000 grid.
  EXPECT_EQ(b.objects()[0].points[1], (PointF{10000, 0}));
  expectUndoRedoExact(b, [&] { insertNode(b.editor, {t, 0}); });
  // Snapped it would land on the first vertex; two equal vertices in a row are never made.
  EXPECT_EQ(b.objects()[0].points[0], (PointF{-254, 254}));
  ASSERT_TRUE(canRemoveNode(b.board(), {t, 0}));
  expectUndoRedoExact(b, [&] { removeNode(b.editor, {t, 0}); });
  b.objects()[0].points[1] = {10400, 300};
  // Vertex 1 at (10400, 300) snaps to the nearest grid point, (10000, 0).
  expectUndoRedoExact(b, [&] { nodeToGrid(b.editor, {t, 1}); });
  EXPECT_EQ(b.objects()[0].points[1], (PointF{10000, 0}));
  b.objects()[0].points[2] = {19000, 900};
  // Every vertex of the track is snapped; (19000, 900) goes to (20000, 0).
  expectUndoRedoExact(b, [&] { allNodesToGrid(b.editor, {t, 0}); });
  EXPECT_EQ(b.objects()[0].points[2], (PointF{20000, 0}));
}

// Splitting at an inner vertex makes two tracks that both end on that vertex; the second half runs
// from the far end back to it, and both keep clearance, name and groups.
TEST(Nodes, SplitAtVertexTwoOfFiveSharesIt) {
  EditorBoard b;
  LayoutObject original = track({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  original.clearance = 777;
  original.name = "net";
  original.groups = {2};
  const ObjectId t = b.add(original).id();
  // Vertex 0 is an end, so there is nothing to split there.
  ASSERT_FALSE(canSplitTrack(b.board(), {t, 0}));
  expectUndoRedoExact(b, [&] { splitTrack(b.editor, {t, 2}); });
  ASSERT_EQ(b.objects().size(), 2u);
  EXPECT_EQ(b.objects()[0].points, (std::vector<PointF>{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(b.objects()[1].points, (std::vector<PointF>{{4, 0}, {3, 0}, {2, 0}}));
  for (const LayoutObject& half : b.objects()) {
    EXPECT_EQ(half.clearance, 777);
    EXPECT_EQ(half.name, "net");
    EXPECT_EQ(half.groups, (std::vector<std::int32_t>{2}));
  }
  EXPECT_NE(b.objects()[0].id(), b.objects()[1].id());
}

// The two gaps, 1900 and 2100, lie on either side of the 2000-unit reach; a track on another layer
// is ignored even when its end lies exactly on the vertex.
TEST(Nodes, JoinReachesTwoTenthsOfAMillimetre) {
  struct Case {
    float gap;
    bool joins;
  };
  for (Case k : {Case{1900, true}, Case{2100, false}}) {
    SCOPED_TRACE(k.gap);
    EditorBoard b;
    const ObjectId t = b.add(track({{0, 0}, {100000, 0}})).id();
    // The near end is this track's last point, so its points are taken in reverse and added after
    // vertex 1.
    b.add(track({{200000, 50000}, {100000 + k.gap, 0}}));  // its last end is near
    b.add(track({{100000, 0}, {0, 90000}}, Layer::C2));     // another layer never joins
    if (!k.joins) {
      // A join that finds no partner returns false and leaves no undo step.
      EXPECT_FALSE(joinTrack(b.editor, {t, 1}, true));
      EXPECT_FALSE(b.editor.canUndo());
      continue;
    }
    expectUndoRedoExact(b, [&] { EXPECT_TRUE(joinTrack(b.editor, {t, 1}, true)); });
    ASSERT_EQ(b.objects().size(), 2u);
    EXPECT_EQ(b.objects()[0].points, (std::vector<PointF>{{0, 0}, {100000 + k.gap, 0}, {200000, 50000}}));
  }
}

// The other track's first end, at (-500, 0), is near vertex 0, so its points are reversed and put
// in front of the track's own.
TEST(Nodes, JoinAtTheFirstVertexPrepends) {
  EditorBoard b;
  const ObjectId t = b.add(track({{0, 0}, {100000, 0}})).id();
  b.add(track({{-500, 0}, {-50000, -50000}}));
  ASSERT_TRUE(joinTrack(b.editor, {t, 0}, true));
  EXPECT_EQ(b.objects()[0].points, (std::vector<PointF>{{-50000, -50000}, {-500, 0}, {100000, 0}}));
}

// The first half keeps the autorouted mark and both route references; the second half gets
// neither. The two pads come first, so the halves are objects 2 and 3.
TEST(Nodes, SplittingARoutedTrackLeavesTheMarkOnItsFirstHalfOnly) {
  EditorBoard b;
  const ObjectId a = b.add(pad(0, 0)).id(), c = b.add(pad(4000, 0)).id();
  LayoutObject routed = track({{0, 0}, {1000, 0}, {2000, 1000}, {4000, 0}});
  routed.autorouted = 1;
  routed.routeStart = a;
  routed.routeEnd = c;
  const ObjectId t = b.add(routed).id();
  splitTrack(b.editor, {t, 2});
  ASSERT_EQ(b.objects().size(), 4u);
  const LayoutObject &first = b.objects()[2], &second = b.objects()[3];
  EXPECT_TRUE(first.autorouted && first.routeStart == a && first.routeEnd == c);
  EXPECT_FALSE(second.autorouted);
  EXPECT_FALSE(second.routeStart || second.routeEnd);
}

TEST(Nodes, AJoinedTrackIsTidiedLikeAFinishedOne) {
  struct Case {
    const char* name;
    bool optimise, padAtJoint;
    std::vector<PointF> expected;
  };
  // With optimising, the three collinear points shrink to the two ends; a pad at the joint keeps
  // the middle vertex even then.
  const Case cases[] = {
      {"straight run", true, false, {{0, 0}, {200000, 0}}},
      {"without optimising", false, false, {{0, 0}, {100000, 0}, {200000, 0}}},
      {"pad at the joint", true, true, {{0, 0}, {100000, 0}, {200000, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EditorBoard b;
    const ObjectId t = b.add(track({{0, 0}, {100000, 0}})).id();
    b.add(track({{200000, 0}, {100000, 0}}));
    if (k.padAtJoint) b.add(pad(100000, 0));
    ASSERT_TRUE(joinTrack(b.editor, {t, 1}, k.optimise));
    // The track is looked up by its id, since the join may change the object's position in the
    // list.
    EXPECT_EQ(b.objects().find(t)->points, k.expected);
  }
}

}  // namespace
}  // namespace tracora::test
