// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cstdio>
#include <string>

#include "GerberLint.h"
#include "cam/GerberFile.h"

namespace tracora {
namespace {

// A 1600000 by 1000000 board whose origin is its bottom-left corner at (0, -1000000).
OutputFrame plainFrame(bool mirror = false, bool useOrigin = false) {
  BoardHeader h = BoardHeader::forSize(1600000, 1000000);
  h.originX = 0;
  h.originY = -1000000;
  return OutputFrame::forBoard(h, useOrigin, mirror);
}

// Every line ends in CR LF, so splitting leaves one empty piece at the end, which must be removed.
QStringList lines(const GerberOutput& out) {
  EXPECT_TRUE(out.ok()) << out.error(Language::English).toStdString();
  QStringList l = QString::fromLatin1(out.bytes).split(QStringLiteral("\r\n"));
  EXPECT_EQ(l.takeLast(), QString());  // the last line ends with CR LF too
  return l;
}

// FSLAX34Y34 gives three integer and four decimal digits, so one coordinate step is 0.0001 mm.
// Even with nothing drawn, one aperture (D10 at 2.540 mm) is defined.
TEST(GerberFile, EmptyFileStillDefinesOneAperture) {
  GerberFile f("SOLDERMASK_TOP", plainFrame());
  EXPECT_EQ(lines(f.finish()), QStringList({"%FSLAX34Y34*%", "%MOMM*%", "%LNSOLDERMASK_TOP*%", "G71*", "G01*",
                                            "%ADD10C,2.540*%", "%LPD*%", "M02*"}));
}

// Setting 8000 twice reuses D10 and selects it only once with G54; 4000 creates D11.
TEST(GerberFile, AperturesAreSharedAndSelectedOnlyOnChange) {
  GerberFile f("COPPER_TOP", plainFrame());
  f.setPenwidth(8000);
  f.moveTo({0, 0});
  f.lineTo({10000, 0});
  f.setPenwidth(8000);
  f.moveTo({0, 20000});
  f.lineTo({10000, 20000});
  f.setPenwidth(4000);
  f.lineTo({0, 0});
  const QStringList l = lines(f.finish());
  EXPECT_EQ(l.count("G54D10*"), 1);
  EXPECT_EQ(l.count("G54D11*"), 1);
  EXPECT_TRUE(l.contains("%ADD10C,0.800*%"));
  EXPECT_TRUE(l.contains("%ADD11C,0.400*%"));
  EXPECT_TRUE(l.contains("X10000Y20000D01*"));
}

// Equal outer sizes with a different first argument need separate apertures. The second argument
// 8000 comes out as a 1.600 mm circle, and the third call reuses D10.
TEST(GerberFile, RoundPadsWithDifferentHolesGetTwoNumbers) {
  GerberFile f("COPPER_TOP", plainFrame());
  f.flashRoundPad(3000, 8000);
  f.flashRoundPad(4000, 8000);
  f.flashRoundPad(3000, 8000);
  const QStringList l = lines(f.finish());
  EXPECT_TRUE(l.contains("%ADD10C,1.600*%"));
  EXPECT_TRUE(l.contains("%ADD11C,1.600*%"));
  EXPECT_FALSE(l.contains("%ADD12C,1.600*%"));
}

// The zero pen width, the negative rect width and the negative round size make three clamped
// apertures, each raised to 0.001 mm. The rect's valid 8000 height is kept.
TEST(GerberFile, ZeroAndNegativeAperturesAreRaisedToTheSmallestSize) {
  GerberFile f("COPPER_TOP", plainFrame());
  f.setPenwidth(0);
  f.flashRect(-500, 8000);
  f.flashRoundPad(0, -200);
  GerberOutput out = f.finish();
  EXPECT_EQ(out.clampedApertures, 3);
  const QStringList l = lines(out);
  EXPECT_TRUE(l.contains("%ADD10C,0.001*%"));
  EXPECT_TRUE(l.contains("%ADD11R,0.001X0.800*%"));
  EXPECT_TRUE(l.contains("%ADD12C,0.001*%"));
  EXPECT_TRUE(test::lintGerber(out.bytes).isEmpty());
}

// Units divided by 10000 to three decimals, with ties to even: 25 is 0.0025 and gives 0.002, while
// 35 is 0.0035 and gives 0.004.
TEST(GerberFile, MillimetreTextRoundsHalvesToEven) {
  EXPECT_EQ(gerberMillimetres(22000), "2.200");
  EXPECT_EQ(gerberMillimetres(25), "0.002");
  EXPECT_EQ(gerberMillimetres(35), "0.004");
  EXPECT_EQ(gerberMillimetres(123456789), "12345.679");
}

// A German locale for the C library and for Qt while it lives; the previous
// ones come back afterwards, also when the test stops early.
class CommaDecimalLocale {
 public:
  // The C locale name is copied into a std::string because a later setlocale call may overwrite
  // the returned text. previousQt_ is built before the body runs, so it holds the default locale
  // from before German is set.
  CommaDecimalLocale() : previousC_(std::setlocale(LC_ALL, nullptr)) {
    set_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  ~CommaDecimalLocale() {
    std::setlocale(LC_ALL, previousC_.c_str());
    QLocale::setDefault(previousQt_);
  }
  bool set() const { return set_; }

 private:
  std::string previousC_;
  QLocale previousQt_;
  bool set_ = false;
};

TEST(GerberFile, MillimetreTextIgnoresADecimalCommaLocale) {
  CommaDecimalLocale german;
  // These checks prove the comma locale is really active, so a pass shows the writer does not
  // depend on it.
  ASSERT_TRUE(german.set()) << "the locale de_DE.UTF-8 is missing: run scripts/setup.sh";
  char printed[8];
  std::snprintf(printed, sizeof printed, "%.1f", 0.5);
  ASSERT_STREQ(printed, "0,5") << "the C library does not use the locale";
  ASSERT_EQ(QLocale().toString(0.5), "0,5") << "Qt does not use the locale";

  EXPECT_EQ(gerberMillimetres(15000), "1.500");
  GerberFile f("COPPER_TOP", plainFrame());
  f.setPenwidth(2500);
  f.flashRect(8000, 15000);
  const QStringList l = lines(f.finish());
  EXPECT_TRUE(l.contains("%ADD10C,0.250*%")) << l.join('\n').toStdString();
  EXPECT_TRUE(l.contains("%ADD11R,0.800X1.500*%")) << l.join('\n').toStdString();
}

// With mirroring, x 0 becomes the width 1600000. With the origin setting as well, x 10000 becomes
// -10000.
TEST(GerberFile, MirrorReplacesXByWidthMinusX) {
  GerberFile f("COPPER_TOP", plainFrame(true, false));
  f.moveTo({0, 0});
  EXPECT_TRUE(lines(f.finish()).contains("X1600000Y0D02*"));
  GerberFile g("COPPER_TOP", plainFrame(true, true));
  g.moveTo({10000, 0});
  EXPECT_TRUE(lines(g.finish()).contains("X-10000Y0D02*"));
}

TEST(GerberFile, FullCircleArcEndsAtItsStart) {
  GerberFile f("COPPER_TOP", plainFrame());
  f.setPenwidth(2000);
  f.writeArc({100000, 100000}, {110000, 100000}, {110000, 100000}, false);
  const QStringList l = lines(f.finish());
  const int i = l.indexOf("X110000Y100000D02*");
  ASSERT_GT(i, 0);
  EXPECT_EQ(l[i - 1], "G75*");
  EXPECT_EQ(l[i + 1], "G03X110000Y100000I-10000J0D01*");
  EXPECT_EQ(l[i + 2], "G01*");
}

TEST(GerberFile, FilledPartialArcIsAClosedRegion) {
  // The arc alone does not end where it starts; the chord closes it.
  GerberFile f("COPPER_TOP", plainFrame());
  f.setPenwidth(2000);
  // The last argument asks for a filled arc, which is written as a region.
  f.writeArc({100000, 100000}, {110000, 100000}, {100000, 110000}, true);
  GerberOutput out = f.finish();
  EXPECT_TRUE(test::lintGerber(out.bytes).isEmpty()) << test::lintGerber(out.bytes).join('\n').toStdString();
  const QStringList l = lines(out);
  const int g37 = l.indexOf("G37*");
  ASSERT_GT(g37, 0);
  EXPECT_EQ(l[g37 - 1], "X110000Y100000D01*");
}

// Mirroring reverses the sense of turning, so the arc is written from the mirrored end (0, 10000)
// to the mirrored start (-10000, 0) and stays G03. J is -10000, from that end to the centre.
TEST(GerberFile, MirroredArcRunsFromMirroredEndToMirroredStart) {
  GerberFile f("COPPER_TOP", plainFrame(true, true));
  f.setPenwidth(2000);
  f.writeArc({0, 0}, {10000, 0}, {0, 10000}, false);
  const QStringList l = lines(f.finish());
  EXPECT_TRUE(l.contains("X0Y10000D02*"));
  EXPECT_TRUE(l.contains("G03X-10000Y0I0J-10000D01*"));
}

// The header already sets dark, so the first setDarkPolarity adds nothing. The final one gives the
// second LPD.
TEST(GerberFile, PolarityChangesOnlyWhenItDiffers) {
  GerberFile f("COPPER_TOP", plainFrame());
  f.setDarkPolarity();
  f.setClearPolarity();
  f.setClearPolarity();
  f.setDarkPolarity();
  const QStringList l = lines(f.finish());
  EXPECT_EQ(l.count("%LPD*%"), 2);
  EXPECT_EQ(l.count("%LPC*%"), 1);
}

TEST(GerberFile, RegionIsClosedOnlyWhenNeeded) {
  GerberFile f("COPPER_TOP", plainFrame());
  const OutputPoint open[] = {{0, 0}, {1000, 0}, {1000, 1000}};
  const OutputPoint closed[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}};
  f.polygonRegion(open);
  f.polygonRegion(closed);
  GerberOutput out = f.finish();
  EXPECT_TRUE(test::lintGerber(out.bytes).isEmpty());
  // The open outline gets a closing segment back to (0, 0), but the already closed one gets no
  // second one, so each region has exactly one such line.
  EXPECT_EQ(lines(out).count("X0Y0D01*"), 2);
}

// 12345678 units are 1234.5678 mm, four integer digits, so the declared format grows to 4.4.
TEST(GerberFile, WideCoordinatesWidenTheDeclaredFormat) {
  GerberFile f("COPPER_TOP", plainFrame());
  f.setPenwidth(100);
  f.moveTo({12345678, -5});
  GerberOutput out = f.finish();
  EXPECT_EQ(lines(out)[0], "%FSLAX44Y44*%");
  EXPECT_TRUE(test::lintGerber(out.bytes).isEmpty());
}

TEST(GerberLint, CatchesOpenContoursAndUndefinedApertures) {
  // The sample has a zero-size aperture, selects the undefined D11, has a contour that does not
  // return to its start and has an eight-digit coordinate under 3.4. Four problems are expected.
  const QByteArray bad =
      "%FSLAX34Y34*%\r\n%MOMM*%\r\n%ADD10C,0.000*%\r\n%LPD*%\r\nG54D11*\r\nG36*\r\nX0Y0D02*\r\nX10Y0D01*\r\nG37*\r\n"
      "X12345678Y0D02*\r\nM02*\r\n";
  const QStringList p = test::lintGerber(bad);
  EXPECT_EQ(p.size(), 4) << p.join('\n').toStdString();
}

}  // namespace
}  // namespace tracora
