#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BoardFixture.h"
#include "GerbvReader.h"
#include "cam/ExcellonWriter.h"

namespace tracora {
namespace {

using test::addPad;
using test::emptyBoard;

QStringList lines(const QByteArray& text) {
  EXPECT_TRUE(text.endsWith("\r\n"));
  QStringList l = QString::fromLatin1(text).split(QStringLiteral("\r\n"));
  l.removeLast();
  return l;
}

TEST(ExcellonWriter, ToolTableAndHolesInMm) {
  Board b = emptyBoard();
  addPad(b, 100000, -900000, 8000);
  addPad(b, 300000, -900000, 10000);
  addPad(b, 200000, -900000, 8000);
  ExcellonOptions o;
  o.format = {DrillUnit::Mm32, false, false};
  ExcellonOutput out = excellonText(b, o, true);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(lines(out.text),
            QStringList({"; Drill file", "; Format: 3.2 (000.00)", "M48", "METRIC,LZ",
                         "T01C0.8", "T02C1.0", "%", "G05", "G90", "T01", "X01000Y01000", "X02000Y01000", "T02",
                         "X03000Y01000", "M30"}));
}

TEST(ExcellonWriter, DecimalsAreDeclaredWithoutLeadingZeros) {
  Board b = emptyBoard();
  ExcellonOptions o;
  o.format = {DrillUnit::Mm32, true, false};
  const QStringList l = lines(excellonText(b, o, true).text);
  EXPECT_EQ(l[3], "METRIC,TZ");
  EXPECT_EQ(l[4], ";FILE_FORMAT=3:2");
}

TEST(ExcellonWriter, SwitchesLeaveOutLines) {
  Board b = emptyBoard();
  ExcellonOptions o;
  o.m71Units = true;
  o.suppressG90 = true;
  o.suppressComments = true;
  ExcellonOutput out = excellonText(b, o, true);
  // A board without holes: an empty tool table and no hole lines.
  EXPECT_EQ(lines(out.text), QStringList({"M48", "M72", "%", "G05", "M30"}));
}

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

TEST(ExcellonWriter, HpglCompatibleMirrorUsesObjectSpan) {
  Board b = emptyBoard();
  addPad(b, 110000, -500000, 8000);
  ExcellonOptions o;
  o.side = DrillSide::BottomHpgl;
  o.format = {DrillUnit::Mm32, true, false};
  // right - x + left = 300000 - 110000 + 100000
  EXPECT_TRUE(lines(excellonText(b, o, true, ObjectSpan{100000, 300000}).text).contains("X2900Y5000"));
}

TEST(ExcellonWriter, OriginMovesOutputNotObjects) {
  Board b = emptyBoard();
  b.header.originX = 50000;
  b.header.originY = -600000;
  addPad(b, 100000.4f, -500000, 8000);
  const LayoutObject before = b.objects[0];
  ExcellonOptions o;
  o.format = {DrillUnit::Mm32, true, false};
  EXPECT_TRUE(lines(excellonText(b, o, true).text).contains("X500Y1000"));
  EXPECT_EQ(b.objects[0].x, before.x);
  EXPECT_EQ(b.objects[0].y, before.y);
}

TEST(ExcellonWriter, OutOfRangeHoleIsAnErrorNotACutNumber) {
  Board b = emptyBoard();
  addPad(b, 12000000, -500000, 8000);  // 1200 mm
  ExcellonOptions o;
  o.format = {DrillUnit::Mm32, false, false};
  ExcellonOutput out = excellonText(b, o, true);
  EXPECT_FALSE(out.ok());
  EXPECT_TRUE(out.text.isEmpty());
}

TEST(ExcellonWriter, WriteFailsIntoMissingFolder) {
  Board b = emptyBoard();
  QString error;
  EXPECT_FALSE(writeDrillFile(QStringLiteral("/nonexistent-folder-x/board.xln"), b, {}, true, {}, &error));
  EXPECT_FALSE(error.isEmpty());
}

// gerbv must read every number format back to the same holes and diameters.
struct FormatCase {
  const char* name;
  DrillNumberFormat format;
  double toleranceMm;
};

class ExcellonReadByGerbv : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ExcellonReadByGerbv, HolesAndDiametersMatch) {
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  Board b = emptyBoard();
  b.header.originX = 200000;
  b.header.originY = -800000;
  struct Hole { float x, y, d; };
  const std::vector<Hole> holes = {{100000, -900000, 8000},  {123456, -654321, 8000}, {1500000, -50000, 10000},
                                   {10000, -990000, 6000},   {200000, -800000, 13000}, {777777, -333333, 32000}};
  for (const Hole& h : holes) addPad(b, h.x, h.y, h.d);
  ExcellonOptions o;
  o.format = GetParam().format;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("board.xln"));
  QString error;
  ASSERT_TRUE(writeDrillFile(path, b, o, true, {}, &error)) << error.toStdString();
  test::GerbvResult r = test::gerbvRead(path);
  ASSERT_TRUE(r.ran) << r.log.toStdString();
  ASSERT_EQ(r.flashes.size(), holes.size()) << r.exported.toStdString();
  for (const Hole& h : holes) {
    const double xMm = (h.x - 200000) / 10000.0, yMm = (h.y + 800000) / 10000.0;
    bool found = false;
    for (const test::GerbvFlash& f : r.flashes)
      if (std::abs(f.xMm - xMm) < GetParam().toleranceMm && std::abs(f.yMm - yMm) < GetParam().toleranceMm &&
          std::abs(f.diameterMm - h.d / 10000.0) < 0.01)
        found = true;
    EXPECT_TRUE(found) << "hole at " << xMm << ", " << yMm << " d " << h.d / 10000.0 << "\n"
                       << r.exported.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ExcellonReadByGerbv,
    ::testing::Values(FormatCase{"Inch", {DrillUnit::Inch24, false, false}, 0.03},
                      FormatCase{"InchNoZeros", {DrillUnit::Inch24, true, false}, 0.03},
                      FormatCase{"InchPoint", {DrillUnit::Inch24, false, true}, 0.03},
                      FormatCase{"Mm32", {DrillUnit::Mm32, false, false}, 0.006},
                      FormatCase{"Mm32NoZeros", {DrillUnit::Mm32, true, false}, 0.006},
                      FormatCase{"Mm32Point", {DrillUnit::Mm32, false, true}, 0.006},
                      FormatCase{"Mm33", {DrillUnit::Mm33, false, false}, 0.006},
                      FormatCase{"Mm33NoZeros", {DrillUnit::Mm33, true, false}, 0.006},
                      FormatCase{"Mm33NoZerosPoint", {DrillUnit::Mm33, true, true}, 0.006}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tracora
