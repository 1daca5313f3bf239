// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

#include "BoardFixture.h"
#include "cam/GerberLayers.h"

namespace tracora {
namespace {

const QDateTime kFixedTime(QDate(2026, 3, 1), QTime(12, 30, 5), Qt::UTC);

GerberOptions x2Options(int copperLayers = 2) {
  GerberOptions o;
  o.x2 = gerberX2Info(QStringLiteral("demo, board"), copperLayers, kFixedTime);
  return o;
}

QString fileText(const Board& b, GerberKind kind, const GerberOptions& o) {
  return QString::fromLatin1(gerberLayerFile(b, kind, o, true).bytes);
}

// Which D code was defined under which .AperFunction.
QMap<int, QString> apertureFunctions(const QString& file) {
  QMap<int, QString> functions;
  QString current;
  static const QRegularExpression line(QStringLiteral("^%(TA\\.AperFunction,([^*]*)|TD[^*]*|ADD(\\d+))"),
                                       QRegularExpression::MultilineOption);
  for (auto it = line.globalMatch(file); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(1).startsWith("TA"))
      current = m.captured(2);
    else if (m.captured(1).startsWith("TD"))
      current.clear();
    else
      functions.insert(m.captured(3).toInt(), current);
  }
  return functions;
}

// The D code in effect at `at`: the one selected last before it.
int apertureBefore(const QString& file, qsizetype at) {
  const qsizetype select = at < 0 ? -1 : file.lastIndexOf(QStringLiteral("G54D"), at);
  return select < 0 ? -1 : file.mid(select + 4, file.indexOf('*', select) - select - 4).toInt();
}
// The aperture of the flash at the point, of the stroke from the point.
int flashedAt(const QString& file, const QString& point) {
  const qsizetype at = file.indexOf(point + "D02*");
  return apertureBefore(file, at < 0 ? -1 : file.indexOf(QStringLiteral("D03*"), at));
}
// The last stroke: the clearance pass writes the same line before.
int strokedFrom(const QString& file, const QString& point) {
  return apertureBefore(file, file.lastIndexOf(point + "D02*"));
}

TEST(GerberX2, EveryFileOpensWithItsAttributes) {
  Board b = test::emptyBoard();
  test::addTrack(b, {{100000, -100000}, {200000, -100000}}, 3000, Layer::C1);
  const struct {
    GerberKind kind;
    int copperLayers;
    const char* function;
    const char* polarity;
  } cases[] = {
      {GerberKind::CopperTop, 2, "Copper,L1,Top", "Positive"},
      {GerberKind::CopperBottom, 2, "Copper,L2,Bot", "Positive"},
      {GerberKind::CopperBottom, 4, "Copper,L4,Bot", "Positive"},
      {GerberKind::CopperInner1, 4, "Copper,L2,Inr", "Positive"},
      {GerberKind::CopperInner2, 4, "Copper,L3,Inr", "Positive"},
      {GerberKind::SilkTop, 2, "Legend,Top", "Positive"},
      {GerberKind::SilkBottom, 2, "Legend,Bot", "Positive"},
      {GerberKind::SolderMaskTop, 2, "Soldermask,Top", "Negative"},
      {GerberKind::SolderMaskBottom, 2, "Soldermask,Bot", "Negative"},
      {GerberKind::SmdMaskTop, 2, "Paste,Top", "Positive"},
      {GerberKind::SmdMaskBottom, 2, "Paste,Bot", "Positive"},
      {GerberKind::Outline, 2, "Profile,NP", "Positive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const QStringList lines = fileText(b, c.kind, x2Options(c.copperLayers)).split("\r\n");
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], "%TF.GenerationSoftware,Tracora,Tracora," TRACORA_VERSION_TEXT "*%");
    EXPECT_EQ(lines[1], "%TF.CreationDate,2026-03-01T12:30:05+00:00*%");
    // The comma of the name would end the field.
    EXPECT_TRUE(QRegularExpression("^%TF\\.ProjectId,demo_ board,[0-9a-f-]{36},1\\*%$").match(lines[2]).hasMatch())
        << lines[2].toStdString();
    EXPECT_EQ(lines[3], "%TF.SameCoordinates," + lines[2].section(',', 2, 2) + "*%");
    EXPECT_EQ(lines[4], QStringLiteral("%TF.FileFunction,%1*%").arg(c.function));
    EXPECT_EQ(lines[5], QStringLiteral("%TF.FilePolarity,%1*%").arg(c.polarity));
    EXPECT_EQ(lines[6], "%FSLAX34Y34*%");
  }
  // Inverted, the mask is drawn where the mask is.
  GerberOptions inverted = x2Options();
  inverted.invertedSolderMask = true;
  EXPECT_TRUE(fileText(b, GerberKind::SolderMaskTop, inverted).contains("%TF.FilePolarity,Positive*%"));
  // Without X2 the file is plain RS-274X.
  EXPECT_TRUE(fileText(b, GerberKind::CopperTop, GerberOptions{}).startsWith("%FSLAX34Y34*%"));
}

