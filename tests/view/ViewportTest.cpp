// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/Viewport.h"

#include <gtest/gtest.h>

using namespace tracora;

namespace {
// A 160 x 100 mm board in an 800 x 600 area; zoom 0.001 unless given.
Viewport makeView(double zoom = 0.001) {
  Viewport v;
  v.setBoardSize(1600000, 1000000);
  v.setClientSize(800, 600);
  v.setZoom(std::nullopt, zoom);
  return v;
}
}  // namespace

TEST(Viewport, TransformRoundTrips) {
  Viewport v = makeView(0.01);
  v.setScroll(1000, 2000);
  const QPointF p = v.boardToScreen(150000, -300000);
  EXPECT_DOUBLE_EQ(p.x(), 150000 * 0.01 - 1000);
  // Screen y is the negated board y times zoom minus scroll: 300000 * 0.01 - 2000 = 1000.
  EXPECT_DOUBLE_EQ(p.y(), 300000 * 0.01 - 2000);
  const PointF b = v.screenToBoard(p, false);
  EXPECT_FLOAT_EQ(b.x, 150000);
  EXPECT_FLOAT_EQ(b.y, -300000);
}

TEST(Viewport, ZoomIsRoundedAndClamped) {
  Viewport v = makeView();
  // Zoom is clamped to 0.0001..2.0 and rounded to three significant digits, so 0.0012345678
  // becomes 0.00123.
  v.setZoom(std::nullopt, 5);
  EXPECT_EQ(v.zoom(), 2.0);
  v.setZoom(std::nullopt, 0.00001);
  EXPECT_EQ(v.zoom(), 0.0001);
  v.setZoom(std::nullopt, 0.0012345678);
  EXPECT_DOUBLE_EQ(v.zoom(), 0.00123);
}

TEST(Viewport, ZoomInAtLimitDoesNothing) {
  Viewport v = makeView();
  v.setZoom(std::nullopt, 2.0);
  // At either limit the zoom call returns no point and nothing changes.
  EXPECT_FALSE(v.zoomInAt({10, 10}, 1.3));
  v.setZoom(std::nullopt, 0.0001);
  EXPECT_FALSE(v.zoomOutAt({10, 10}, 1.3));
}

TEST(Viewport, ZoomInKeepsPointUnderPointer) {
  Viewport v = makeView(0.004);
  const QPointF pointer(300, 200);
  const PointF before = v.screenToBoard(pointer, false);
  const auto after = v.zoomInAt(pointer, 1.3);
  ASSERT_TRUE(after);
  // 0.004 * 1.3 = 0.0052. The returned point is the pointer's new screen position, and it must map
  // back to within one screen pixel, or 1/zoom units.
  EXPECT_DOUBLE_EQ(v.zoom(), 0.0052);
  const PointF under = v.screenToBoard(*after, false);
  EXPECT_NEAR(under.x, before.x, 1.0 / v.zoom());
  EXPECT_NEAR(under.y, before.y, 1.0 / v.zoom());
}

TEST(Viewport, ZoomOutsideSurfaceDoesNothing) {
  // 1600000 * 0.0001 + 1 = 161 pixels wide, so (500, 500) lies off the surface.
  Viewport v = makeView(0.0001);  // board is 161 x 101 pixels
  EXPECT_FALSE(v.zoomInAt({500, 500}, 1.3));
}

TEST(Viewport, GridSnapAnchorsAtOrigin) {
  Viewport v = makeView();
  const double H = 1000000;
  v.setOrigin(0, -H);
  v.setGrid(12700);
  // Snapping counts from the origin: 13000 goes to 12700, and a y 100 units under -H goes to -H.
  const PointF s = v.gridSnap({13000, float(-H + 100)});
  EXPECT_FLOAT_EQ(s.x, 12700);
  EXPECT_FLOAT_EQ(s.y, float(-H));
}

TEST(Viewport, GridSnapTiesGoToEven) {
  Viewport v = makeView();
  v.setOrigin(0, 0);
  v.setGrid(10000);
  // 1.5 and -2.5 grid steps round to 2 and -2, to the even neighbour rather than away from zero.
  EXPECT_FLOAT_EQ(v.gridSnap({15000, -25000}).x, 20000);
  EXPECT_FLOAT_EQ(v.gridSnap({15000, -25000}).y, -20000);
}

TEST(Viewport, ZoomBoardFitsBoard) {
  Viewport v = makeView();
  v.zoomBoard();
  // The fit uses 790 x 590, a 5-pixel margin on each side, then the usual zoom rounding.
  EXPECT_DOUBLE_EQ(v.zoom(), normaliseZoom(std::min(790.0 / 1600000, 590.0 / 1000000)));
}

TEST(Viewport, ZoomObjectsIgnoresTinyExtent) {
  Viewport v = makeView();
  const double before = v.zoom();
  // A 40 x 40 unit extent is refused, and the zoom stays.
  EXPECT_FALSE(v.zoomObjects({1000, -1040, 1040, -1000}));
  EXPECT_EQ(v.zoom(), before);
}

TEST(Viewport, ZoomObjectsCentresExtent) {
  Viewport v = makeView();
  EXPECT_TRUE(v.zoomObjects({400000, -600000, 800000, -400000}));
  const PointF centre = v.screenToBoard({400, 300}, false);
  // The extent's centre (600000, -500000) must land at the area's centre within 2 pixels.
  EXPECT_NEAR(centre.x, 600000, 2 / v.zoom());
  EXPECT_NEAR(centre.y, -500000, 2 / v.zoom());
}

TEST(Viewport, ZoomHistoryRestoresView) {
  Viewport v = makeView(0.002);
  v.setScroll(300, 400);
  std::vector<ZoomHistoryEntry> history;
  // Saves zoom and scroll; zoomPrevious pops and restores them, and fails on an empty history.
  v.pushHistory(history);
  v.zoomBoard();
  ASSERT_TRUE(v.zoomPrevious(history));
  EXPECT_EQ(v.zoom(), 0.002);
  EXPECT_EQ(v.scrollX(), 300);
  EXPECT_EQ(v.scrollY(), 400);
  EXPECT_TRUE(history.empty());
  EXPECT_FALSE(v.zoomPrevious(history));
}

TEST(Viewport, ScrollIsClampedToSurface) {
  Viewport v = makeView(0.001);  // 1601 x 1001 pixels
  v.setScroll(100000, -5);
  // The surface is 1601 pixels wide, so scroll x stops at 1601 - 800 = 801; negative scroll stops
  // at 0.
  EXPECT_EQ(v.scrollX(), 1601 - 800);
  EXPECT_EQ(v.scrollY(), 0);
}

TEST(Viewport, BoardZoomPanel) {
  Viewport v = makeView(0.001);
  v.setScroll(400, 200);
  const auto g = boardZoomPanelGeometry(v);
  EXPECT_EQ(g.panelWidth, 80);
  EXPECT_EQ(g.panelHeight, 50);
  EXPECT_EQ(g.panelLeft, 8);
  EXPECT_EQ(g.viewWidth, 40);
  EXPECT_EQ(g.viewLeft, 20);
  // The panel shows about 20 surface pixels per panel pixel (1601 / 80). The 800-pixel view is
  // therefore 40 wide, and scroll 400, 200 puts it at 20, 10.
  EXPECT_EQ(g.viewTop, 10);
  const auto scroll = scrollForPanelRect(v, g, 30, 5);
  // The reverse mapping uses the same scale: panel 30, 5 gives scroll 600, 100.
  EXPECT_EQ(scroll.first, 600);
  EXPECT_EQ(scroll.second, 100);
}
