// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/PadShape.h"
#include "view/ColourScheme.h"
#include "view/DrawOrder.h"
#include "view/ObjectShapes.h"
#include "view/PaintRules.h"
#include "view/SceneOverlays.h"

using namespace tracora;

// Each sequence is four copper entries (copperSequence) followed by three others
// (otherLayerSequence), ordered by the active layer. C1 and S1 share one order, and raw values 3,
// 4 and 7 share another.
TEST(DrawOrder, ActiveSideIsDrawnLast) {
  using L = LayerSequence;
  EXPECT_EQ(layerSequence(Layer::C1), (L{5, 6, 3, 1, 4, 2, 7}));
  EXPECT_EQ(layerSequence(Layer::S1), (L{5, 6, 3, 1, 4, 2, 7}));
  EXPECT_EQ(layerSequence(Layer::I1), (L{1, 3, 6, 5, 2, 4, 7}));
  EXPECT_EQ(layerSequence(Layer::I2), (L{1, 3, 5, 6, 2, 4, 7}));
  for (int active : {3, 4, 7}) EXPECT_EQ(layerSequence(active), (L{5, 6, 1, 3, 2, 4, 7}));
  EXPECT_EQ(copperSequence(Layer::C1), (std::array<std::uint8_t, 4>{5, 6, 3, 1}));
  EXPECT_EQ(otherLayerSequence(Layer::C2), (std::array<std::uint8_t, 3>{2, 4, 7}));
}

TEST(ColourScheme, StandardValues) {
  const ColourScheme s = ColourScheme::standard();
  EXPECT_EQ(s.colour(SchemeEntry::Background), QColor(0, 0, 0));
  EXPECT_EQ(s.colour(Layer::C1), QColor(30, 106, 249));
  EXPECT_EQ(s.colour(SchemeEntry::Via), QColor(81, 227, 253));
  EXPECT_EQ(s.colour(SchemeEntry::DotGrid), QColor(170, 170, 170));
  EXPECT_EQ(s.layerColour(9), QColor(Qt::white));
  // toBytes gives 48 bytes, four per entry as the indexing below uses. fromBytes treats a 47-byte
  // array as unusable.
  EXPECT_EQ(s.toBytes().size(), 48);
}

TEST(ColourScheme, FileRoundTripAndRepairs) {
  QTemporaryDir dir;
  ColourScheme s = ColourScheme::standard();
  s.colours[Layer::S1] = 0x00112233;
  // saveUser and loadUser take a folder and a scheme number; a number with no saved file loads the
  // standard scheme.
  ASSERT_TRUE(s.saveUser(dir.path(), 2));
  EXPECT_EQ(ColourScheme::loadUser(dir.path(), 2), s);
  EXPECT_EQ(ColourScheme::loadUser(dir.path(), 3), ColourScheme::standard());  // missing file

  QByteArray bytes = s.toBytes();
  // Byte 3 of an entry is the top byte of its value, as the >> 24 check shows. Set to 0xFF, it
  // makes the via entry read back as 0, while LineGrid keeps it.
  bytes[4 * SchemeEntry::Via + 3] = char(0xFF);       // negative via colour
  bytes[4 * SchemeEntry::LineGrid + 3] = char(0xFF);  // grid colours are kept as they are
  const ColourScheme read = ColourScheme::fromBytes(bytes);
  EXPECT_EQ(read.colours[SchemeEntry::Via], 0u);
  EXPECT_EQ(read.colours[SchemeEntry::LineGrid] >> 24, 0xFFu);
  // One byte short, the whole scheme falls back to the standard one.
  EXPECT_EQ(ColourScheme::fromBytes(QByteArray(47, '\0')), ColourScheme::standard());
}

TEST(ColourScheme, DerivedColours) {
  ColourScheme s = ColourScheme::standard();
  // On the black standard background the contrast colour is white and the selection colour
  // (255,170,255); a white entry 0 clears darkBackground and turns the selection colour to
  // (255,0,255).
  DerivedColours d = DerivedColours::of(s);
  EXPECT_TRUE(d.darkBackground);
  EXPECT_EQ(d.contrast, QColor(255, 255, 255));
  EXPECT_EQ(d.selection, QColor(255, 170, 255));
  s.colours[0] = 0x00FFFFFF;
  d = DerivedColours::of(s);
  EXPECT_FALSE(d.darkBackground);
  EXPECT_EQ(d.selection, QColor(255, 0, 255));
  // Each channel is scaled by 1 - 0.4, so (100,200,50) becomes (60,120,30).
  EXPECT_EQ(darkened(QColor(100, 200, 50), 0.4), QColor(60, 120, 30));
}

namespace {
// Scene holds pointers to header and list, so a copy of a Fixture would still point at the
// original's members.
struct Fixture {
  BoardHeader header;
  ObjectList list;
  Scene scene;
  Fixture() {
    header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
    scene.objects = &list;
    scene.header = &header;
  }
};
}  // namespace

