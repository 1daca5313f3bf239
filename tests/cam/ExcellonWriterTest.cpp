// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <tuple>

#include "BoardFixture.h"
#include "GerbvReader.h"
#include "cam/ExcellonWriter.h"

namespace tracora {
namespace {

using test::addPad;
using test::emptyBoard;

// Splits writer output at CR LF; the text must end with CR LF, so the empty piece after the last
// one is removed.
QStringList lines(const QByteArray& text) {
  EXPECT_TRUE(text.endsWith("\r\n"));
  QStringList l = QString::fromLatin1(text).split(QStringLiteral("\r\n"));
  l.removeLast();
  return l;
}

// In 3.2 with leading zeros, X01000 is 10.00 mm. The two 0.8 mm holes come under T01 in order of x
// and the 1.0 mm hole under T02.
TEST(ExcellonWriter, ToolTableAndHolesInMm) {
  Board b = emptyBoard();
  addPad(b, 100000, -900000, 8000);
  addPad(b, 300000, -900000, 10000);
  addPad(b, 200000, -900000, 8000);
  ExcellonOptions o;
  o.format = {DrillUnit::Mm32, false, false};
  // The third argument is the origin setting, as the mirror test further down shows.
  ExcellonOutput out = excellonText(b, o, true);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(lines(out.text),
            QStringList({"; Drill file", "; Format: 3.2 (000.00)", "M48", ";FILE_FORMAT=3:2", "METRIC,LZ,000.00",
                         "T01C0.8", "T02C1.0", "%", "G05", "G90", "T01", "X01000Y01000", "X02000Y01000", "T02",
                         "X03000Y01000", "M30"}));
}

// Whatever the switches, the header declares the number format: with m71Units the unit goes as M71
// (mm) or M72 (inch) and the METRIC/INCH line is left out.
TEST(ExcellonWriter, NumberFormatIsDeclaredWhateverTheSwitches) {
  struct Case {
    DrillNumberFormat format;
    bool m71, noComments;
    QStringList header;  // from M48 to the tool table
  };
  const Case cases[] = {
      {{DrillUnit::Mm32, true, false}, false, false, {"M48", ";FILE_FORMAT=3:2", "METRIC,TZ,000.00"}},
      {{DrillUnit::Mm32, false, false}, false, true, {"M48", ";FILE_FORMAT=3:2", "METRIC,LZ,000.00"}},
      {{DrillUnit::Mm33, true, true}, true, false, {"M48", "M71", ";FILE_FORMAT=3:3"}},
      {{DrillUnit::Inch24, false, false}, true, true, {"M48", "M72", ";FILE_FORMAT=2:4"}},
      {{DrillUnit::Inch24, true, false}, false, true, {"M48", ";FILE_FORMAT=2:4", "INCH,TZ"}},
  };
  for (const Case& c : cases) {
    ExcellonOptions o;
    o.format = c.format;
    o.m71Units = c.m71;
    o.suppressComments = c.noComments;
    const QStringList l = lines(excellonText(emptyBoard(), o, true).text);
    const qsizetype m48 = l.indexOf("M48");
    // With comments on, two comment lines come before M48.
    EXPECT_EQ(m48, c.noComments ? 0 : 2);
    EXPECT_EQ(l.mid(m48, l.indexOf("%") - m48), c.header) << l.join(' ').toStdString();
  }
}

// Shows the defaults: without a format set the file declares inch 2:4, and with these switches
// both comments and G90 are left out.
TEST(ExcellonWriter, SwitchesLeaveOutLines) {
  Board b = emptyBoard();
  ExcellonOptions o;
  o.m71Units = true;
  o.suppressG90 = true;
  o.suppressComments = true;
  ExcellonOutput out = excellonText(b, o, true);
  // A board without holes: an empty tool table and no hole lines.
  EXPECT_EQ(lines(out.text), QStringList({"M48", "M72", ";FILE_FORMAT=2:4", "%", "G05", "M30"}));
}

// A board 1600000 wide and a pad at x 10000 give 1590000, written X15900 in 3.2 without leading
// zeros. With the origin setting the result is -10000, written X-100. The y of -500000 becomes
// Y5000 in both.
TEST(ExcellonWriter, GerberCompatibleMirror) {
  Board b = emptyBoard(1600000, 1000000);
  addPad(b, 10000, -500000, 8000);
  ExcellonOptions o;
  o.side = DrillSide::BottomGerber;
  o.format = {DrillUnit::Mm32, true, false};
  // Without the origin setting: X = W - x.
  EXPECT_TRUE(lines(excellonText(b, o, false).text).contains("X15900Y5000"));
  // With it (origin bottom-left): X = -x.
  EXPECT_TRUE(lines(excellonText(b, o, true).text).contains("X-100Y5000"));
}

// ObjectSpan supplies the left and right edges of the objects; the mirrored x of 290000 units is
// written as X2900.
TEST(ExcellonWriter, HpglCompatibleMirrorUsesObjectSpan) {
  Board b = emptyBoard();
  addPad(b, 110000, -500000, 8000);
  ExcellonOptions o;
  o.side = DrillSide::BottomHpgl;
  o.format = {DrillUnit::Mm32, true, false};
  // right - x + left = 300000 - 110000 + 100000
  EXPECT_TRUE(lines(excellonText(b, o, true, ObjectSpan{100000, 300000}).text).contains("X2900Y5000"));
}

// The pad at x 100000.4 minus origin x 50000 gives about 5.00 mm, so X500, and y -500000 minus
// -600000 gives Y1000. The .4 is lost in rounding.
TEST(ExcellonWriter, OriginMovesOutputNotObjects) {
  Board b = emptyBoard();
  b.header.originX = 50000;
  b.header.originY = -600000;
  addPad(b, 100000.4f, -500000, 8000);
  const LayoutObject before = b.objects[0];
  ExcellonOptions o;
  o.format = {DrillUnit::Mm32, true, false};
  EXPECT_TRUE(lines(excellonText(b, o, true).text).contains("X500Y1000"));
  // Exporting must leave the board's own coordinates unchanged.
  EXPECT_EQ(b.objects[0].x, before.x);
  EXPECT_EQ(b.objects[0].y, before.y);
}

// 12000000 units are 1200 mm, which need four integer digits in a 3.2 field. The writer reports
// failure and leaves the text empty rather than writing a cut number.
TEST(ExcellonWriter, OutOfRangeHoleIsAnErrorNotACutNumber) {
  Board b = emptyBoard();
  addPad(b, 12000000, -500000, 8000);  // 1200 mm
  ExcellonOptions o;
  o.format = {DrillUnit::Mm32, false, false};
  ExcellonOutput out = excellonText(b, o, true);
  EXPECT_FALSE(out.ok());
  EXPECT_TRUE(out.text.isEmpty());
}

// A failed write must return false and also fill the error text.
TEST(ExcellonWriter, WriteFailsIntoMissingFolder) {
  Board b = emptyBoard();
  QString error;
  EXPECT_FALSE(writeDrillFile(QStringLiteral("/nonexistent-folder-x/board.xln"), b, {}, true, {}, &error));
  EXPECT_FALSE(error.isEmpty());
}

// gerbv must read every number format, under every switch, back to the
// same holes and diameters.
struct FormatCase {
  const char* name;
  DrillNumberFormat format;
  // The allowed position error is 0.03 mm for inch formats, whose last digit is always zero (0.001
  // inch, about 0.0254 mm). Millimetre formats get 0.006 mm, just above half of their 0.01 mm
  // step.
  double toleranceMm;
};

struct SwitchCase {
  const char* name;
  bool m71Units, suppressComments, suppressG90;
};

// Lets googletest print a parameter by its name instead of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

// Combine runs every one of the 12 formats under every one of the 8 switch sets, for 96 cases.
class ExcellonReadByGerbv : public ::testing::TestWithParam<std::tuple<FormatCase, SwitchCase>> {};

TEST_P(ExcellonReadByGerbv, HolesAndDiametersMatch) {
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  const auto& [format, switches] = GetParam();
  Board b = emptyBoard();
  // With this origin, the hole at (200000, -800000) is read back at (0, 0), and the hole at
  // (10000, -990000) at (-19, -19) mm, so negative numbers are exercised.
  b.header.originX = 200000;
  b.header.originY = -800000;
  struct Hole { float x, y, d; };
  const std::vector<Hole> holes = {{100000, -900000, 8000},  {123456, -654321, 8000}, {1500000, -50000, 10000},
                                   {10000, -990000, 6000},   {200000, -800000, 13000}, {777777, -333333, 32000}};
  for (const Hole& h : holes) addPad(b, h.x, h.y, h.d);
  ExcellonOptions o;
  o.format = format.format;
  o.m71Units = switches.m71Units;
  o.suppressComments = switches.suppressComments;
  o.suppressG90 = switches.suppressG90;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("board.xln"));
  QString error;
  ASSERT_TRUE(writeDrillFile(path, b, o, true, {}, &error)) << error.toStdString();
  test::GerbvResult r = test::gerbvRead(path);
  ASSERT_TRUE(r.ran) << r.log.toStdString();
  // Each hole must come back as exactly one flash.
  ASSERT_EQ(r.flashes.size(), holes.size()) << r.exported.toStdString();
  for (const Hole& h : holes) {
    // Converts back to mm relative to the origin, at 10000 units per mm.
    const double xMm = (h.x - 200000) / 10000.0, yMm = (h.y + 800000) / 10000.0;
    bool found = false;
    for (const test::GerbvFlash& f : r.flashes)
      if (std::abs(f.xMm - xMm) < format.toleranceMm && std::abs(f.yMm - yMm) < format.toleranceMm &&
          std::abs(f.diameterMm - h.d / 10000.0) < 0.01)
        found = true;
    EXPECT_TRUE(found) << "hole at " << xMm << ", " << yMm << " d " << h.d / 10000.0 << "\n"
                       << r.exported.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    FormatsAndSwitches, ExcellonReadByGerbv,
    ::testing::Combine(
        ::testing::Values(FormatCase{"Inch", {DrillUnit::Inch24, false, false}, 0.03},
                          FormatCase{"InchNoZeros", {DrillUnit::Inch24, true, false}, 0.03},
                          FormatCase{"InchPoint", {DrillUnit::Inch24, false, true}, 0.03},
                          FormatCase{"InchNoZerosPoint", {DrillUnit::Inch24, true, true}, 0.03},
                          FormatCase{"Mm32", {DrillUnit::Mm32, false, false}, 0.006},
                          FormatCase{"Mm32NoZeros", {DrillUnit::Mm32, true, false}, 0.006},
                          FormatCase{"Mm32Point", {DrillUnit::Mm32, false, true}, 0.006},
                          FormatCase{"Mm32NoZerosPoint", {DrillUnit::Mm32, true, true}, 0.006},
                          FormatCase{"Mm33", {DrillUnit::Mm33, false, false}, 0.006},
                          FormatCase{"Mm33NoZeros", {DrillUnit::Mm33, true, false}, 0.006},
                          FormatCase{"Mm33Point", {DrillUnit::Mm33, false, true}, 0.006},
                          FormatCase{"Mm33NoZerosPoint", {DrillUnit::Mm33, true, true}, 0.006}),
        ::testing::Values(SwitchCase{"Plain", false, false, false}, SwitchCase{"M71", true, false, false},
                          SwitchCase{"NoComments", false, true, false}, SwitchCase{"M71NoComments", true, true, false},
                          SwitchCase{"NoG90", false, false, true}, SwitchCase{"M71NoG90", true, false, true},
                          SwitchCase{"NoCommentsNoG90", false, true, true},
                          SwitchCase{"M71NoCommentsNoG90", true, true, true})),
    [](const auto& info) {
      // Joins the format and switch names with an underscore, which gives each case a readable
      // name.
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace tracora

namespace tracora {
namespace {

// A pad's slot goes to the drill file of its plating as a G85 slot; gerbv
// reads it as a stroke of the drill's width from one end of the slot's
// centre line to the other, and no round hole at the pad.
TEST(ExcellonWriter, SlotsAreReadByGerbvAtTheirPlaceAndLength) {
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  Board b = emptyBoard();
  // The slot vector is half the centre line: (6000, 0) gives ends at 20 ∓ 0.6 mm. A centre line of
  // 1.2 mm plus the 0.8 mm drill gives a slot 2.0 mm long.
  addPad(b, 200000, -500000, 8000, 24000).slot = {6000, 0};           // plated, 0.8 x 2.0 mm
  // The ends lie at the centre ∓ (0.4, 0.3) mm: a half length of 0.5 mm, so again 1.0 + 1.0 = 2.0
  // mm.
  addPad(b, 400000, -300000, 10000, 10000).slot = {-4000, 3000};      // bare, 1.0 x 2.0 mm, turned
  // Has a copper size larger than its drill, like the plated slot pad, and so gives the plated
  // file its one round flash.
  addPad(b, 600000, -300000, 9000, 20000);                             // round, for contrast
  struct Expected {
    DrillPlating plating;
    double fromX, fromY, toX, toY, width;
  };
  for (const Expected& e : {Expected{DrillPlating::Plated, 19.4, 50.0, 20.6, 50.0, 0.8},
                            Expected{DrillPlating::Unplated, 40.4, 69.7, 39.6, 70.3, 1.0}}) {
    SCOPED_TRACE(int(e.plating));
    ExcellonOptions o;
    o.format = {DrillUnit::Mm33, false, true};
    o.plating = e.plating;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("board.drl"));
    QString error;
    ASSERT_TRUE(writeDrillFile(path, b, o, true, {}, &error)) << error.toStdString();
    const test::GerbvResult r = test::gerbvRead(path);
    ASSERT_TRUE(r.ran) << r.log.toStdString();
    ASSERT_EQ(r.draws.size(), 1u) << r.exported.toStdString();
    const test::GerbvDraw& d = r.draws.front();
    // gerbv may report the stroke in either direction, so the end that matches fromX decides which
    // end is compared with which.
    const bool forward = std::abs(d.fromXMm - e.fromX) < 0.002;
    EXPECT_NEAR(forward ? d.fromXMm : d.toXMm, e.fromX, 0.002);
    EXPECT_NEAR(forward ? d.fromYMm : d.toYMm, e.fromY, 0.002);
    EXPECT_NEAR(forward ? d.toXMm : d.fromXMm, e.toX, 0.002);
    EXPECT_NEAR(forward ? d.toYMm : d.fromYMm, e.toY, 0.002);
    EXPECT_NEAR(d.diameterMm, e.width, 0.002);
    // No flash may lie within 1 mm of the slot's end, so the slot pad gets no round hole of its
    // own.
    for (const test::GerbvFlash& f : r.flashes) EXPECT_GT(std::abs(f.xMm - (forward ? d.fromXMm : d.toXMm)), 1.0);
    EXPECT_EQ(r.flashes.size(), e.plating == DrillPlating::Plated ? 1u : 0u) << r.exported.toStdString();
  }
}

}  // namespace
}  // namespace tracora
