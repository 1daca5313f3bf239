// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures rendered off screen; pixels are only compared well inside shapes.
#include <gtest/gtest.h>

#include <limits>

#include "model/PadShape.h"
#include "view/PaintScene.h"

using namespace tracora;

namespace {

// A 20 x 20 mm board shown at 20 pixels per mm.
struct Render {
  BoardHeader header;
  ObjectList list;
  Scene scene;
  ScreenTransform t{0.002, 0, 0};
  QImage image{400, 400, QImage::Format_ARGB32_Premultiplied};

  Render() {
    header.width = 200000;
    header.height = 200000;
    header.originX = 0;
    header.originY = -200000;
    header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
    scene.objects = &list;
    scene.header = &header;
    scene.grid.visible = false;
  }
  QColor at(double x, double y) {
    const QPointF p = t.map(x, y);
    return image.pixelColor(int(p.x()), int(p.y()));
  }
  QColor paint(double x, double y) {
    paintScene(image, scene, t);
    return at(x, y);
  }
  LayoutObject& track(std::uint8_t layer, std::int32_t width, std::vector<PointF> points) {
    LayoutObject o = LayoutObject::makeTrack(width, layer);
    o.points = std::move(points);
    return list.append(std::move(o));
  }
};

const QColor kC1(30, 106, 249), kC2(0, 186, 0), kS1(255, 0, 0), kBlack(0, 0, 0), kWhite(255, 255, 255);
const QColor kSelection(255, 170, 255), kVia(81, 227, 253);

}  // namespace

TEST(PaintScene, ActiveCopperLayerIsOnTop) {
  Render r;
  r.track(Layer::C1, 10000, {{20000, -100000}, {180000, -100000}});
  r.track(Layer::C2, 10000, {{100000, -20000}, {100000, -180000}});
  r.header.activeLayer = Layer::C1;
  EXPECT_EQ(r.paint(100000, -100000), kC1);
  r.header.activeLayer = Layer::C2;
  EXPECT_EQ(r.paint(100000, -100000), kC2);
  // Silkscreen is over all copper whatever the active layer.
  r.track(Layer::S1, 4000, {{100000, -20000}, {100000, -180000}});
  EXPECT_EQ(r.paint(100000, -100000), kS1);
}

TEST(PaintScene, SelectionIsOnTopOfAllLayers) {
  Render r;
  r.track(Layer::C2, 10000, {{20000, -100000}, {180000, -100000}}).selected = 1;
  r.track(Layer::S1, 10000, {{100000, -20000}, {100000, -180000}});
  EXPECT_EQ(r.paint(100000, -100000), kSelection);
}

TEST(PaintScene, BareHoleShowsRimAndCrossButNoCopper) {
  Render r;
  r.list.append(LayoutObject::makePad({100000, -100000}, Layer::C2, 1, 20000, 20000));
  r.paint(0, 0);
  // Between the cross arms, inside the rim: the hole fill (background).
  EXPECT_EQ(r.at(110000, -100000), kBlack);
  EXPECT_EQ(r.at(100000, -110000), kBlack);
  // The rim, just inside the hole's edge, in the contrast colour.
  const QColor rim = r.at(100000 + 19600, -100000);
  EXPECT_GT(rim.red(), 220);
  EXPECT_EQ(rim.red(), rim.green());
  EXPECT_EQ(rim.red(), rim.blue());
  // The cross through the centre in the layer colour.
  const QColor cross = r.at(100000, -100000);
  EXPECT_EQ(cross.red(), 0);
  EXPECT_GT(cross.green(), 100);
}

TEST(PaintScene, PadWithHole) {
  Render r;
  r.list.append(LayoutObject::makePad({100000, -100000}, Layer::C2, 3, 10000, 40000));
  EXPECT_EQ(r.paint(100000, -100000), kBlack);  // the drill hole
  EXPECT_EQ(r.at(130000, -130000), kC2);        // square corner area
  EXPECT_EQ(r.at(145000, -100000), kBlack);     // outside
}

TEST(PaintScene, FlatEndIsSquare) {
  Render r;
  LayoutObject& t = r.track(Layer::C2, 40000, {{40000, -100000}, {120000, -100000}});
  // Near the corner of the square end, outside where a round cap would reach.
  const double cx = 120000 + 16000, cy = -100000 + 16000;
  EXPECT_EQ(r.paint(cx, cy), kBlack);
  t.form = 2;
  EXPECT_EQ(r.paint(cx, cy), kC2);
  EXPECT_EQ(r.at(120000 + 22000, -100000), kBlack);  // ends half a width beyond the point
  EXPECT_EQ(r.at(40000 - 16000, -100000 + 16000), kBlack);  // round start
}

