// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "import/ExcellonReader.h"

namespace tracora {
namespace {

// Tests the Excellon reader: number formats and their detection, hits on existing pads and tracks,
// slots, routes, repeats and patterns, arcs, refused files, and statements left out by line. drill
// runs applyExcellon with the given numbers on a copy of the objects and returns that copy,
// handing back the error text when asked for it. Positions are checked in file units, 254000 per
// inch or 10000 per mm.
std::vector<LayoutObject> drill(const QByteArray& text, DrillNumbers numbers, QString* error = nullptr,
                                std::vector<LayoutObject> objects = {}, bool vias = true) {
  DrillImportOptions o;
  o.numbers = numbers;
  o.createVias = vias;
  const QString e = applyExcellon(text, o, objects);
  if (error) *error = e;
  return objects;
}

TEST(ExcellonReader, LeadingSuppressionReadsTheLastDigitsAsFraction) {
  DrillNumbers n;
  n.suppression = ZeroSuppression::Leading;
  // With leading zeros suppressed, the last four digits are the fraction: 012500 gives 1.25 inch,
  // and the 0.04 inch tool gives a radius of 5080 for both sizes.
  const auto holes = drill("M48\nT1C0.04\n%\nT1\nX012500Y-003000\nM30\n", n);
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_FLOAT_EQ(holes[0].x, 1.25f * 254000);
  EXPECT_FLOAT_EQ(holes[0].y, -0.3f * 254000);
  EXPECT_EQ(holes[0].layer, Layer::C2);
  EXPECT_FLOAT_EQ(holes[0].size1, 5080);  // a plain hole: outer = drill radius
  EXPECT_FLOAT_EQ(holes[0].size2, 5080);
  EXPECT_EQ(holes[0].clearance, 0);
}

TEST(ExcellonReader, NumberFormatTable) {
  struct Case {
    const char* value;
    ZeroSuppression s;
    int integer, decimal;
    double inches;
  } cases[] = {
      {"0125", ZeroSuppression::Trailing, 2, 4, 1.25},  {"125", ZeroSuppression::Trailing, 2, 4, 12.5},
      {"125", ZeroSuppression::Leading, 2, 4, 0.0125},  {"1.5", ZeroSuppression::Decimal, 2, 4, 1.5},
      {"1,5", ZeroSuppression::Decimal, 2, 4, 1.5},     {"-0125", ZeroSuppression::None, 2, 4, -1.25},
      {"00000000000000000000000000000000001", ZeroSuppression::Leading, 2, 4, 0.0001},
  };
  // Worked from the rows: with trailing suppression and a 2.4 split, 0125 reads as 01.25 and 125
  // as 12.5. With leading suppression, 125 is 0.0125, and the long run of zeros must still give
  // 0.0001.
  for (const Case& c : cases) {
    DrillNumbers n;
    n.suppression = c.s;
    n.integerDigits = c.integer;
    n.decimalDigits = c.decimal;
    // There is no M48 header; the tool is defined in the body.
    const auto holes = drill(QByteArray("T1C0.01\nT1\nX") + c.value + "Y0\n", n);
    ASSERT_EQ(holes.size(), 1u) << c.value;
    EXPECT_NEAR(holes[0].x, c.inches * 254000, 0.5) << c.value;
  }
}

TEST(ExcellonReader, DetectsUnitSuppressionAndHeaderWords) {
  EXPECT_TRUE(detectMetric("M48\nMETRIC\nT1C0.3\n"));
  EXPECT_FALSE(detectMetric("M48\nINCH\nT1C0.3\n"));
  // Suppression is guessed from coordinate digits alone, and 0120 beside 1 fits no pattern, so
  // nothing is chosen.
  EXPECT_EQ(detectSuppression("X1.5Y2.0\n"), ZeroSuppression::Decimal);
  EXPECT_EQ(detectSuppression("X012345Y012345\nX100000Y200000\n"), ZeroSuppression::None);
  EXPECT_EQ(detectSuppression("X12340Y1230\nX5Y50\n"), ZeroSuppression::Leading);
  EXPECT_EQ(detectSuppression("X01234Y0123\nX05Y5\n"), ZeroSuppression::Trailing);
  EXPECT_EQ(detectSuppression("X0120Y1\nX5Y5\n"), std::nullopt);
  // LZ keeps leading zeros, so the header settles the same ambiguous body as trailing suppression,
  // and FILE_FORMAT=4:4 sets the digits.
  const DrillNumbers lz = detectDrillNumbers("M48\n;FILE_FORMAT=4:4\nMETRIC,LZ\nT1C0.2\n%\nT1\nX0120Y1\nX5Y5\n");
  EXPECT_TRUE(lz.metric);
  EXPECT_EQ(lz.suppression, ZeroSuppression::Trailing);
  EXPECT_EQ(lz.integerDigits, 4);
  EXPECT_EQ(lz.decimalDigits, 4);
  // TZ keeps trailing zeros, so the leading ones are suppressed.
  EXPECT_EQ(detectDrillNumbers("M48\nINCH,TZ\nT1C0.2\n").suppression, ZeroSuppression::Leading);
}

TEST(ExcellonReader, HitsDrillPadsMakeViasAndTurnOblongTracksIntoPads) {
  std::vector<LayoutObject> board;
  board.push_back(LayoutObject::makePad({100000, 100000}, Layer::C1, 1, 0, 10000));
  board.push_back(LayoutObject::makePad({100200, 100100}, Layer::C2, 1, 0, 10000));  // within 300 units
  LayoutObject oblong = LayoutObject::makeTrack(10000, Layer::C1);
  oblong.points = {{195000, 0}, {205000, 0}};  // length = width: an oblong flash
  board.push_back(oblong);
  DrillNumbers n;
  n.suppression = ZeroSuppression::Decimal;
  n.metric = true;
  QString error;
  // The hit at (10, 10) mm lies on both pads, which come out as one via with the 0.8 mm tool's
  // radius, 4000. The hit at (20, 0) mm turns the oblong track into a form 4 pad of half width
  // 5000.
  const auto out = drill("T1C0.8\nT1\nX10.0Y10.0\nX20.0Y0\n", n, &error, board);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out[0].via);
  EXPECT_FLOAT_EQ(out[0].size2, 4000);
  EXPECT_EQ(out[1].type, Kind::Pad);
  EXPECT_EQ(out[1].form, 4);
  EXPECT_FLOAT_EQ(out[1].size1, 5000);
  EXPECT_FLOAT_EQ(out[1].size2, 4000);
}

TEST(ExcellonReader, SlotsRoutesRepeatsPatternsAndOffsets) {
  DrillNumbers n;
  n.suppression = ZeroSuppression::Decimal;
  n.metric = true;
  QString error;
  // Tool 0 and the unused tool 7 (unreadable) are ignored.
  const auto out = drill(
      "M48\nMETRIC\nT1C1.0\nT7CXYZ\nT0C0.1\n%\nG93X100.0Y0\nT1\n"
      "X0Y0G85X1.0Y0\n"           // a slot exactly twice the tool: an oblong pad
      "X10.0Y0G85X20.0Y0\n"       // a long slot: milled on O
      "G00X0Y10.0\nM15\nG01X5.0Y10.0\nY15.0\nM16\n"  // a route
      "G05\nX0Y20.0\nR2X1.0\n"  // a hole and two repeats
      "M25\nX0Y30.0\nM01\nM02X5.0Y0\nM08\nT0\nM30\n",
      n, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  // G93 moves the zero to 100 mm, so the slot from 0 to 1 mm with the 1 mm tool becomes a pad
  // centred at 100.5 mm, 1005000 units. The long slot and the three-point route become tracks of
  // the tool's width on O.
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0].type, Kind::Pad);
  EXPECT_EQ(out[0].form, 4);
  EXPECT_FLOAT_EQ(out[0].x, 1005000);
  EXPECT_FLOAT_EQ(out[0].size2, 5000);
  for (int k : {1, 2}) {
    EXPECT_EQ(out[size_t(k)].type, Kind::Track);
    EXPECT_EQ(out[size_t(k)].layer, Layer::O);
    EXPECT_EQ(out[size_t(k)].width, 10000);
  }
  EXPECT_EQ(out[2].points.size(), 3u);
  EXPECT_FLOAT_EQ(out[2].points[2].y, 150000);
  // The hole, its two repeats, the pattern's hole and the pattern again, all moved by the zero set.
  const std::pair<float, float> holes[] = {
      {1000000, 200000}, {1010000, 200000}, {1020000, 200000}, {1000000, 300000}, {1050000, 300000}};
  // R2X1.0 repeats the hole twice, 1 mm apart, and M02X5.0 repeats the M25 to M01 pattern 5 mm to
  // the right.
  for (size_t k = 3; k < 8; ++k) {
    EXPECT_TRUE(out[k].isBareHole()) << k;
    EXPECT_FLOAT_EQ(out[k].x, holes[k - 3].first) << k;
    EXPECT_FLOAT_EQ(out[k].y, holes[k - 3].second) << k;
  }
}

