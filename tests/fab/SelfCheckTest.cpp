// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "BoardFixture.h"
#include <QFile>
#include <QTemporaryDir>

#include "fab/FabricationCheck.h"
#include "fab/FabricationPackage.h"
#include "fab/FabricationRun.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

FabFile& fileNamed(FabricationPackage& p, const QString& suffix) {
  for (FabFile& f : p.files)
    if (f.name.endsWith(suffix)) return f;
  static FabFile none;
  ADD_FAILURE() << "no file " << suffix.toStdString();
  return none;
}

// A generated board with planes, inner layers, texts and components reads
// back as itself, every Gerber and drill file of it.
TEST(FabricationCheck, GeneratedBoardAgreesWithItsFiles) {
  Board b;
  gen::generateBoard(b, 600, 5, true);
  b.header.groundPlane[Layer::C1 - 1] = 1;
  b.header.groundPlane[Layer::I1 - 1] = 1;
  FabricationRequest r;
  r.boardName = QStringLiteral("generated");
  const FabricationPackage p = buildFabricationPackage(b, r);
  ASSERT_TRUE(p.ok());
  int done = 0, total = 0;
  const CheckReport report = checkFabricationPackage(b, p, [&](int d, int t) {
    done = d;
    total = t;
    return true;
  });
  EXPECT_TRUE(report.ok()) << report.problems().join('\n').toStdString();
  EXPECT_EQ(report.agreeing(), total);
  EXPECT_EQ(done, total);
  EXPECT_GE(total, 12) << "eleven layers and the plated drill file";
}

// The same with planes on nets: the bottom and I1 planes on "GND", the top
// plane on "VCC"; each joins the pads of its net on every side through
// their barrels and clears the other nets' barrels. A check that expected the
// plane by the thermal marks alone, or only from the layer's own pads,
// would fail here.
TEST(FabricationCheck, GeneratedBoardWithPlanesOnNetsAgreesWithItsFiles) {
  Board b;
  gen::generateBoard(b, 600, 5, true);
  b.header.groundPlane[Layer::C1 - 1] = 1;
  b.header.groundPlane[Layer::C2 - 1] = 1;
  b.header.groundPlane[Layer::I1 - 1] = 1;
  b.header.planeNet[Layer::C1 - 1] = "VCC";
  b.header.planeNet[Layer::C2 - 1] = "GND";
  b.header.planeNet[Layer::I1 - 1] = "GND";
  int n = 0, barrels = 0;
  for (LayoutObject& o : b.objects) {
    if (!o.isPadLike()) continue;
    o.net = n % 3 == 0 ? "GND" : n % 3 == 1 ? "VCC" : "N" + std::to_string(n);
    o.thermal = 0;
    if (o.clearance == 0) o.clearance = 3000;
    ++n;
    if (o.type == Kind::Pad && !o.via && isCopperLayer(o.layer) && !o.isBareHole() && o.size2 > 0) ++barrels;
  }
  ASSERT_GE(barrels, 10) << "too few through-hole pads to cross the planes of the other layers";
  FabricationRequest r;
  r.boardName = QStringLiteral("nets");
  const FabricationPackage p = buildFabricationPackage(b, r);
  ASSERT_TRUE(p.ok());
  const CheckReport report = checkFabricationPackage(b, p, [](int, int) { return true; });
  EXPECT_TRUE(report.ok()) << report.problems().join('\n').toStdString();
}

