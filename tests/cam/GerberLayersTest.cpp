// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "BoardFixture.h"
#include "GerberLint.h"
#include "cam/GerberLayers.h"

namespace tracora {
namespace {

using test::addPad;
using test::addTrack;
using test::addZone;
using test::emptyBoard;

// Writes one layer, requires it to succeed and pass the lint, and returns its lines. The split
// leaves an empty string after the final CR LF, which removeLast drops.
QStringList fileLines(const Board& b, GerberKind kind, const GerberOptions& o = {}, bool useOrigin = true) {
  GerberOutput out = gerberLayerFile(b, kind, o, useOrigin);
  EXPECT_TRUE(out.ok());
  const QStringList problems = test::lintGerber(out.bytes);
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
  QStringList l = QString::fromLatin1(out.bytes).split(QStringLiteral("\r\n"));
  l.removeLast();
  return l;
}

LayoutObject& addSmd(Board& b, PointF c, float sx, float sy, double rotation = 0, std::uint8_t layer = Layer::C1) {
  LayoutObject s = LayoutObject::makeSmd(c, sx, layer, sy);
  // The corner points are turned by -rotation about the centre; the stored object is returned by
  // reference so callers can adjust it.
  if (rotation != 0)
    for (PointF& p : s.points) p = rotatePoint(p, c, -rotation);
  return b.objects.append(std::move(s));
}

TEST(GerberLayers, MaskOffsetGrowsRoundPadAperture) {
  Board b = emptyBoard();
  addPad(b, 100000, -100000, 6000, 16000);  // outer radius 8000
  const QStringList l = fileLines(b, GerberKind::SolderMaskTop);
  // 2.2 mm is 22000 units, against the 16000 diameter the outer radius gives, so the mask adds
  // 3000 on each side.
  EXPECT_TRUE(l.contains("%ADD10C,2.200*%"));
}

TEST(GerberLayers, SmdPadFlashedOrRegionByRotation) {
  Board b = emptyBoard();
  addSmd(b, {100000, -100000}, 15000, 8000, 90);
  QStringList l = fileLines(b, GerberKind::CopperTop);
  // At 90 degrees the pad is still a rectangle and is flashed with its sides swapped (0.800 by
  // 1.500 mm). At 45 degrees it can only be a region, so no rectangular aperture appears at all.
  EXPECT_TRUE(l.contains("%ADD10R,0.800X1.500*%"));
  // In this empty board's output, the board point (100000, -100000) becomes X100000Y900000.
  EXPECT_TRUE(l.contains("X100000Y900000D02*"));
  Board c = emptyBoard();
  addSmd(c, {100000, -100000}, 15000, 8000, 45);
  l = fileLines(c, GerberKind::CopperTop);
  EXPECT_TRUE(l.contains("G36*"));
  EXPECT_FALSE(l.join(' ').contains("R,"));
}

TEST(GerberLayers, FullCircleEndsAtItsOwnStart) {
  Board b = emptyBoard();
  LayoutObject c = LayoutObject::makeCircle({100000, -100000}, 11000, Layer::C1, 9000);
  c.spokes = 0;
  c.width = 360000;
  b.objects.append(std::move(c));
  const QStringList l = fileLines(b, GerberKind::CopperTop);
  EXPECT_TRUE(l.contains("X110000Y900000D02*"));
  // The ring between radii 9000 and 11000 is one counter-clockwise arc of radius 10000 drawn with
  // a 2000 (0.200 mm) pen. It starts at the centre plus 10000 in x and ends on that same point,
  // and I-10000 points back to the centre.
  EXPECT_TRUE(l.contains("G03X110000Y900000I-10000J0D01*"));
  EXPECT_TRUE(l.contains("%ADD10C,0.200*%"));
}

TEST(GerberLayers, MirrorAboutBoardWidthOrOrigin) {
  Board b = emptyBoard();
  addTrack(b, {{0, -500000}, {10000, -500000}}, 2000);
  GerberOptions o;
  o.mirror = true;
  // Without the origin, x mirrors about the board's width, so 0 becomes 1600000.
  QStringList l = fileLines(b, GerberKind::CopperTop, o, false);
  EXPECT_TRUE(l.contains("X1600000Y500000D02*"));
  // With the origin, x mirrors about the origin's x: 0 stays 0 and 10000 becomes -10000.
  l = fileLines(b, GerberKind::CopperTop, o, true);
  EXPECT_TRUE(l.contains("X0Y500000D02*"));
  EXPECT_TRUE(l.contains("X-10000Y500000D01*"));
}

TEST(GerberLayers, OriginShiftsOutputAndLeavesObjectsAlone) {
  Board b = emptyBoard();
  b.header.originX = 200000;
  b.header.originY = -300000;
  // The output is the point less the origin: (250000.4 - 200000, -250000 + 300000) = (50000,
  // 50000), with the fraction rounded away.
  LayoutObject& t = addTrack(b, {{250000.4f, -250000}, {260000, -250000}}, 2000);
  const std::vector<PointF> before = t.points;
  const QStringList l = fileLines(b, GerberKind::CopperTop);
  EXPECT_TRUE(l.contains("X50000Y50000D02*"));
  // The shift is applied only on output; the board's own points stay as they were.
  EXPECT_EQ(b.objects[0].points, before);
}

TEST(GerberLayers, ZeroClearanceHatchedZoneIsClearedSolidThenHatched) {
  Board b = emptyBoard();
  b.header.groundPlane[Layer::C1 - 1] = 1;
  LayoutObject& z = addZone(b, {{100000, -100000}, {200000, -100000}, {200000, -200000}, {100000, -200000}}, 2000);
  z.thermal = 1;  // hatched
  z.clearance = 0;
  const QStringList l = fileLines(b, GerberKind::CopperTop);
  // The clear section must come after the file's start, and the zone's solid region must sit
  // between it and the next return to dark.
  const int clear = l.indexOf("%LPC*%");
  const int dark = l.indexOf("%LPD*%", clear);
  ASSERT_GT(clear, 0);
  ASSERT_GT(dark, clear);
  EXPECT_GT(l.indexOf("G36*", clear), clear);
  EXPECT_LT(l.indexOf("G36*", clear), dark);
  // After the plane: hatch lines with pen pitch / 2 = 2 * 2000 raised to 5000, / 2.
  EXPECT_TRUE(l.contains("%ADD11C,0.250*%") || l.contains("%ADD10C,0.250*%"));
}

TEST(GerberLayers, SolidZoneClearanceIncludesItsOutline) {
  // The zone's outline stroke reaches width / 2 beyond its polygon; its
  // clearance must reach as far plus the clearance, or the plane touches it.
  Board b = emptyBoard();
  b.header.groundPlane[Layer::C1 - 1] = 1;
  LayoutObject& z = addZone(b, {{100000, -100000}, {200000, -100000}, {200000, -200000}}, 4000);
  z.clearance = 3000;
  const QStringList l = fileLines(b, GerberKind::CopperTop);
  const int clear = l.indexOf("%LPC*%");
  const int dark = l.indexOf("%LPD*%", clear);
  // Pen of the clearance outline: 4000 + 2 * 3000.
  const QString pen = l.filter(QRegularExpression("^%ADD\\d+C,1.000\\*%$")).value(0);
  ASSERT_FALSE(pen.isEmpty());
  // From "%ADDnnC,1.000*%", the digits between "%ADD" and 'C' give the selection "G54Dnn*", which
  // must fall inside the clear section.
  const QString select = "G54D" + pen.mid(4, pen.indexOf('C') - 4) + "*";
  const int sel = l.indexOf(select, clear);
  EXPECT_GT(sel, clear);
  EXPECT_LT(sel, dark);
}

TEST(GerberLayers, BareHolePadHasClearanceAndHoleButNoCopper) {
  Board b = emptyBoard();
  b.header.groundPlane[Layer::C1 - 1] = 1;
  LayoutObject& p = addPad(b, 100000, -100000, 16000, 16000);
  p.clearance = 2000;
  GerberOptions o;
  o.punchHoles = true;
  const QStringList l = fileLines(b, GerberKind::CopperTop, o);
  EXPECT_EQ(l.count("D03*"), 2);  // the clearance and the hole
  EXPECT_TRUE(l.contains("%LNAUGENFREISTANZEN*%"));
  // Without punching, only the clearance is flashed.
  GerberOptions plain;
  EXPECT_EQ(fileLines(b, GerberKind::CopperTop, plain).count("D03*"), 1);
}

TEST(GerberLayers, SmdMaskNegativeOffsetKeepsAMinimumSide) {
  Board b = emptyBoard();
  addSmd(b, {100000, -100000}, 8000, 12000);
  GerberOptions o;
  o.smdMaskOffset = -10000;
  const QStringList l = fileLines(b, GerberKind::SmdMaskTop, o);
  // 0.050 by 0.450 mm are 500 by 4500 units. Both sides lose 7500, so the short side stops at 500
  // and the long side shrinks by that same amount rather than by the full offset.
  EXPECT_TRUE(l.contains("%ADD10R,0.050X0.450*%"));
}

TEST(GerberLayers, ThermalSpokesAreRegionsInThePlane) {
  Board b = emptyBoard();
  b.header.groundPlane[Layer::C1 - 1] = 1;
  LayoutObject& p = addPad(b, 100000, -100000, 8000, 16000);
  // A thermal pad with a clearance joins the plane through spokes written as regions, not strokes.
  p.thermal = 1;
  p.clearance = 4000;
  const QStringList l = fileLines(b, GerberKind::CopperTop);
  // board region + four spokes
  EXPECT_EQ(l.count("G36*"), 5);
}

TEST(GerberLayers, ViasBelongToEveryCopperLayer) {
  Board b = emptyBoard();
  // A via placed on C2 still counts for the top copper. It counts for an inner layer only once the
  // header declares one, and never for the SMD mask. The outline file reports content as well.
  addPad(b, 100000, -100000, 6000, 12000, Layer::C2).via = 1;
  EXPECT_TRUE(gerberKindHasContent(b, GerberKind::CopperTop));
  EXPECT_FALSE(gerberKindHasContent(b, GerberKind::CopperInner1));
  b.header.innerLayers = 1;
  EXPECT_TRUE(gerberKindHasContent(b, GerberKind::CopperInner1));
  EXPECT_FALSE(gerberKindHasContent(b, GerberKind::SmdMaskTop));
  EXPECT_TRUE(gerberKindHasContent(b, GerberKind::Outline));
}

TEST(GerberLayers, HiddenComponentTextIsNotWritten) {
  Board b = emptyBoard();
  // Component text carries one stroke of its own; `option` decides whether it is written, with 0
  // here hiding it and 1 below showing it.
  LayoutObject t = LayoutObject::makeText({0, 0}, "R1", false, false, Layer::S1, 1, 1, 10000, 0);
  LayoutObject stroke = LayoutObject::makeTrack(1500, Layer::S1);
  stroke.addPoint({10000, -10000});
  stroke.addPoint({20000, -10000});
  t.strokes.push_back(stroke);
  t.form = 1;
  t.option = 0;
  b.objects.append(t);
  EXPECT_FALSE(fileLines(b, GerberKind::SilkTop).join(' ').contains("D01"));
  b.objects[0].option = 1;
  EXPECT_TRUE(fileLines(b, GerberKind::SilkTop).join(' ').contains("D01"));
}

TEST(GerberLayers, OutlineFrameTracedClockwiseFromTopLeft) {
  Board b = emptyBoard();
  GerberOptions o;
  o.includeFrame = true;
  const QStringList l = fileLines(b, GerberKind::Outline, o, false);
  // The frame starts at the top left, (0, 1000000), then goes right, down, left and back up,
  // ending on its start with a 0.002 mm pen.
  const int i = l.indexOf("X0Y1000000D02*");
  ASSERT_GT(i, 0);
  EXPECT_EQ(l.mid(i + 1, 4), QStringList({"X1600000Y1000000D01*", "X1600000Y0D01*", "X0Y0D01*", "X0Y1000000D01*"}));
  EXPECT_TRUE(l.contains("%ADD10C,0.002*%"));
}

}  // namespace
}  // namespace tracora