TEST(ExcellonReader, RoutedArcsFollowTheirCircle) {
  DrillNumbers n;
  n.suppression = ZeroSuppression::Decimal;
  n.metric = true;
  // A quarter turn anticlockwise about (0, 10 mm) from (0, 0) to (10, 10) mm, once by
  // radius and once by centre offset.
  for (const QByteArray& arc : {QByteArray("G03X10.0Y10.0A10.0\n"), QByteArray("G03X10.0Y10.0I0J10.0\n")}) {
    QString error;
    const auto out = drill("T1C1.0\nT1\nG00X0Y0\nM15\n" + arc + "M16\n", n, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(out.size(), 1u) << arc.toStdString();
    ASSERT_GT(out[0].points.size(), 3u);
    for (PointF p : out[0].points) EXPECT_NEAR(std::hypot(p.x, p.y - 100000.0), 100000.0, 50) << arc.toStdString();
    EXPECT_FLOAT_EQ(out[0].points.back().x, 100000);
    EXPECT_FLOAT_EQ(out[0].points.back().y, 100000);
    // Anticlockwise from the bottom: the middle lies below the chord, at 45 degrees.
    const PointF mid = out[0].points[out[0].points.size() / 2];
    // At 45 degrees the arc passes near (70711, 29289), so x exceeds y by about 41400.
    EXPECT_GT(mid.x, mid.y + 30000);
  }
}

TEST(ExcellonReader, HostileFilesAreRefusedWithTheLineAndLeaveTheObjects) {
  struct Case {
    QByteArray text;
    const char* message;
  } cases[] = {
      {"T1C0.1\nT0\nX1Y1\n", "line 3: drill hit before any tool"},
      {"T1C0.1\nT1\nR20000X1Y1\n", "more than 10 000 repeated holes"},
      {"T1C0.1\nT1\nX" + QByteArray(400, '9') + "Y1\n", "coordinate"},
      {"T1C" + QByteArray(400, '9') + "\nT1\nX1Y1\n", "line 3: tool T1 cannot be used: line 1:"},
      {"T1C99999\nT1\nX1Y1\n", "larger than 500 mm"},
      {"T1C0.1\nT1\nG91\n", "incremental"},
      {"T1C0.1\nT1\nX9000.0Y0\n", "beyond"},
  };
  // The numbers keep their defaults here. Each run gets its own copy of the pad, and its drill
  // size staying 0 shows that a refused file drilled nothing. A tool whose size cannot be read is
  // reported where it is used, with its defining line inside the message.
  DrillNumbers n;
  std::vector<LayoutObject> before;
  before.push_back(LayoutObject::makePad({0, 0}, Layer::C1, 1, 0, 10000));
  for (const Case& c : cases) {
    QString error;
    const auto out = drill(c.text, n, &error, before);
    EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.text.left(40).toStdString() << " -> " << error.toStdString();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FLOAT_EQ(out[0].size2, 0) << "a refused file changes nothing";
  }
}

TEST(ExcellonReader, AStatementThatCannotBeReadIsLeftOutByLineAndTheRestDrilled) {
  const QByteArray head = "M48\nINCH\nT1C0.04\nT2C0.0.4\n%\nT1\n";  // lines 1 to 6
  struct Case {
    QByteArray body;  // from line 7
    const char* skipped;
    std::vector<PointF> holes;  // inches
  } cases[] = {
      {"X010000Y010000\nQ77\nX020000Y010000\n", "line 8: unknown code 'Q77'", {{1, 1}, {2, 1}}},
      {"X010000Y010000\nX030000Y--1\nY030000\n", "line 8: coordinate '--1' cannot be read", {{1, 1}, {1, 3}}},
      {"X010000Y010000\nX01.0.0Y0\nX020000\n", "line 8: number '01.0.0' cannot be read", {{1, 1}, {2, 1}}},
      {"X010000Y010000\nX900000000Y0\nX020000\n", "line 8: coordinate beyond 1 m", {{1, 1}, {2, 1}}},
      {"T2\nX010000Y010000\nT1\nX020000Y010000\n", "line 8: tool T2 cannot be used", {{2, 1}}},
      {"T0\nX010000Y010000\nT1\nX020000Y010000\n", "line 8: drill hit before any tool was selected", {{2, 1}}},
      {"M70\nX010000Y010000\n", "line 7: M70 (swapped axes) is not supported", {{1, 1}}},
      {"X010000Y010000\nG84X020000Y010000\n", "line 8: G84 (circle of holes) is not supported", {{1, 1}}},
  };
  DrillNumbers n;
  n.suppression = ZeroSuppression::Trailing;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.toStdString());
    DrillImportOptions o;
    o.numbers = n;
    std::vector<LayoutObject> objects;
    QStringList skipped;
    const QString error = applyExcellon(head + c.body + "M30\n", o, objects, &skipped);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(skipped.size(), 1) << skipped.join(' ').toStdString();
    EXPECT_TRUE(skipped[0].startsWith(QLatin1String(c.skipped))) << skipped[0].toStdString();
    ASSERT_EQ(objects.size(), c.holes.size());
    for (size_t k = 0; k < objects.size(); ++k) {
      EXPECT_NEAR(objects[k].x, c.holes[k].x * 254000, 1);
      EXPECT_NEAR(objects[k].y, c.holes[k].y * 254000, 1);
    }
  }
  // Header words and machine commands change no hole and are no fault.
  DrillImportOptions o;
  o.numbers = n;
  std::vector<LayoutObject> objects;
  QStringList skipped;
  EXPECT_TRUE(applyExcellon("M48\nINCH,LZ\nVER,1\nFMAT,2\nICI,OFF\nATC,ON\nT1C0.04F200S65\n%\nG90\nG05\nM71\nT1\n"
                            "X010000Y010000\nM09\nM30\n",
                            o, objects, &skipped)
                  .isEmpty());
  EXPECT_TRUE(skipped.isEmpty()) << skipped.join(' ').toStdString();
  EXPECT_EQ(objects.size(), 1u);
}

TEST(ExcellonReader, AHeaderWithoutToolsIsADrillFileWithoutHoles) {
  // A comment line before M48 and a header with no tools still count as a drill file. A line
  // ending in an asterisk, or coordinates without a header, do not.
  EXPECT_TRUE(looksLikeExcellon("; written by a program\nM48\nMETRIC\n%\nM30\n"));
  EXPECT_FALSE(looksLikeExcellon("M09*\n"));
  EXPECT_FALSE(looksLikeExcellon("X100Y100\nM30\n"));
}

}  // namespace
}  // namespace tracora