// Later conditions override earlier ones: via colour, layer colour, black for layer 0, then
// solder-mask mode, selection, blink and monochrome.
TEST(PaintRules, DisplayColourRulesInOrder) {
  Fixture f;
  PaintColours c = PaintColours::of(f.scene);
  LayoutObject via = LayoutObject::makePad({0, 0}, Layer::C1, 1, 3000, 6000);
  via.via = 1;
  EXPECT_EQ(c.display(via), QColor(81, 227, 253));
  LayoutObject track = LayoutObject::makeTrack(1000, Layer::C2);
  EXPECT_EQ(c.display(track), QColor(0, 186, 0));
  track.layer = 0;
  EXPECT_EQ(c.display(track), QColor(Qt::black));
  c.mode = PaintMode::SolderMask;
  EXPECT_EQ(c.display(via), QColor(255, 255, 255));  // the outline colour
  via.selected = 1;
  EXPECT_EQ(c.display(via), QColor(255, 170, 255));
  c.blinkDark = true;
  // Blinking darkens the selection colour by 0.2 instead of replacing it.
  EXPECT_EQ(c.display(via), darkened(QColor(255, 170, 255), 0.2));
  c.monochrome = true;
  // Monochrome overrides every earlier rule.
  EXPECT_EQ(c.display(via), QColor(Qt::white));
}

TEST(PaintRules, LayerFilter) {
  Fixture f;
  LayoutObject track = LayoutObject::makeTrack(1000, Layer::C1);
  // Each check below turns one condition off again before the next, so exactly one cause is tested
  // per check.
  EXPECT_TRUE(inLayerPass(f.scene, track, Layer::C1));
  EXPECT_FALSE(inLayerPass(f.scene, track, Layer::C2));
  track.selected = 1;
  EXPECT_FALSE(inLayerPass(f.scene, track, Layer::C1));
  track.selected = 0;
  track.visible = 0;  // being dragged
  EXPECT_FALSE(inLayerPass(f.scene, track, Layer::C1));
  track.visible = 1;
  track.cutout = 1;
  EXPECT_FALSE(inLayerPass(f.scene, track, Layer::C1));
  track.cutout = 0;
  f.header.layerVisible[0] = 0;
  EXPECT_FALSE(inLayerPass(f.scene, track, Layer::C1));
  f.scene.target = RenderTarget::MacroPreview;  // shows hidden layers too
  EXPECT_TRUE(inLayerPass(f.scene, track, Layer::C1));
}

TEST(PaintRules, ViaOfHiddenLayerStaysVisible) {
  Fixture f;
  LayoutObject via = LayoutObject::makePad({0, 0}, Layer::C1, 1, 3000, 6000);
  via.via = 1;
  f.header.layerVisible = {0, 1, 1, 1, 0, 0, 1};
  // The via shows although entry 0 (C1) is off; also clearing entry 2 hides it, so more layers
  // than its own decide.
  EXPECT_TRUE(objectVisible(f.scene, via));
  f.header.layerVisible = {0, 1, 0, 1, 0, 0, 1};
  EXPECT_FALSE(objectVisible(f.scene, via));
}

TEST(PaintRules, KeepOutNeedsActiveLayerWithPlane) {
  Fixture f;
  LayoutObject zone = LayoutObject::makeZone(1000, Layer::C1);
  zone.cutout = 1;
  // A cutout zone on the active layer stays hidden until that layer's groundPlane entry is set.
  f.header.activeLayer = Layer::C1;
  EXPECT_FALSE(objectVisible(f.scene, zone));
  f.header.groundPlane[0] = 1;
  EXPECT_TRUE(objectVisible(f.scene, zone));
}

TEST(ObjectShapes, HatchPitch) {
  LayoutObject zone = LayoutObject::makeZone(1000, Layer::C1);
  zone.hatchAuto = 0;
  zone.spokePercent = 1000;
  // With hatchAuto off the pitch comes from spokePercent, raised to at least 5000. With it on,
  // width 4000 gives 8000, and a second argument of 500 gives 10000.
  EXPECT_EQ(zoneHatchPitch(zone, 0), 5000);  // never below 0.5 mm
  zone.spokePercent = 8000;
  EXPECT_EQ(zoneHatchPitch(zone, 0), 8000);
  zone.hatchAuto = 1;
  zone.width = 4000;
  EXPECT_EQ(zoneHatchPitch(zone, 0), 8000);
  EXPECT_EQ(zoneHatchPitch(zone, 500), 10000);
}