TEST(PaintScene, QuarterArcAndFullRing) {
  Render r;
  LayoutObject c = LayoutObject::makeCircle({100000, -100000}, 60000, Layer::C2, 40000);
  c.spokes = 0;
  c.width = 90000;
  r.list.append(c);
  const double m = 50000 * 0.7071;
  EXPECT_EQ(r.paint(100000 + m, -100000 + m), kC2);  // 45 degrees: upper right
  EXPECT_EQ(r.at(100000 - m, -100000 + m), kBlack);
  EXPECT_EQ(r.at(100000 + m, -100000 - m), kBlack);
  EXPECT_EQ(r.at(100000, -100000), kBlack);
  r.list[0].width = 0;  // start = stop: the full ring
  EXPECT_EQ(r.paint(100000 - m, -100000 - m), kC2);
  EXPECT_EQ(r.at(100000, -100000), kBlack);
  r.list[0].option = 1;  // filled
  EXPECT_EQ(r.paint(100000, -100000), kC2);
}

// A selected arc shows its centre cross (+- inner radius / 5) and the radii
// to its start and stop points in the contrast colour; not when it belongs
// to a group or component.
TEST(PaintScene, SelectedArcShowsCentreAndRadii) {
  struct Case {
    const char* what;
    bool selected;
    std::vector<std::int32_t> groups;
    std::uint16_t component;
    bool marked;
  };
  const Case cases[] = {{"selected", true, {}, 0, true},
                        {"not selected", false, {}, 0, false},
                        {"grouped", true, {1}, 0, false},
                        {"in a component", true, {}, 4, false}};
  // Lines 1.5 pixels wide cover a pixel partly: the brighter of the two
  // rows (columns) the line runs between.
  const auto brightness = [](Render& r, double x, double y, bool horizontal) {
    const QPointF p = r.t.map(x, y);
    const QColor a = r.image.pixelColor(int(p.x()), int(p.y()));
    const QColor b = horizontal ? r.image.pixelColor(int(p.x()), int(p.y()) - 1)
                                : r.image.pixelColor(int(p.x()) - 1, int(p.y()));
    return std::max(a.red() + a.green() + a.blue(), b.red() + b.green() + b.blue()) / 3;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Render r;
    // The quarter arc from 0 to 90 degrees, mid radius 45000, inner 40000.
    LayoutObject arc = LayoutObject::makeCircle({100000, -100000}, 50000, Layer::C2, 40000);
    arc.spokes = 0;
    arc.width = 90000;
    arc.selected = c.selected;
    arc.groups = c.groups;
    arc.component = c.component;
    r.list.append(arc);
    r.paint(0, 0);
    // White (the contrast of black) at three quarters coverage at least.
    const auto marked = [&](double x, double y, bool horizontal) {
      const int b = brightness(r, x, y, horizontal);
      return c.marked ? b >= 190 : b == 0;
    };
    EXPECT_TRUE(marked(100000 - 6000, -100000, true)) << "left arm of the cross";
    EXPECT_TRUE(marked(100000, -100000 - 6000, false)) << "lower arm of the cross";
    EXPECT_TRUE(marked(100000 + 30000, -100000, true)) << "radius to the start point";
    EXPECT_TRUE(marked(100000, -100000 + 30000, false)) << "radius to the stop point";
    EXPECT_EQ(brightness(r, 100000 - 12000, -100000, true), 0) << "beyond the cross";
    EXPECT_EQ(brightness(r, 100000 + 20000, -100000 + 20000, true), 0) << "between the radii";
  }
}

TEST(PaintScene, TransparentOverlapOnWhiteIsDarker) {
  Render r;
  r.scene.scheme.colours[0] = 0x00FFFFFF;
  r.scene.options.transparent = true;
  r.track(Layer::C2, 20000, {{20000, -100000}, {180000, -100000}});
  r.track(Layer::S1, 20000, {{100000, -20000}, {100000, -180000}});
  r.paint(0, 0);
  EXPECT_EQ(r.at(40000, -100000), kC2);   // a layer alone keeps its colour
  EXPECT_EQ(r.at(100000, -40000), kS1);
  const QColor overlap = r.at(100000, -100000);
  EXPECT_EQ(overlap, QColor(0, 0, 0));   // red minus green's complement
}

