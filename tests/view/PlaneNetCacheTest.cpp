// SPDX-License-Identifier: GPL-3.0-or-later
// The copper of the plane nets kept between pictures paints exactly as a
// freshly built one after every edit, Undo and Redo, and is built again
// only when something it reads changed.
#include <gtest/gtest.h>

#include <functional>

#include "editor/Editor.h"
#include "view/PaintScene.h"
#include "view/PlaneNetCache.h"

using namespace tracora;

namespace {

// A 20 x 20 mm board with a GND plane on C2 and a GND pad, at 20 pixels per mm.
struct PlaneBoard {
  Project project;
  Editor editor{project};
  PlaneNetCache cache;
  ScreenTransform t{0.002, 0, 0};

  PlaneBoard() {
    BoardHeader h;
    h.width = 200000;
    h.height = 200000;
    h.originX = 0;
    h.originY = -200000;
    h.layerVisible = {1, 1, 1, 1, 1, 1, 1};
    h.groundPlane[Layer::C2 - 1] = 1;
    h.planeNet[Layer::C2 - 1] = "GND";
    h.activeLayer = Layer::C2;
    project.boards.push_back(std::make_unique<Board>("b", h));
    project.activeBoard = 0;
    LayoutObject pad = LayoutObject::makePad({100000, -130000}, Layer::C2, 1, 4000, 15000);
    pad.clearance = 15000;
    pad.net = "GND";
    board().objects.append(pad);
  }
  Board& board() { return *project.active(); }
  QImage paint(const PlaneNetCopper* netCopper) {
    Scene scene;
    scene.objects = &board().objects;
    scene.header = &board().header;
    scene.grid.visible = false;
    scene.netCopper = netCopper;
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    paintScene(image, scene, t);
    return image;
  }
  QImage paintKept() { return paint(&cache.of(board().objects, board().header, editor.edits())); }
  void addTrack() {
    BoardChange c = editor.change();
    LayoutObject o = LayoutObject::makeTrack(10000, Layer::C2);
    o.points = {{100000, -130000}, {100000, -40000}};
    o.clearance = 10000;
    c.append(std::move(o));
    c.finish();
  }
  void removeTracks() {
    BoardChange c = editor.change();
    c.removeIf([](const LayoutObject& o) { return o.type == Kind::Track; });
    c.finish();
  }
  void netOf(const char* net) {
    BoardChange c = editor.change();
    c.setPlaneNet(Layer::C2, net);
    c.finish();
  }
};

}  // namespace

TEST(PlaneNetCache, KeptCopperPaintsAsFreshAfterEditsUndoAndRedo) {
  PlaneBoard b;
  const struct {
    const char* what;
    std::function<void(PlaneBoard&)> edit;
  } steps[] = {
      {"track from the pad", [](PlaneBoard& b) { b.addTrack(); }},
      {"undo", [](PlaneBoard& b) { ASSERT_TRUE(b.editor.undo()); }},
      {"redo", [](PlaneBoard& b) { ASSERT_TRUE(b.editor.redo()); }},
      {"plane of another net", [](PlaneBoard& b) { b.netOf("VCC"); }},
      {"undo", [](PlaneBoard& b) { ASSERT_TRUE(b.editor.undo()); }},
      {"track removed", [](PlaneBoard& b) { b.removeTracks(); }},
  };
  QImage before = b.paintKept();
  EXPECT_EQ(before, b.paint(nullptr));
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit(b);
    const QImage fresh = b.paint(nullptr);
    EXPECT_NE(fresh, before);  // every step changes what the plane clears
    EXPECT_EQ(b.paintKept(), fresh);
    before = fresh;
  }
}

TEST(PlaneNetCache, ReusedUntilSomethingItReadsChanges) {
  PlaneBoard b;
  b.addTrack();
  Board& board = b.board();
  const PlaneNetCopper* first = &b.cache.of(board.objects, board.header, b.editor.edits());
  // Scrolling, zooming, another active layer or hidden layers: the same copper.
  board.header.zoom *= 2;
  board.header.scrollX += 1000;
  board.header.activeLayer = Layer::C1;
  board.header.layerVisible.fill(0);
  EXPECT_EQ(&b.cache.of(board.objects, board.header, b.editor.edits()), first);
  EXPECT_EQ(b.cache.builds(), 1u);
  b.addTrack();
  b.cache.of(board.objects, board.header, b.editor.edits());
  EXPECT_EQ(b.cache.builds(), 2u);
  // Header switches made outside a change still count: the plane's switch and net.
  board.header.groundPlane[Layer::C1 - 1] = 1;
  b.cache.of(board.objects, board.header, b.editor.edits());
  board.header.planeNet[Layer::C1 - 1] = "GND";
  b.cache.of(board.objects, board.header, b.editor.edits());
  board.header.innerLayers = 1;
  b.cache.of(board.objects, board.header, b.editor.edits());
  EXPECT_EQ(b.cache.builds(), 5u);
  b.cache.clear();
  b.cache.of(board.objects, board.header, b.editor.edits());
  EXPECT_EQ(b.cache.builds(), 6u);
}