TEST(ObjectShapes, GrownOctagonPadKeepsRotation) {
  LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, 2, 3000, 10000);
  // Shape 2 gives an eight-point outline; without growth the first point has x -10000.
  const auto flat = grownPadPoints(pad, 0);
  ASSERT_EQ(flat.size(), 8u);
  EXPECT_FLOAT_EQ(flat[0].x, -10000);
  EXPECT_FLOAT_EQ(flat[0].y, 10000 - 5850);  // corner cut round(0.585 * 10000)
  // Turned by 90 degrees, the grown outline turns with it.
  for (PointF& p : pad.points) p = rotatePoint(p, {0, 0}, -90);
  // The points were turned, so grownPadPoints must take the rotation from them for the grown
  // outline to turn too.
  const auto grown = grownPadPoints(pad, 1000);
  ASSERT_EQ(grown.size(), 8u);
  const double cut = 6435;  // round(0.585 * 11000)
  // |x| + |y| holds whatever the turn does to the signs: a grown point lies at 11000 + 11000 minus
  // the cut for 11000.
  EXPECT_NEAR(std::abs(grown[0].x) + std::abs(grown[0].y), 11000 + 11000 - cut, 1);
}

TEST(ObjectShapes, GrownSmdCorners) {
  LayoutObject smd = LayoutObject::makeSmd({100, 200}, 4000, Layer::C1, 2000);
  // The corners lie 2500 and 1500 from the centre (100, 200), each half-extent grown by 500;
  // corners 0 and 2 are opposite.
  const auto grown = grownSmdCorners(smd, 500);
  ASSERT_EQ(grown.size(), 4u);
  EXPECT_FLOAT_EQ(grown[0].x, 100 - 2500);
  EXPECT_FLOAT_EQ(grown[0].y, 200 + 1500);
  EXPECT_FLOAT_EQ(grown[2].x, 100 + 2500);
  EXPECT_FLOAT_EQ(grown[2].y, 200 - 1500);
}

TEST(ObjectShapes, MaskZoneHatchSpacing) {
  LayoutObject zone = LayoutObject::makeZone(0, Layer::C1);
  zone.maskOnly = 1;
  for (PointF p : {PointF{1, -1}, PointF{100001, -1}, PointF{100001, -100001}, PointF{1, -100001}}) zone.addPoint(p);
  // 10 pixels at zoom 0.001 are 10000 units.
  const auto segments = maskZoneHatch(zone, 0.001);
  ASSERT_GE(segments.size(), 18u);
  for (const BoardSegment& s : segments) {
    EXPECT_NEAR(s.x0 + s.y0, s.x1 + s.y1, 1e-6);  // slope -1
    EXPECT_LT(s.y0, s.y1);
  }
  const double c0 = segments[0].x0 + segments[0].y0, c1 = segments[1].x0 + segments[1].y0;
  // Neighbouring lines differ by 10000 in x + y, which is 10 pixels at zoom 0.001.
  EXPECT_NEAR(c1 - c0, 10000, 1e-6);
  // Never closer than 1000 units, however far one zooms in.
  const auto fine = maskZoneHatch(zone, 1.0);
  EXPECT_NEAR((fine[1].x0 + fine[1].y0) - (fine[0].x0 + fine[0].y0), 1000, 1e-6);
}

TEST(HoleDiscs, Radii) {
  LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, 1, 4000, 8000);
  HoleDiscs h = holeDiscs(pad, 0.01);
  // 4000 times zoom 0.01 gives a radius of 40, and a ring remains, so the hole is not bare.
  EXPECT_DOUBLE_EQ(h.radius, 40);
  EXPECT_FALSE(h.bare);
  // Less than a pixel of ring left: the hole shrinks to keep one.
  pad.size2 = 7950;
  // 7950 at this zoom would be 79.5, leaving less than a pixel of ring, so the radius drops to 79.
  EXPECT_DOUBLE_EQ(holeDiscs(pad, 0.01).radius, 79);
  // Far out, tiny holes are not drawn.
  pad.size2 = 10;
  pad.size1 = 20;
  EXPECT_DOUBLE_EQ(holeDiscs(pad, 0.001).radius, 0);
  // A bare hole: rim and a smaller fill.
  LayoutObject bare = LayoutObject::makePad({0, 0}, Layer::C1, 1, 8000, 8000);
  h = holeDiscs(bare, 0.01);
  EXPECT_TRUE(h.bare);
  EXPECT_DOUBLE_EQ(h.radius, 80);
  // Equal sizes make a bare hole: the rim radius is 80 and the fill 1.5 smaller.
  EXPECT_DOUBLE_EQ(h.innerRadius, 78.5);
}