// A bottom plane on GND takes in the copper of GND (a track and a free via
// from a GND pad) and keeps clear of a SIG track and of a track that joins
// both nets: the expectation, built apart from the writer, agrees.
TEST(FabricationCheck, CopperOfThePlanesNetAgreesWithItsFiles) {
  constexpr float mm = 10000;
  Board b("Plane", BoardHeader::forSize(300000, 200000, true));
  b.header.groundPlane[Layer::C2 - 1] = 1;
  b.header.planeNet[Layer::C2 - 1] = "GND";
  auto pad = [&](float x, float y, const char* net) {
    LayoutObject p = LayoutObject::makePad({x * mm, -y * mm}, Layer::C2, 1, 4000, 9000);
    p.clearance = 4000;
    p.net = net;
    b.objects.append(p);
  };
  auto track = [&](float x0, float y0, float x1, float y1) {
    LayoutObject t = LayoutObject::makeTrack(4000, Layer::C2);
    t.points = {{x0 * mm, -y0 * mm}, {x1 * mm, -y1 * mm}};
    t.clearance = 4000;
    b.objects.append(t);
  };
  pad(5, 5, "GND");
  track(5, 5, 5, 12);  // GND
  LayoutObject via = LayoutObject::makePad({5 * mm, -12 * mm}, Layer::C1, 1, 2000, 5000);
  via.via = 1;
  via.clearance = 4000;
  b.objects.append(via);
  pad(15, 15, "SIG");
  track(15, 15, 15, 8);  // SIG
  pad(22, 5, "GND");
  pad(22, 15, "SIG");
  track(22, 5, 22, 15);  // both
  FabricationRequest r;
  r.boardName = QStringLiteral("plane-net");
  const FabricationPackage p = buildFabricationPackage(b, r);
  ASSERT_TRUE(p.ok());
  const CheckReport report = checkFabricationPackage(b, p, [](int, int) { return true; });
  EXPECT_TRUE(report.ok()) << report.problems().join('\n').toStdString();
}

// Component n from its pads (given), an ID and a value text on the side's
// silkscreen, with pick-and-place data.
void addComponent(Board& b, std::uint16_t n, const char* id, const char* package, double rotation, bool top) {
  for (int form : {1, 2}) {
    LayoutObject t = LayoutObject::makeText({0, 0}, form == 1 ? id : "100n", false, false, top ? Layer::S1 : Layer::S2,
                                            1, 1, 10000, 0);
    t.form = std::uint8_t(form);
    t.component = n;
    if (form == 1) {
      ComponentData& d = t.componentData();
      d.package = package;
      d.usePickPlace = 1;
      d.pnpRotation = rotation;
    }
    b.objects.append(std::move(t));
  }
}

// 50 x 40 mm: two closed outlines (two plane islands on the top copper), a
// 0402 capacitor on top, a 0603 resistor below, a 0.3 mm via, two 1.8 mm
// pads joined by a track.
Board smallBoard() {
  Board b = test::emptyBoard(500000, 400000);
  for (float left : {10000.0f, 260000.0f})
    test::addTrack(b,
                   {{left, -10000}, {left + 230000, -10000}, {left + 230000, -390000}, {left, -390000}, {left, -10000}},
                   2000, Layer::O);
  for (float x : {50000.0f, 60000.0f}) b.objects.append(LayoutObject::makeSmd({x, -50000}, 6000, Layer::C1, 5000)).component = 1;
  addComponent(b, 1, "C1", "C0402", 0, true);
  for (float x : {300000.0f, 316000.0f}) b.objects.append(LayoutObject::makeSmd({x, -300000}, 9000, Layer::C2, 9500)).component = 2;
  addComponent(b, 2, "R2", "R0603", 90, false);
  test::addPad(b, 100000, -100000, 3000, 6000).via = 1;
  test::addPad(b, 150000, -200000, 10000, 18000);
  test::addPad(b, 350000, -200000, 10000, 18000);
  test::addTrack(b, {{150000, -200000}, {350000, -200000}}, 6000);
  b.header.groundPlane[Layer::C1 - 1] = 1;
  for (LayoutObject& o : b.objects)
    if (o.layer == Layer::C1) o.clearance = 4000;
  return b;
}

void removeFirst(QByteArray& bytes, const QByteArray& what) {
  const qsizetype at = bytes.indexOf(what);
  ASSERT_GE(at, 0) << what.toStdString();
  bytes.remove(at, what.size());
}