TEST(PaintScene, TransparentOnDarkAdds) {
  Render r;
  r.scene.options.transparent = true;
  r.track(Layer::C2, 20000, {{20000, -100000}, {180000, -100000}});
  r.track(Layer::S1, 20000, {{100000, -20000}, {100000, -180000}});
  EXPECT_EQ(r.paint(100000, -100000), QColor(255, 186, 0));
}

TEST(PaintScene, HiddenLayerDrawsNothingButItsVias) {
  Render r;
  r.header.layerVisible = {0, 1, 1, 1, 0, 0, 1};
  r.track(Layer::C1, 10000, {{20000, -100000}, {180000, -100000}});
  LayoutObject via = LayoutObject::makePad({100000, -50000}, Layer::C1, 1, 3000, 12000);
  via.via = 1;
  r.list.append(via);
  EXPECT_EQ(r.paint(60000, -100000), kBlack);
  EXPECT_EQ(r.at(100000 + 8000, -50000), kVia);
}

TEST(PaintScene, KeepOutZoneCutsPlaneOnly) {
  Render r;
  LayoutObject zone = LayoutObject::makeZone(0, Layer::C2);
  zone.cutout = 1;
  for (PointF p : {PointF{60000, -60000}, PointF{140000, -60000}, PointF{140000, -140000}, PointF{60000, -140000}})
    zone.addPoint(p);
  r.list.append(zone);
  EXPECT_EQ(r.paint(100000, -100000), kBlack);  // invisible without a plane
  r.header.groundPlane[Layer::C2 - 1] = 1;
  r.header.activeLayer = Layer::C2;
  r.scene.options.darkenedGroundPlane = false;
  EXPECT_EQ(r.paint(100000, -100000), kBlack);  // a hole in the plane
  EXPECT_EQ(r.at(30000, -30000), kC2);          // the plane around it
  r.list[0].selected = 1;
  r.paint(0, 0);
  const QColor edge = r.at(60000, -80000);  // its outline while selected
  EXPECT_GT(edge.red(), 100);
  EXPECT_GT(edge.blue(), 100);
  EXPECT_EQ(r.at(100000, -100000), kBlack);
}

TEST(PaintScene, GroundPlaneKeepsClearanceAndJoinsThermalPads) {
  Render r;
  r.header.groundPlane[Layer::C2 - 1] = 1;
  r.header.activeLayer = Layer::C2;
  r.scene.options.darkenedGroundPlane = true;
  const QColor plane(0, 112, 0);  // C2 darkened by 0.4
  LayoutObject& t = r.track(Layer::C2, 10000, {{20000, -40000}, {180000, -40000}});
  t.clearance = 10000;
  EXPECT_EQ(r.paint(100000, -40000), kC2);
  EXPECT_EQ(r.at(100000, -40000 + 12000), kBlack);  // inside the clearance
  EXPECT_EQ(r.at(100000, -40000 + 20000), plane);   // plane beyond it
  LayoutObject pad = LayoutObject::makePad({100000, -130000}, Layer::C2, 1, 4000, 15000);
  pad.clearance = 15000;
  pad.thermal = 1;  // four axial spokes by default
  r.list.append(pad);
  r.paint(0, 0);
  EXPECT_EQ(r.at(100000, -130000 + 22000), plane);           // spoke up, across the gap
  EXPECT_EQ(r.at(100000 + 16000, -130000 + 16000), kBlack);  // diagonal: gap
}

// A plane on GND takes in a track from a GND pad (no clearance around it);
// from a pad of another net the track keeps its clearance.
TEST(PaintScene, GroundPlaneOfANetTakesInTracksOfThatNet) {
  for (const char* net : {"GND", "SIG"}) {
    SCOPED_TRACE(net);
    Render r;
    r.header.groundPlane[Layer::C2 - 1] = 1;
    r.header.planeNet[Layer::C2 - 1] = "GND";
    r.header.activeLayer = Layer::C2;
    r.scene.options.darkenedGroundPlane = true;
    const QColor plane(0, 112, 0);  // C2 darkened by 0.4
    LayoutObject pad = LayoutObject::makePad({100000, -130000}, Layer::C2, 1, 4000, 15000);
    pad.clearance = 15000;
    pad.net = net;
    r.list.append(pad);
    LayoutObject& t = r.track(Layer::C2, 10000, {{100000, -130000}, {100000, -40000}});
    t.clearance = 10000;
    EXPECT_EQ(r.paint(100000, -60000), kC2);
    EXPECT_EQ(r.at(100000 + 12000, -60000), std::string(net) == "GND" ? plane : kBlack);
  }
}