TEST(NodeHandles, TrackMidpointsThenVertices) {
  LayoutObject track = LayoutObject::makeTrack(2100, Layer::C1);
  for (PointF p : {PointF{0, 0}, PointF{100000, 0}, PointF{100000, -100000}}) track.addPoint(p);
  // With these values (0,0) maps to (10,10), so the midpoint (50000, 0) of the first segment lands
  // at (60, 10).
  ScreenTransform t{0.001, -10, -10};
  const auto handles = nodeHandles(track, t, QRect(0, 0, 500, 500));
  // Two segment midpoints come first, then the three vertices: five handles.
  ASSERT_EQ(handles.size(), 5u);
  EXPECT_TRUE(handles[0].midpoint);
  EXPECT_EQ(handles[0].centre, QPointF(60, 10));
  EXPECT_FALSE(handles[2].midpoint);
  EXPECT_DOUBLE_EQ(handles[2].radius, 3);  // width / 2.1 is 1 pixel: at least 3
  // A zone also has the closing segment's midpoint.
  LayoutObject zone = LayoutObject::makeZone(2100, Layer::C1);
  zone.points = track.points;
  EXPECT_EQ(nodeHandles(zone, t, QRect(0, 0, 500, 500)).size(), 6u);
}

#include "view/LayerGlyph.h"

TEST(LayerGlyph, NamesAndCrossing) {
  // The short name depends on language: O is U in German and O in French, and C2 uses the letter K
  // in German.
  EXPECT_EQ(layerShortName(Layer::C1, Language::German), "K1");
  EXPECT_EQ(layerShortName(Layer::S2, Language::German), "B2");
  EXPECT_EQ(layerShortName(Layer::O, Language::German), "U");
  EXPECT_EQ(layerShortName(Layer::O, Language::French), "O");
  EXPECT_EQ(layerShortName(Layer::S1, Language::English), "S1");
  const ColourScheme s = ColourScheme::standard();
  const QImage shown = layerGlyph(Layer::C2, Language::English, false, s);
  const QImage hidden = layerGlyph(Layer::C2, Language::English, true, s);
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 0));
  EXPECT_EQ(hidden.pixelColor(4, 14), QColor(255, 255, 255));  // the crossing line starts here
  EXPECT_EQ(shown.pixelColor(4, 14), QColor(0, 0, 0));
}

#include "view/DragOverlay.h"

TEST(DragOverlay, AlignedDirections) {
  EXPECT_TRUE(alignedDirection(0));
  EXPECT_TRUE(alignedDirection(45));
  EXPECT_TRUE(alignedDirection(-135));
  // 0, 45 and -135 count as aligned; 90.05 counts after rounding, while 30 and 44.8 do not.
  EXPECT_TRUE(alignedDirection(90.05));  // rounds to a fifth of a degree
  EXPECT_FALSE(alignedDirection(30));
  EXPECT_FALSE(alignedDirection(44.8));
}

#include "view/DrawObject.h"

TEST(DrawObject, ClearanceIsGrownAndSolid) {
  QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  LayoutObject zone = LayoutObject::makeZone(1000, Layer::C1);
  zone.thermal = 1;  // hatched: its clearance is solid all the same
  zone.hatchAuto = 0;
  zone.spokePercent = 50000;
  for (PointF p : {PointF{50000, -50000}, PointF{150000, -50000}, PointF{150000, -150000}, PointF{50000, -150000}})
    zone.addPoint(p);
  const ScreenTransform t{0.001, 0, 0};
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);  // as for the one-bit raster
  // The clearance is drawn solid despite the hatch, grown by 20000 units, which is 20 pixels at
  // zoom 0.001. With the zone edge at x 50, it reaches x 30, so x 35 is inside and x 20 outside.
  drawClearance(p, zone, t, 20000, Qt::white);
  p.end();
  EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(35, 100), QColor(Qt::white));  // 15 units beyond the edge, inside the clearance
  EXPECT_EQ(image.pixelColor(20, 100), QColor(Qt::black));
}

#include "view/LayerState.h"

TEST(LayerState, ActiveLayerIsShownAndHiddenLayerDeselected) {
  Board board;
  board.header.layerVisible[Layer::I1 - 1] = 0;
  // setActiveLayer shows the layer again even though its visibility entry (index I1 - 1) was
  // cleared.
  setActiveLayer(board.header, Layer::I1);
  EXPECT_EQ(board.header.activeLayerCode(), Layer::I1);
  EXPECT_TRUE(board.header.visible(Layer::I1));
  LayoutObject& a = board.objects.append(LayoutObject::makeTrack(1000, Layer::S1));
  LayoutObject& b = board.objects.append(LayoutObject::makeTrack(1000, Layer::C1));
  a.selected = b.selected = 1;
  // Hiding S1 reports true and deselects only the object on S1; the C1 track stays selected.
  EXPECT_TRUE(setLayerVisible(board, Layer::S1, false));
  EXPECT_EQ(a.selected, 0);
  EXPECT_EQ(b.selected, 1);
  EXPECT_FALSE(board.header.visible(Layer::S1));
}