// Where the last flash at the place ("X150000Y200000") starts, -1 without:
// the copper's own flash, after the plane's clearances.
qsizetype lastFlashAt(const QByteArray& bytes, const QByteArray& place) {
  qsizetype found = -1;
  for (qsizetype at = bytes.indexOf(place + "D02*"); at >= 0; at = bytes.indexOf(place + "D02*", at + 1)) {
    const qsizetype next = bytes.indexOf('X', at + 1);
    if (bytes.mid(at, (next < 0 ? bytes.size() : next) - at).contains("D03*")) found = at;
  }
  return found;
}

void removeLastFlash(QByteArray& bytes, const QByteArray& place) {
  const qsizetype at = lastFlashAt(bytes, place);
  ASSERT_GE(at, 0) << place.toStdString();
  bytes.remove(bytes.indexOf("D03*\r\n", at), 6);
}

void moveLastFlash(QByteArray& bytes, const QByteArray& place, const QByteArray& to) {
  const qsizetype at = lastFlashAt(bytes, place);
  ASSERT_GE(at, 0) << place.toStdString();
  bytes.replace(at, place.size(), to);
}

void replaceFirst(QByteArray& bytes, const QByteArray& what, const QByteArray& by) {
  const qsizetype at = bytes.indexOf(what);
  ASSERT_GE(at, 0) << what.toStdString();
  bytes.replace(at, what.size(), by);
}

// Every X of the body as W - X: the layer mirrored.
QByteArray mirrored(const QByteArray& file, qint64 width) {
  static const QRegularExpression x(QStringLiteral("^X(-?\\d+)"), QRegularExpression::MultilineOption);
  const QString text = QString::fromLatin1(file);
  QString out;
  qsizetype last = 0;
  for (auto it = x.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += text.mid(last, m.capturedStart(1) - last) + QString::number(width - m.captured(1).toLongLong());
    last = m.capturedEnd(1);
  }
  return (out + text.mid(last)).toLatin1();
}

// Each case breaks one written file; the check fails that file and names
// what is wrong and where.
TEST(FabricationCheck, EveryBrokenFileFailsAndIsNamed) {
  const Board b = smallBoard();
  FabricationRequest r;
  r.boardName = QStringLiteral("small");
  const FabricationPackage good = buildFabricationPackage(b, r);
  ASSERT_TRUE(good.ok());
  const CheckReport goodReport = checkFabricationPackage(b, good);
  ASSERT_TRUE(goodReport.ok()) << goodReport.problems().join('\n').toStdString();

  const struct {
    const char* name;
    const char* file;
    std::function<void(QByteArray&)> breakIt;
    const char* named;  // a pattern of the problem line
  } cases[] = {
      {"0402 land removed", "small-F_Cu.gbr",
       [](QByteArray& f) { removeLastFlash(f, "X50000Y350000"); },
       "small-F_Cu.gbr: missing flash R 0.600 x 0.500 mm at \\(5.000, 35.000\\)"},
      {"0.3 mm via hole removed", "small-PTH.drl", [](QByteArray& f) { removeFirst(f, "X010.000Y030.000\r\n"); },
       "small-PTH.drl: missing hole 0.300 mm at \\(10.000, 30.000\\)"},
      {"pad moved by 0.05 mm", "small-F_Cu.gbr",
       [](QByteArray& f) { moveLastFlash(f, "X150000Y200000", "X150500Y200000"); },
       "small-F_Cu.gbr: extra flash C 1.800 mm at \\(15.050, 20.000\\)"},
      {"aperture 0.05 mm too small", "small-F_Cu.gbr", [](QByteArray& f) { replaceFirst(f, "C,1.800*%", "C,1.750*%"); },
       "small-F_Cu.gbr: missing flash C 1.800 mm at \\(15.000, 20.000\\)"},
      {"plane island removed", "small-F_Cu.gbr",
       [](QByteArray& f) {
         const qsizetype start = f.indexOf("G36*");
         ASSERT_GE(start, 0);
         f.remove(start, f.indexOf("G37*\r\n", start) + 6 - start);
       },
       "small-F_Cu.gbr: missing plane island of 8[0-9]{2}\\.[0-9]+ mm² around \\((12|37)\\.500, 20\\.000\\)"},
      {"mirrored layer", "small-F_Cu.gbr", [](QByteArray& f) { f = mirrored(f, 500000); },
       "small-F_Cu.gbr: missing flash R 0.600 x 0.500 mm at \\(5.000, 35.000\\)"},
      {"bottom part turned the wrong way", "positions.csv",
       [](QByteArray& f) { replaceFirst(f, ",270.000,Bottom", ",90.000,Bottom"); },
       "positions.csv: R2 is turned by 270°, not 90.000"},
      {"rotation that is no number", "positions.csv",
       [](QByteArray& f) { replaceFirst(f, ",270.000,Bottom", ",nan,Bottom"); },
       "positions.csv: R2 is turned by 270°, not nan"},
      {"part missing from the part list", "bom.csv", [](QByteArray& f) { removeFirst(f, "100n,R2,R0603,1\r\n"); },
       "bom.csv: component R2 is missing"},
      {"wrong board size in the job file", "small-job.gbrjob",
       [](QByteArray& f) { replaceFirst(f, "\"X\": 48,", "\"X\": 50,"); },
       "small-job.gbrjob: the board is 48.000 x 38.000 mm, not 50 x 38"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FabricationPackage broken = good;
    FabFile& f = fileNamed(broken, QString::fromLatin1(c.file));
    const QByteArray before = f.bytes;
    c.breakIt(f.bytes);
    ASSERT_NE(f.bytes, before);
    const CheckReport report = checkFabricationPackage(b, broken);
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.agreeing(), goodReport.agreeing() - 1);
    const QString problems = report.problems().join('\n');
    EXPECT_TRUE(problems.contains(QRegularExpression(QString::fromUtf8(c.named)))) << problems.toStdString();
  }
}

