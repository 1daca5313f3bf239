// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "import/BoardImport.h"
#include "import/GerberReader.h"

namespace tracora {
namespace {

std::vector<LayoutObject> read(const QByteArray& body, const QByteArray& format = "%FSLAX24Y24*%\n%MOIN*%\n") {
  const GerberReadResult r = readGerber(format + body, Layer::C1);
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  return r.objects;
}

TEST(GerberReader, FormatAndUnitGiveInternalUnits) {
  const auto o = read("%ADD10C,0.01*%\nD10*\nX15Y-2000D03*\nM02*\n");
  ASSERT_EQ(o.size(), 1u);
  EXPECT_FLOAT_EQ(o[0].x, 381);
  EXPECT_FLOAT_EQ(o[0].y, -50800);
  // Trailing zeros omitted, millimetres.
  const auto t = read("%ADD10C,0.1*%\nD10*\nX15Y-2D03*\n", "%FSTAX33Y33*%\n%MOMM*%\n");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_FLOAT_EQ(t[0].x, 1500000);
  EXPECT_FLOAT_EQ(t[0].y, -2000000);
}

TEST(GerberReader, FlashesBecomeTheMatchingObjects) {
  struct Case {
    const char* aperture;
    std::uint8_t kind, form;
    float size1;
  } cases[] = {
      {"C,0.05", Kind::Pad, 1, 6350},   {"R,0.05X0.05", Kind::Pad, 3, 6350}, {"R,0.05X0.03", Kind::Smd, 0, 12700},
      {"O,0.060X0.030", Kind::Pad, 4, 3810}, {"O,0.030X0.060", Kind::Pad, 7, 3810}, {"P,0.05X6", Kind::Zone, 0, 0},
  };
  for (const Case& c : cases) {
    const auto o = read(QByteArray("%ADD10") + c.aperture + "*%\nD10*\nX0Y0D03*\n");
    ASSERT_EQ(o.size(), 1u) << c.aperture;
    EXPECT_EQ(o[0].type, c.kind) << c.aperture;
    if (c.kind == Kind::Pad) {
      EXPECT_EQ(o[0].form, c.form) << c.aperture;
      EXPECT_FLOAT_EQ(o[0].size1, c.size1) << c.aperture;
    }
    if (c.kind == Kind::Smd) EXPECT_FLOAT_EQ(o[0].size1, c.size1);
    EXPECT_EQ(o[0].clearance, 4000);
  }
  // An oblong that is not twice as long as wide is a track.
  const auto track = read("%ADD11O,0.080X0.030*%\nD11*\nX0Y0D03*\n");
  ASSERT_EQ(track.size(), 1u);
  EXPECT_EQ(track[0].type, Kind::Track);
  EXPECT_EQ(track[0].width, 7620);
  EXPECT_FLOAT_EQ(track[0].points[1].x - track[0].points[0].x, 12700);
}

TEST(GerberReader, DrawsWithRectanglesGiveSmdPadsOrSweptZones) {
  const auto o = read("%ADD11R,0.01X0.02*%\nD11*\nX0Y0D02*\nX1000Y0D01*\nX2000Y1000D01*\n");
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o[0].type, Kind::Smd);
  EXPECT_FLOAT_EQ(o[0].size1, 25400 + 2540);
  EXPECT_FLOAT_EQ(o[0].size2, 5080);
  EXPECT_EQ(o[1].type, Kind::Zone);
  EXPECT_EQ(o[1].points.size(), 6u);
}

TEST(GerberReader, MultiQuadrantArcBecomesAQuarterCircle) {
  const auto o = read("%ADD10C,0.01*%\nD10*\nG75*\nX10000Y0D02*\nG03X0Y10000I-10000J0D01*\n");
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].type, Kind::Circle);
  EXPECT_FLOAT_EQ(o[0].x, 0);
  EXPECT_FLOAT_EQ(o[0].y, 0);
  EXPECT_EQ(o[0].startAngle(), 0);
  EXPECT_EQ(o[0].stopAngle(), 90000);
  EXPECT_FLOAT_EQ(o[0].size1, 254000 + 1270);
  EXPECT_FLOAT_EQ(o[0].size2, 254000 - 1270);
}

TEST(GerberReader, RegionsBecomeZonesAndOctagonsBecomePads) {
  const auto o = read("G36*\nX0Y0D02*\nX10000Y0D01*\nX10000Y10000D01*\nX0Y0D01*\nG37*\n");
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].type, Kind::Zone);
  EXPECT_EQ(o[0].width, 0);
  EXPECT_EQ(o[0].points.size(), 3u);
  const auto oct = read("%ADD10P,0.1X8X22.5*%\nD10*\nX0Y0D03*\n");
  ASSERT_EQ(oct.size(), 1u);
  EXPECT_EQ(oct[0].type, Kind::Pad);
  EXPECT_EQ(oct[0].form, 2);
  EXPECT_NEAR(oct[0].size1, 12700 * std::cos(22.5 * 3.14159265 / 180), 2);
}

