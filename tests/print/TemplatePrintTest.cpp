// SPDX-License-Identifier: GPL-3.0-or-later
// The scanned template printed under the artwork, checked in the PDF by
// poppler's pdftoppm: its pixels appear where the picture lies exactly when
// the option asks for it and the image's layers allow it.

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "io/ProjectFile.h"
#include "print/PdfPrint.h"

namespace tracora {
namespace {

constexpr int kDpi = 254;  // 0.1 mm per pixel

// The colour of the page at (x, y) mm from its top-left corner.
QColor pageColour(const QString& pdf, double xMm, double yMm, const QString& folder) {
  const QString stem = folder + QStringLiteral("/probe");
  const int x = int(xMm * kDpi / 25.4), y = int(yMm * kDpi / 25.4);
  const auto r = test::runTool(QStringLiteral("pdftoppm"),
                               {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), QStringLiteral("-x"), QString::number(x),
                                QStringLiteral("-y"), QString::number(y), QStringLiteral("-W"), QStringLiteral("1"),
                                QStringLiteral("-H"), QStringLiteral("1"), pdf, stem});
  EXPECT_EQ(r.exitCode, 0) << "pdftoppm (poppler-utils) is needed: " << r.err.constData();
  const QImage probe(stem + QStringLiteral(".png"));
  return probe.isNull() ? QColor() : probe.pixelColor(0, 0);
}

// A 10 x 10 mm blue picture (100 pixels at 254 dpi) whose top-left corner
// lies 5 mm right of and 5 mm below the board's.
QImage bluePicture() {
  QImage picture(100, 100, QImage::Format_RGB32);
  picture.fill(QColor(0, 0, 255));
  return picture;
}

Board templateBoard() {
  Board b = test::printBoard(400000, 300000);
  for (int side = 0; side < 2; ++side) {
    b.header.templateResolution[size_t(side)] = kDpi;
    b.header.templateOffsetX[size_t(side)] = 50;
    b.header.templateOffsetY[size_t(side)] = 50;
  }
  // Copper on both sides, away from the picture.
  test::track(b, {{300000, -250000}, {350000, -250000}}, 10000, Layer::C1);
  test::track(b, {{300000, -200000}, {350000, -200000}}, 10000, Layer::C2);
  return b;
}

bool isBlue(const QColor& c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }

TEST(TemplatePrint, PictureAppearsOnlyWhereTheOptionAndTheLayersAskForIt) {
  struct Case {
    const char* name;
    bool option;
    int slot;             // the slot holding the picture
    bool negative;
    int groundPlane;      // layer code, 0 for none
    PrintArrangement arrangement;
    bool expectBlue;
    QColor otherwise;     // the colour at the probe without the picture
  } cases[] = {
      {"off", false, 0, false, 0, PrintArrangement::Side1, false, Qt::white},
      {"top picture", true, 0, false, 0, PrintArrangement::Side1, true, {}},
      {"negative", true, 0, true, 0, PrintArrangement::Side1, true, {}},
      {"negative off", false, 0, true, 0, PrintArrangement::Side1, false, Qt::black},
      {"ground plane", true, 0, false, Layer::C1, PrintArrangement::Side1, true, {}},
      {"ground plane off", false, 0, false, Layer::C1, PrintArrangement::Side1, false, Qt::black},
      // Side 1 prints C1 last: its slot is empty, so the bottom picture shows.
      {"bottom picture", true, 1, false, 0, PrintArrangement::Side1, true, {}},
      // A plane on C1 takes C1's (empty) slot.
      {"plane of the other side", true, 1, false, Layer::C1, PrintArrangement::Side1, false, Qt::black},
      // The first image of two holds C1 only.
      {"first image of two", true, 1, false, 0, PrintArrangement::Below, false, Qt::white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b = templateBoard();
    if (c.groundPlane) b.header.groundPlane[size_t(c.groundPlane - 1)] = 1;
    PrintSettings s;
    s.layers = {true, false, true, false, false, false, false};
    s.infoLine = false;
    s.negative = c.negative;
    s.arrangement = c.arrangement;
    s.scannedCopy = c.option;
    s.templates[size_t(c.slot)] = bluePicture();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
    QString error;
    ASSERT_TRUE(printToPdf(b, s, pdf, QStringLiteral("test"), &error)) << error.toStdString();
    // The board's corner lies 10.1 mm in from the page corner; the probes
    // near the picture's corners and centre.
    for (const auto& [x, y] : {std::pair{6.0, 6.0}, std::pair{10.0, 10.0}, std::pair{14.0, 14.0}}) {
      const QColor at = pageColour(pdf, 10.1 + x, 10.1 + y, dir.path());
      if (c.expectBlue) {
        EXPECT_TRUE(isBlue(at)) << x << " " << at.name().toStdString();
      } else {
        EXPECT_EQ(at.name(), c.otherwise.name()) << x;
      }
    }
    // Beside the picture the page keeps what it would have without it.
    const QColor beside = pageColour(pdf, 10.1 + 20, 10.1 + 10, dir.path());
    EXPECT_FALSE(isBlue(beside)) << beside.name().toStdString();
  }
}

#ifdef TRACORA_EXECUTABLE
TEST(TemplatePrint, CommandLinePrintsTheBoardsTemplateWhenAsked) {
  QTemporaryDir dir;
  // The picture beside the project, named by the board's top slot.
  ASSERT_TRUE(bluePicture().save(dir.filePath(QStringLiteral("scan.png"))));
  Project project;
  project.boards.push_back(std::make_unique<Board>(templateBoard()));
  project.boards.back()->header.templateFile[0] = "scan.png";
  project.activeBoard = 0;
  const QString trc = dir.filePath(QStringLiteral("a.trc6"));
  QString error;
  ASSERT_TRUE(saveProjectFile(project, trc, false, Language::English, &error)) << error.toStdString();
  for (const bool option : {false, true}) {
    SCOPED_TRACE(option);
    const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
    QStringList args{trc, QStringLiteral("--print-pdf=") + pdf, QStringLiteral("--layers=C1")};
    if (option) args << QStringLiteral("--scanned-copy");
    const auto r = test::runTool(QStringLiteral(TRACORA_EXECUTABLE), args);
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QColor at = pageColour(pdf, 10.1 + 10, 10.1 + 10, dir.path());
    EXPECT_EQ(isBlue(at), option) << at.name().toStdString();
  }
}
#endif

}  // namespace
}  // namespace tracora