// A package that fails its check never carries the name asked for: it is
// kept as NAME.failed.zip and an older NAME.zip stays as it was; a right one
// gets the name and leaves no temporary file.
TEST(FabricationCheck, OnlyARightPackageGetsItsName) {
  const Board b = smallBoard();
  FabricationRequest r;
  r.boardName = QStringLiteral("small");
  FabricationPackage p = buildFabricationPackage(b, r);
  QTemporaryDir dir;
  const QString zip = dir.filePath(QStringLiteral("out.zip"));
  EXPECT_EQ(failedPackagePath(zip), dir.filePath(QStringLiteral("out.failed.zip")));

  const FabricationResult good = writeCheckedPackage(b, p, zip);
  EXPECT_TRUE(good.ok()) << good.check.problems().join('\n').toStdString();
  EXPECT_EQ(good.keptAs, zip);
  EXPECT_TRUE(QFile::exists(zip));
  EXPECT_FALSE(QFile::exists(zip + ".part"));
  QFile older(zip);
  ASSERT_TRUE(older.open(QIODevice::ReadOnly));
  const QByteArray olderBytes = older.readAll();
  older.close();

  removeFirst(fileNamed(p, "small-PTH.drl").bytes, "X010.000Y030.000\r\n");
  const FabricationResult bad = writeCheckedPackage(b, p, zip);
  EXPECT_FALSE(bad.ok());
  EXPECT_TRUE(bad.written);
  EXPECT_EQ(bad.keptAs, failedPackagePath(zip));
  EXPECT_TRUE(QFile::exists(failedPackagePath(zip)));
  EXPECT_FALSE(QFile::exists(zip + ".part"));
  ASSERT_TRUE(older.open(QIODevice::ReadOnly));
  EXPECT_EQ(older.readAll(), olderBytes);
  EXPECT_TRUE(bad.check.problems().join('\n').contains("small-PTH.drl: missing hole 0.300 mm at (10.000, 30.000)"));
}

TEST(FabricationCheck, ResultLineInThreeLanguages) {
  EXPECT_EQ(checkedFilesLine(9, Language::English), "checked: 9 files agree with the board");
  EXPECT_EQ(checkedFilesLine(9, Language::German), "geprüft: 9 Dateien stimmen mit der Platine überein");
  EXPECT_EQ(checkedFilesLine(9, Language::French), "vérifié : 9 fichiers correspondent à la platine");
}

}  // namespace
}  // namespace tracora