TEST(GerberReader, MacroExpressionsFollowPrecedence) {
  const auto o = read("%AMT*\n$3=$1+$2X2*\n21,1,$3,(1+1)/4,0,0,0*%\n%ADD10T,0.1X0.2*%\nD10*\nX0Y0D03*\n");
  ASSERT_EQ(o.size(), 1u);
  const float w = o[0].points[1].x - o[0].points[0].x;
  const float h = o[0].points[2].y - o[0].points[1].y;
  EXPECT_FLOAT_EQ(w, 0.5f * 254000);
  EXPECT_FLOAT_EQ(h, 0.5f * 254000);
}

TEST(GerberReader, HostileOrUnsupportedInputIsRefusedByLineAndFeature) {
  const QByteArray fs = "%FSLAX24Y24*%\n%MOIN*%\n";
  struct Case {
    QByteArray text;
    const char* message;
  } cases[] = {
      {"G04 no format*\nX0Y0D03*\n", "no format statement"},
      {fs + "%SRX2Y2I1J1*%\n", "line 3: step and repeat (%SR)"},
      {fs + "%IR90*%\n", "image rotation (%IR)"},
      {fs + "%ADD10C,0.1*%\n%LPC*%\nD10*\nX0Y0D03*\n", "line 6: clear polarity (%LPC)"},
      {fs + "G91*\n", "incremental"},
      {fs + "%AMT*\n7,0,0,1,0.8,0.1,0*%\n%ADD10T*%\nD10*X0Y0D03*\n", "line 4: macro primitive 7 (thermal)"},
      {fs + "%AMT*\n1,0,1,0,0*%\n%ADD10T*%\nD10*X0Y0D03*\n", "exposure off"},
      {fs + "%AMT*\n1,1,1" + QByteArray(300, '0') + "X1" + QByteArray(300, '0') + ",0,0*%\n%ADD10T,1*%\n", "no finite number"},
      {fs + "%AMT*\n1,1," + QByteArray(60, '(') + "1" + QByteArray(60, ')') + ",0,0*%\n%ADD10T*%\n", "cannot be read"},
      {fs + "%AM" + QByteArray(101, 'N') + "*1,1,1,0,0*%\n", "longer than 100"},
      {fs + "%ADD10C,1X2X3X4X5X6X7X8X9X10X11*%\n", "more than 10 parameters"},
      {fs + "%ADD10C,99999*%\n", "larger than 500 mm"},
      {fs + "%ADD10C," + QByteArray(400, '9') + "*%\n", "no number"},
      {fs + "%ADD10C,0.1*%\nD10*\nX" + QByteArray(5000, '9') + "Y0D03*\n", "coordinate"},
      {fs + "%ADD10P,0.1X500*%\n", "3 to 199 vertices"},
      {fs + "%ADD10C,0.1*%\nD11*\nX0Y0D03*\n", "aperture D11 is not defined"},
      {fs + "X0Y0D03*\n", "without a selected aperture"},
      {fs + "%ADD10C,0.1", "without closing"},
      {fs + "%ADD10C,0.1*%\nD10*\nX0Y0D02*\nG74*\nG02X10000Y0I1000J0D01*\n", "arc whose end point"},
  };
  for (const Case& c : cases) {
    const GerberReadResult r = readGerber(c.text, Layer::C1);
    EXPECT_TRUE(r.error.contains(QLatin1String(c.message))) << c.text.left(60).toStdString() << " -> " << r.error.toStdString();
    EXPECT_TRUE(r.objects.empty());
  }
  // A region beyond the vertex limit.
  QByteArray big = fs + "G36*\nX0Y0D02*\n";
  for (int k = 0; k < 100001; ++k) big += "X" + QByteArray::number(k % 2 ? k : -k) + "Y" + QByteArray::number(k) + "D01*\n";
  EXPECT_TRUE(readGerber(big, 1).error.contains(QLatin1String("99 999")));
}

TEST(GerberImport, JoinsConnectedTracksAndPlacesWithAMargin) {
  std::vector<LayoutObject> objects;
  for (int k = 0; k < 3; ++k) {
    LayoutObject t = LayoutObject::makeTrack(1000, Layer::C1);
    t.points = {{float(k * 1000), 0}, {float(k * 1000 + 1000), 0}};
    objects.push_back(t);
  }
  LayoutObject other = LayoutObject::makeTrack(2000, Layer::C1);  // another width stays apart
  other.points = {{3000, 0}, {4000, 0}};
  objects.push_back(other);
  ASSERT_TRUE(joinConnectedTracks(objects));
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].points.size(), 4u);
  std::int32_t w = 0, h = 0;
  placeWithMargin(objects, w, h);
  // The round ends reach about half the width further (their outline is a
  // polygon inside the circle).
  EXPECT_NEAR(w, 5500 + 2 * kImportMargin, 250);
  EXPECT_NEAR(objects[1].points[1].x, 4000 + 500 + kImportMargin, 100);
}

}  // namespace
}  // namespace tracora
