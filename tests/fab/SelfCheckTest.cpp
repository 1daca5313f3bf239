// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "BoardFixture.h"
#include "fab/FabricationCheck.h"
#include "fab/FabricationPackage.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

const FabFile& fileNamed(const FabricationPackage& p, const QString& suffix) {
  for (const FabFile& f : p.files)
    if (f.name.endsWith(suffix)) return f;
  static const FabFile none;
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

// Pads, a via, a track and an unplated hole, placed so that a mirrored or
// shifted copy cannot cover itself.
Board smallBoard() {
  Board b = test::emptyBoard(500000, 300000);
  test::addPad(b, 100000, -100000, 8000, 24000);
  test::addPad(b, 150000, -100000, 8000, 24000);
  test::addPad(b, 400000, -250000, 4000, 12000).via = 1;
  test::addTrack(b, {{100000, -100000}, {100000, -200000}, {300000, -200000}}, 6000);
  test::addPad(b, 450000, -50000, 30000, 30000);
  return b;
}

QByteArray withEveryX(const QByteArray& file, const std::function<qint64(qint64)>& change) {
  static const QRegularExpression x(QStringLiteral("(^|G0\\d)X(-?\\d+)"), QRegularExpression::MultilineOption);
  const QString text = QString::fromLatin1(file);
  QString out;
  qsizetype last = 0;
  for (auto it = x.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += text.mid(last, m.capturedStart(2) - last) + QString::number(change(m.captured(2).toLongLong()));
    last = m.capturedEnd(2);
  }
  return (out + text.mid(last)).toLatin1();
}

// The check catches a wrong file and names it and the place.
TEST(FabricationCheck, CatchesABrokenLayerAndNamesIt) {
  const Board b = smallBoard();
  FabricationRequest r;
  r.boardName = QStringLiteral("small");
  const FabricationPackage p = buildFabricationPackage(b, r);
  const FabFile& copper = fileNamed(p, "small-F_Cu.gbr");
  auto check = [&](const QByteArray& bytes) {
    return checkGerberFile(b, GerberKind::CopperTop, p.gerberOptions, kFabricationUsesOrigin, copper.name, bytes,
                           kCheckPxPerMm);
  };
  ASSERT_TRUE(check(copper.bytes).agrees) << check(copper.bytes).problem.toStdString();

  // The second pad's flash left out: it is missing at (15, 20) mm.
  QByteArray noPad = copper.bytes;
  const qsizetype at = noPad.indexOf("X150000Y200000D02*");
  ASSERT_GE(at, 0);
  const qsizetype flash = noPad.indexOf("D03*\r\n", at);
  noPad.remove(flash, 6);

  const QByteArray shifted = withEveryX(copper.bytes, [](qint64 x) { return x + 1000; });  // 0.1 mm
  const QByteArray mirrored = withEveryX(copper.bytes, [](qint64 x) { return 500000 - x; });
  const struct {
    const char* name;
    QByteArray bytes;
  } broken[] = {{"pad removed", noPad}, {"shifted by 0.1 mm", shifted}, {"mirrored", mirrored}};
  for (const auto& c : broken) {
    SCOPED_TRACE(c.name);
    const FileCheck f = check(c.bytes);
    EXPECT_FALSE(f.agrees);
    EXPECT_TRUE(f.problem.startsWith("small-F_Cu.gbr: ")) << f.problem.toStdString();
    EXPECT_TRUE(f.problem.contains(QRegularExpression("\\(\\d+\\.\\d\\d, \\d+\\.\\d\\d\\) (missing|extra)")))
        << f.problem.toStdString();
  }
  EXPECT_TRUE(check(noPad).problem.contains(QRegularExpression("\\(1[45]\\.\\d\\d, 2[01]\\.\\d\\d\\) missing")))
      << check(noPad).problem.toStdString();

  // A drill file with a hole left out.
  const FabFile& drill = fileNamed(p, "small-PTH.drl");
  ExcellonOptions o = p.drillOptions;
  ASSERT_TRUE(checkDrillFile(b, o, kFabricationUsesOrigin, drill.name, drill.bytes, kCheckPxPerMm).agrees);
  QByteArray noHole = drill.bytes;
  ASSERT_TRUE(noHole.contains("X015.000Y020.000\r\n"));
  noHole.replace("X015.000Y020.000\r\n", "");
  const FileCheck f = checkDrillFile(b, o, kFabricationUsesOrigin, drill.name, noHole, kCheckPxPerMm);
  EXPECT_FALSE(f.agrees);
  EXPECT_TRUE(f.problem.startsWith("small-PTH.drl: ")) << f.problem.toStdString();
}

TEST(FabricationCheck, ResultLineInThreeLanguages) {
  EXPECT_EQ(checkedFilesLine(9, Language::English), "checked: 9 files agree with the board");
  EXPECT_EQ(checkedFilesLine(9, Language::German), "geprüft: 9 Dateien stimmen mit der Platine überein");
  EXPECT_EQ(checkedFilesLine(9, Language::French), "vérifié : 9 fichiers correspondent à la platine");
}

}  // namespace
}  // namespace tracora
