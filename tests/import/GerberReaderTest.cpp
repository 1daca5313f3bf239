// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "import/BoardImport.h"
#include "import/GerberReader.h"

namespace tracora {
namespace {

// Tests the Gerber reader on small files: units and number format, the object each flash or draw
// becomes, arcs, regions, macro arithmetic, refused or left-out input, clear polarity and
// cut-outs, step and repeat, blocks and image transforms, and then joining and placing tracks.
// read prepends a format of absolute coordinates with leading zeros omitted and two integer and
// four decimal digits, in inches, unless another is given. It reads onto C1 and fails the test
// when the file is refused. Lengths are checked at 254000 units per inch.
std::vector<LayoutObject> read(const QByteArray& body, const QByteArray& format = "%FSLAX24Y24*%\n%MOIN*%\n") {
  const GerberReadResult r = readGerber(format + body, Layer::C1);
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  return r.objects;
}

TEST(GerberReader, FormatAndUnitGiveInternalUnits) {
  const auto o = read("%ADD10C,0.01*%\nD10*\nX15Y-2000D03*\nM02*\n");
  ASSERT_EQ(o.size(), 1u);
  // X15 is 0.0015 inch, which is 381 units, and Y-2000 is -0.2 inch, which is -50800.
  EXPECT_FLOAT_EQ(o[0].x, 381);
  EXPECT_FLOAT_EQ(o[0].y, -50800);
  // Trailing zeros omitted, millimetres.
  const auto t = read("%ADD10C,0.1*%\nD10*\nX15Y-2D03*\n", "%FSTAX33Y33*%\n%MOMM*%\n");
  ASSERT_EQ(t.size(), 1u);
  // With trailing zeros omitted in 3.3, 15 pads to 150000, which is 150.000 mm or 1500000 units.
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
  // From the table: a 0.05 inch circle gives a radius of 6350. An unequal rectangle gives an Smd
  // whose size1 is its full 0.05 inch width, 12700. An oblong exactly twice as long as wide gives
  // a pad of half its short side, 3810, with form 4 when lying and 7 when standing.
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
  // The 0.080 by 0.030 oblong becomes a 0.030 inch track whose end points lie 0.050 inch, 12700
  // units, apart.
  EXPECT_FLOAT_EQ(track[0].points[1].x - track[0].points[0].x, 12700);
}

TEST(GerberReader, DrawsWithRectanglesGiveSmdPadsOrSweptZones) {
  const auto o = read("%ADD11R,0.01X0.02*%\nD11*\nX0Y0D02*\nX1000Y0D01*\nX2000Y1000D01*\n");
  // The straight draw becomes an Smd 0.1 inch long plus the 0.01 inch aperture width, 27940, and
  // 0.02 inch high, 5080. The diagonal draw sweeps the rectangle into a six-point zone.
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
  // G75 with I-10000 from (1, 0) inch puts the centre at the origin. Angles are in thousandths of
  // a degree, and size1 and size2 are the radius plus and minus the 0.005 inch half width, 1270.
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
  // The octagon's size1 is its inner radius: the 12700 circumradius times cos 22.5 degrees.
  EXPECT_NEAR(oct[0].size1, 12700 * std::cos(22.5 * 3.14159265 / 180), 2);
}

TEST(GerberReader, MacroExpressionsFollowPrecedence) {
  const auto o = read("%AMT*\n$3=$1+$2X2*\n21,1,$3,(1+1)/4,0,0,0*%\n%ADD10T,0.1X0.2*%\nD10*\nX0Y0D03*\n");
  ASSERT_EQ(o.size(), 1u);
  // X binds before +, so $3 = 0.1 + 0.2 times 2 = 0.5 inch, where reading left to right would give
  // 0.6. With (1+1)/4 = 0.5 as the height, the rectangle is 0.5 inch square.
  const float w = o[0].points[1].x - o[0].points[0].x;
  const float h = o[0].points[2].y - o[0].points[1].y;
  EXPECT_FLOAT_EQ(w, 0.5f * 254000);
  EXPECT_FLOAT_EQ(h, 0.5f * 254000);
}

TEST(GerberReader, HostileOrUnsupportedInputIsRefusedOrLeftOutByLineAndFeature) {
  const QByteArray fs = "%FSLAX24Y24*%\n%MOIN*%\n";
  const QByteArray use = "D10*X0Y0D03*\n";
  struct Case {
    QByteArray text;
    const char* message;
    bool refused;  // the whole file; otherwise the statement is left out
  } cases[] = {
      {"G04 no format*\nX0Y0D03*\n", "no format statement", true},
      {fs + "%IR90*%\n", "line 3: image rotation (%IR)", false},
      {fs + "G91*\n", "incremental", true},
      {fs + "%MOFT*%\n", "unknown unit", true},
      {fs + "%AMT*\n1,1,1" + QByteArray(300, '0') + "X1" + QByteArray(300, '0') + ",0,0*%\n%ADD10T,1*%\n" + use,
       "line 6: aperture D10 cannot be used: line 4: macro expression", false},
      {fs + "%AMT*\n1,1," + QByteArray(60, '(') + "1" + QByteArray(60, ')') + ",0,0*%\n%ADD10T*%\n" + use, "cannot be read", false},
      {fs + "%AM" + QByteArray(101, 'N') + "*1,1,1,0,0*%\n%ADD10" + QByteArray(101, 'N') + "*%\n" + use, "undefined macro", false},
      {fs + "%ADD10C,99999*%\n" + use, "line 4: aperture D10 cannot be used: line 3: aperture D10 is larger than 500 mm", false},
      {fs + "%ADD10C," + QByteArray(400, '9') + "*%\n" + use, "no number", false},
      {fs + "%ADD10C,0.1*%\nD10*\nX" + QByteArray(5000, '9') + "Y0D03*\n", "coordinate", false},
      {fs + "%ADD10P,0.1X500*%\n" + use, "3 to 199 vertices", false},
      {fs + "%AMT*\n1,1,$1,0,0*%\n%ADD10T,99999*%\n" + use, "aperture D10: macro primitive larger than 500 mm", false},
      {fs + "%ADD10C,0.1*%\nD11*\nX0Y0D03*\n", "line 5: aperture D11 is not defined", false},
      {fs + "X0Y0D03*\n", "without a selected aperture", false},
      {fs + "%ADD10C,0.1", "without closing", true},
      {fs + "%ADD10C,0.1*%\nD10*\nX0Y0D02*\nG74*\nG02X10000Y0I1000J0D01*\n", "arc whose end point", false},
      {fs + "%SRX20000Y20000I1J1*%\n", "step and repeat (%SR) needs 1 to 10000 copies", false},
  };
  for (const Case& c : cases) {
    const GerberReadResult r = readGerber(c.text, Layer::C1);
    // The message may be in error or in skipped, so both are searched. Whether the file is refused
    // or not, no object may come out.
    const QString said = r.error + r.skipped.join(QLatin1Char('\n'));
    EXPECT_TRUE(said.contains(QLatin1String(c.message))) << c.text.left(60).toStdString() << " -> " << said.toStdString();
    EXPECT_EQ(!r.ok(), c.refused) << c.text.left(60).toStdString();
    EXPECT_TRUE(r.objects.empty());
  }
  // A region beyond the vertex limit.
  QByteArray big = fs + "G36*\nX0Y0D02*\n";
  for (int k = 0; k < 100001; ++k) big += "X" + QByteArray::number(k % 2 ? k : -k) + "Y" + QByteArray::number(k) + "D01*\n";
  const GerberReadResult r = readGerber(big, 1);
  EXPECT_TRUE((r.error + r.skipped.join(' ')).contains(QLatin1String("99 999")));
}

// Even-odd test of a point against a zone's outline (holes joined by bridges).
bool zoneCovers(const LayoutObject& zone, double x, double y) {
  bool inside = false;
  const auto& p = zone.points;
  // Each edge from p[j] to p[i] that straddles the line through y toggles the result when the
  // point lies left of where the edge crosses it. Straddling also keeps the two ys apart, so the
  // division never meets zero.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      inside = !inside;
  return inside;
}

bool anyZoneCovers(const std::vector<LayoutObject>& objects, double x, double y) {
  for (const LayoutObject& o : objects)
    if (o.type == Kind::Zone && zoneCovers(o, x, y)) return true;
  return false;
}

int count(const std::vector<LayoutObject>& objects, std::uint8_t kind) {
  return int(std::count_if(objects.begin(), objects.end(), [&](const LayoutObject& o) { return o.type == kind; }));
}

TEST(GerberReader, ClearPolarityGivesTheFinalImage) {
  // A dark square, a pad drawn before the clear disc but away from it, the
  // disc erasing the square's middle, then a pad drawn in the hole.
  const auto o = read(
      "%ADD10C,0.2*%\n%ADD11C,0.05*%\n"
      "G36*\nX0Y0D02*\nX10000Y0D01*\nX10000Y10000D01*\nX0Y10000D01*\nX0Y0D01*\nG37*\n"
      "D11*\nX30000Y30000D03*\n"
      "%LPC*%\nD10*\nX5000Y5000D03*\n"
      "%LPD*%\nD11*\nX5000Y5000D03*\nM02*\n");
  // Both pads survive: one lies away from the disc, and the other is drawn dark after it.
  ASSERT_EQ(count(o, Kind::Pad), 2);
  ASSERT_EQ(count(o, Kind::Zone), 1);
  const double inch = 254000;
  // In inches the clear disc has radius 0.1 about (0.5, 0.5), so (0.5, 0.42), 0.08 from its
  // centre, is cut, while (0.5, 0.35), 0.15 away, stays covered.
  EXPECT_TRUE(anyZoneCovers(o, 0.1 * inch, 0.1 * inch));
  EXPECT_FALSE(anyZoneCovers(o, 0.5 * inch, 0.5 * inch)) << "the clear disc cuts a hole";
  EXPECT_FALSE(anyZoneCovers(o, 0.5 * inch, 0.42 * inch));
  EXPECT_TRUE(anyZoneCovers(o, 0.5 * inch, 0.35 * inch));
  // A clear shape over nothing leaves the file as it was.
  const auto untouched = read("%ADD10C,0.05*%\nD10*\nX0Y0D03*\n%LPC*%\nX30000Y0D03*\n");
  ASSERT_EQ(untouched.size(), 1u);
  EXPECT_EQ(untouched[0].type, Kind::Pad);
}

TEST(GerberReader, ExposureOffAndThermalPrimitivesCutTheirFlash) {
  const double inch = 254000;
  // A disc of 1 inch with a disc of 0.5 inch exposure off: a ring.
  const auto ring = read("%AMRING*\n1,1,1.0,0,0*\n1,0,0.5,0,0*%\n%ADD10RING*%\nD10*\nX0Y0D03*\n");
  // Copper lies from radius 0.25 to 0.5 inch.
  EXPECT_FALSE(anyZoneCovers(ring, 0, 0));
  EXPECT_TRUE(anyZoneCovers(ring, 0.4 * inch, 0));
  // A thermal of 1 inch outside, 0.6 inside, gap 0.2: copper on the diagonals only.
  const auto thermal = read("%AMTH*\n7,0,0,1.0,0.6,0.2,0*%\n%ADD10TH*%\nD10*\nX0Y0D03*\n");
  // Copper lies between radii 0.3 and 0.5, outside the 0.2 inch gaps along the axes: (0.28, 0.28)
  // is about 0.396 out, while (0.4, 0) lies in the x-axis gap.
  EXPECT_TRUE(anyZoneCovers(thermal, 0.28 * inch, 0.28 * inch));
  EXPECT_FALSE(anyZoneCovers(thermal, 0.4 * inch, 0));
  EXPECT_FALSE(anyZoneCovers(thermal, 0, 0));
}

TEST(GerberReader, StepRepeatBlocksAndImageTransformsPlaceTheFlashes) {
  const double inch = 254000;
  struct Case {
    QByteArray body;
    std::vector<std::pair<double, double>> centres;  // inch
  } cases[] = {
      {"%ADD10C,0.05*%\n%SRX3Y2I1J2*%\nD10*\nX0Y0D03*\n%SR*%\nX10000Y10000D03*\n",
       {{0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {2, 2}, {1, 1}}},
      {"%ADD10C,0.05*%\n%ABD12*%\nD10*\nX0Y0D03*\nX1000Y0D03*\n%AB*%\nD12*\nX10000Y0D03*\nX20000Y0D03*\n",
       {{1, 0}, {1.1, 0}, {2, 0}, {2.1, 0}}},
      {"%OFA1B0*%\n%SFA2B1*%\n%ADD10C,0.05*%\nD10*\nX10000Y10000D03*\n", {{3, 1}}},
      {"%MIA1B0*%\n%ADD10C,0.05*%\nD10*\nX10000Y10000D03*\n", {{-1, 1}}},
  };
  // Worked: %SRX3Y2I1J2 lays out three columns 1 inch apart and two rows 2 inches apart, row by
  // row. Block D12 holds flashes at 0 and 0.1 inch and is placed at 1 and 2. SF doubles x before
  // OF adds 1, taking 1 to 3, and MIA1 mirrors x to -1.
  for (const Case& c : cases) {
    const auto o = read(c.body);
    ASSERT_EQ(o.size(), c.centres.size()) << c.body.toStdString();
    for (size_t k = 0; k < o.size(); ++k) {
      EXPECT_EQ(o[k].type, Kind::Pad);
      EXPECT_NEAR(o[k].x, c.centres[k].first * inch, 1) << c.body.toStdString() << " #" << k;
      EXPECT_NEAR(o[k].y, c.centres[k].second * inch, 1) << c.body.toStdString() << " #" << k;
    }
  }
  // Load scaling doubles the aperture.
  const auto scaled = read("%LS2*%\n%ADD10C,0.05*%\nD10*\nX0Y0D03*\n");
  ASSERT_EQ(scaled.size(), 1u);
  // Load scaling of 2 makes the 0.05 inch circle's radius 0.05 inch.
  EXPECT_FLOAT_EQ(scaled[0].size1, 0.05 * inch);
}

TEST(GerberReader, AnyNumberOfParametersAndUnusedBrokenDefinitions) {
  // A rounded rectangle as one writer makes it: twelve parameters.
  const auto o = read("%AMRR*\n21,1,$1,$2,0,0,0*\n1,1,$3,$4,$5*%\n"
                      "%ADD10RR,0.2X0.1X0.05X0.075X0.025X0.1X0.1X0.1X0.1X0.1X0.1X0.1*%\n"
                      "%ADD11C,abc*%\n%AMBAD*\n1,1,(*%\n%ADD12BAD*%\nD10*\nX0Y0D03*\n");
  // Parameters beyond those the macro uses are accepted, and the unreadable D11 and D12 do no harm
  // because nothing selects them.
  EXPECT_EQ(o.size(), 2u);
}

TEST(GerberReader, AStatementLeftOutIsNamedAndTheRestImported) {
  const GerberReadResult r = readGerber(
      "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.05*%\nD10*\nX0Y0D03*\nD77*\nX10000Y0D03*\nD10*\nX20000Y0D03*\n", 1);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  ASSERT_EQ(r.skipped.size(), 1);
  EXPECT_EQ(r.skipped[0], QStringLiteral("line 7: aperture D77 is not defined"));
  ASSERT_EQ(r.objects.size(), 2u);
  EXPECT_FLOAT_EQ(r.objects[1].x, 2 * 254000);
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
  // The three 1000-wide tracks meet end to end and join into one four-point track.
  ASSERT_TRUE(joinConnectedTracks(objects));
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].points.size(), 4u);
  // Worked: the tracks span 0 to 4000, or -500 to 5000 with half widths at the ends, giving 5500
  // plus a margin on each side. The right end at 4000 moves by 500 + kImportMargin.
  std::int32_t w = 0, h = 0;
  placeWithMargin(objects, w, h);
  // The round ends reach about half the width further (their outline is a
  // polygon inside the circle).
  EXPECT_NEAR(w, 5500 + 2 * kImportMargin, 250);
  EXPECT_NEAR(objects[1].points[1].x, 4000 + 500 + kImportMargin, 100);
}

}  // namespace
}  // namespace tracora