TEST(PaintScene, MaskOnlyZoneIsNeverFilled) {
  Render r;
  LayoutObject zone = LayoutObject::makeZone(0, Layer::C1);
  zone.maskOnly = 1;
  for (PointF p : {PointF{40000, -40000}, PointF{160000, -40000}, PointF{160000, -160000}, PointF{40000, -160000}})
    zone.addPoint(p);
  r.list.append(zone);
  r.paint(0, 0);
  int lit = 0, total = 0;
  for (int y = 100; y < 300; ++y)
    for (int x = 100; x < 300; ++x, ++total)
      if (r.image.pixelColor(x, y) != kBlack) ++lit;
  EXPECT_GT(lit, total / 20);  // hatched
  EXPECT_LT(lit, total / 3);   // but not filled
}

TEST(PaintScene, MonochromeDrawsWhite) {
  Render r;
  r.scene.options.monochrome = true;
  r.track(Layer::C2, 10000, {{20000, -100000}, {180000, -100000}});
  EXPECT_EQ(r.paint(100000, -100000), kWhite);
}

TEST(PaintScene, OriginMarker) {
  Render r;
  r.header.originX = 100000;
  r.header.originY = -100000;
  r.paint(0, 0);
  EXPECT_LT(r.image.pixelColor(200, 200).red(), 64);  // the circle's filling
  EXPECT_EQ(r.image.pixelColor(210, 200), kWhite);  // the cross's arm
  EXPECT_EQ(r.image.pixelColor(200, 190), kWhite);
}

TEST(PaintScene, CullingSkipsObjectsOutsideRepaintArea) {
  Render r;
  r.track(Layer::C2, 10000, {{20000, -100000}, {180000, -100000}});
  r.image.fill(Qt::red);
  paintScene(r.image, r.scene, r.t, QRect(0, 0, 100, 100));
  EXPECT_EQ(r.image.pixelColor(300, 200), QColor(255, 0, 0));  // outside: untouched
  EXPECT_EQ(r.image.pixelColor(50, 50), kBlack);
}

TEST(PaintScene, PaintingLeavesTheModelAlone) {
  Render r;
  LayoutObject& t = r.track(Layer::C2, 10000, {{20000, -100000}, {180000, -100000}});
  t.selected = 1;
  LayoutObject pad = LayoutObject::makePad({50000, -50000}, Layer::C2, 2, 4000, 10000);
  pad.thermal = 1;
  pad.clearance = 5000;
  r.list.append(pad);
  r.header.groundPlane[Layer::C2 - 1] = 1;
  const ObjectList before = r.list;
  const BoardHeader headerBefore = r.header;
  r.scene.blinkDark = true;
  r.paint(0, 0);
  ASSERT_EQ(r.list.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(r.list[i].points, before[i].points);
    EXPECT_EQ(r.list[i].selected, before[i].selected);
    EXPECT_EQ(r.list[i].outputMark, before[i].outputMark);
    EXPECT_EQ(r.list[i].drawMark, before[i].drawMark);
    EXPECT_EQ(r.list[i].width, before[i].width);
  }
  EXPECT_EQ(r.header, headerBefore);
}

TEST(PaintScene, RubberbandBetweenPads) {
  Render r;
  // On the middle of pixel row 200.
  LayoutObject& a = r.list.append(LayoutObject::makePad({30000, -100250}, Layer::C2, 1, 2000, 5000));
  LayoutObject& b = r.list.append(LayoutObject::makeSmd({170000, -100250}, 8000, Layer::C1, 8000));
  a.connections.push_back(b.id());
  b.connections.push_back(a.id());
  const QColor band = r.paint(100000, -100250);
  EXPECT_GT(band.red(), 150);  // the rubberband colour
  EXPECT_EQ(r.at(100000, -110000), kBlack);
}

TEST(PaintScene, BandsMeetWithoutSeam) {
  // A picture tall enough to be painted as two bands: a vertical track
  // across the band border is whole.
  Render r;
  r.image = QImage(300, 600, QImage::Format_ARGB32_Premultiplied);
  r.header.height = 300000;
  r.track(Layer::C2, 20000, {{100000, -20000}, {100000, -280000}});
  r.paint(0, 0);
  for (int y = 60; y < 540; ++y) ASSERT_EQ(r.image.pixelColor(200, y), kC2) << y;
}