TEST(GerberX2, CreationDateFollowsTheFixedEpoch) {
  qputenv(kSourceDateEpochVariable, "1700000000");
  const GerberX2Info x2 = gerberX2Info(QStringLiteral("p"), 2);
  qunsetenv(kSourceDateEpochVariable);
  EXPECT_EQ(x2.creationDate, "2023-11-14T22:13:20+00:00");
}

// Pads, via pads, SMD pads and conductors each flash or draw with an
// aperture of their own function, also where the sizes agree; regions say
// theirs around G36 ... G37; the plane's clearances say nothing.
TEST(GerberX2, AperturesTellWhatTheyDraw) {
  Board b = test::emptyBoard();
  b.header.groundPlane[Layer::C1 - 1] = 1;
  test::addPad(b, 100000, -100000, 8000, 16000);
  test::addPad(b, 300000, -100000, 8000, 16000).via = 1;
  b.objects.append(LayoutObject::makeSmd({500000, -100000}, 16000, Layer::C1, 16000));
  test::addTrack(b, {{100000, -300000}, {300000, -300000}}, 16000).clearance = 4000;
  LayoutObject& turned = b.objects.append(LayoutObject::makeSmd({700000, -100000}, 16000, Layer::C1, 8000));
  for (PointF& p : turned.points) {  // turned by 30 degrees about its centre
    const double dx = p.x - 700000.0, dy = p.y + 100000.0;
    p = {float(700000 + dx * 0.8660254 - dy * 0.5), float(-100000 + dx * 0.5 + dy * 0.8660254)};
  }
  const QString file = fileText(b, GerberKind::CopperTop, x2Options());
  const QMap<int, QString> functions = apertureFunctions(file);
  EXPECT_EQ(functions.value(flashedAt(file, "X100000Y900000")), "ComponentPad");
  EXPECT_EQ(functions.value(flashedAt(file, "X300000Y900000")), "ViaPad");
  EXPECT_EQ(functions.value(flashedAt(file, "X500000Y900000")), "SMDPad,CuDef");
  EXPECT_EQ(functions.value(strokedFrom(file, "X100000Y700000")), "Conductor");
  // The track's clearance in the plane (1.6 mm + 2 x 0.4 mm) is drawn clear, with no function.
  const QRegularExpressionMatch clearance = QRegularExpression("%ADD(\\d+)C,2\\.400\\*%").match(file);
  ASSERT_TRUE(clearance.hasMatch());
  EXPECT_EQ(functions.value(clearance.captured(1).toInt(), "?"), "");
  static const QRegularExpression smdRegion(
      QStringLiteral("%TA\\.AperFunction,SMDPad,CuDef\\*%\\r\\nG36\\*\\r\\n[^%]*G37\\*\\r\\n%TD\\.AperFunction\\*%"));
  EXPECT_TRUE(smdRegion.match(file).hasMatch()) << file.toStdString();
  EXPECT_TRUE(file.contains("%TA.AperFunction,Conductor*%\r\nG36*")) << "the plane";
  // Every attribute opened in the aperture table is closed at its end.
  EXPECT_TRUE(file.contains(QRegularExpression("%ADD\\d+[^\\r]*\\r\\n%TD\\*%\\r\\n%LPD\\*%")));
}

TEST(GerberX2, OutlineIsTheProfile) {
  Board b = test::emptyBoard();
  test::addTrack(b, {{0, 0}, {1600000, 0}}, 2000, Layer::O);
  GerberOptions o = x2Options();
  o.includeFrame = true;
  const QMap<int, QString> functions = apertureFunctions(fileText(b, GerberKind::Outline, o));
  ASSERT_FALSE(functions.isEmpty());
  for (const QString& f : functions) EXPECT_EQ(f, "Profile");
}

}  // namespace
}  // namespace tracora