TEST(PaintScene, TransparentInvertsOnlyTheRepaintArea) {
  Render r;
  r.scene.scheme.colours[0] = 0x00FFFFFF;
  r.scene.options.transparent = true;
  r.image.fill(Qt::red);
  paintScene(r.image, r.scene, r.t, QRect(0, 0, 100, 100));
  EXPECT_EQ(r.image.pixelColor(50, 50), kWhite);
  EXPECT_EQ(r.image.pixelColor(300, 300), QColor(255, 0, 0));
}

#include "view/DragOverlay.h"

TEST(PaintScene, DragOverlayMovesAndGuides) {
  Render r;
  LayoutObject& t = r.track(Layer::C2, 10000, {{20000, -100000}, {100000, -100000}, {180000, -53812}});
  t.visible = 0;  // being dragged
  r.paint(0, 0);
  EXPECT_EQ(r.at(60000, -100000), kBlack);  // left out of the picture
  DragState drag;
  drag.objects = {&t};
  drag.dy = -20000;  // moved 20000 units down
  drag.draggedVertex = 1;
  paintDragOverlay(r.image, r.scene, r.t, drag);
  const QColor moved = r.at(60000, -120000);
  EXPECT_EQ(moved.red(), 0);
  EXPECT_GT(moved.green(), 150);  // the track's colour, nearly opaque on black
  // The first segment is horizontal: green guides at 0.6 width beside it.
  const QColor guide = r.at(60000, -120000 + 6000);
  EXPECT_GT(guide.green(), 150);
  EXPECT_LT(guide.red(), 100);
}

TEST(PaintScene, AutorouteStripe) {
  Render r;
  LayoutObject& t = r.track(Layer::C2, 20000, {{20000, -100000}, {180000, -100000}});
  t.autorouted = 1;
  EXPECT_EQ(r.paint(100000, -100000 - 250), kC2);
  r.scene.mode = PaintMode::Autoroute;
  EXPECT_EQ(r.paint(100000, -100000 - 250), QColor(215, 215, 215));  // the stripe, 10 pixels wide
  EXPECT_EQ(r.at(100000, -100000 - 8000), kC2);
}

TEST(PaintScene, DamagedCoordinatesAreLeftOut) {
  Render r;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  r.track(Layer::C2, 10000, {{nan, -100000}, {180000, -100000}});
  r.track(Layer::C1, 10000, {{-3e37f, 3e37f}, {3e37f, -3e37f}});
  LayoutObject zone = LayoutObject::makeZone(1000, Layer::C1);
  zone.maskOnly = 1;
  for (PointF p : {PointF{0, 0}, PointF{3e37f, 0}, PointF{3e37f, -3e37f}}) zone.addPoint(p);
  r.list.append(zone);
  LayoutObject pad = LayoutObject::makePad({100000, -100000}, Layer::C2, 1, 2000, 1e30f);
  r.list.append(pad);
  r.track(Layer::C2, 10000, {{20000, -50000}, {180000, -50000}});
  EXPECT_EQ(r.paint(100000, -50000), kC2);  // the sound track still shows
}

// The plated barrel of a through-hole pad on C1 crosses the C2 plane: a
// plane on the pad's net joins it with spokes there, a plane on another net
// clears it.
TEST(PaintScene, APlaneWithANetJoinsOrClearsTheBarrelOfAPadOnTheOtherSide) {
  for (const char* net : {"GND", "SIG"}) {
    SCOPED_TRACE(net);
    Render r;
    r.header.groundPlane[Layer::C2 - 1] = 1;
    r.header.planeNet[Layer::C2 - 1] = "GND";
    r.header.activeLayer = Layer::C2;
    r.scene.options.darkenedGroundPlane = true;
    const QColor plane(0, 112, 0);  // C2 darkened by 0.4
    LayoutObject& pad = r.list.append(LayoutObject::makePad({100000, -100000}, Layer::C1, 1, 4000, 15000));
    pad.clearance = 15000;
    pad.net = net;
    r.paint(0, 0);
    EXPECT_EQ(r.at(100000, -100000 + 22000), std::string(net) == "GND" ? plane : kBlack);  // spoke up
    EXPECT_EQ(r.at(100000 + 16000, -100000 + 16000), kBlack);                              // diagonal: gap
    EXPECT_EQ(r.at(30000, -30000), plane);
  }
}
