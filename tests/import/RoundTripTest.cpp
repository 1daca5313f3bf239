// Our own manufacturing files read back: the copper of every Gerber file we
// write imports to objects that paint the same picture as the original
// layer, and the drill file gives back every hole. Also the command line.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>
#include <sstream>

#include "CorpusPictures.h"
#include "LayerPicture.h"
#include "cam/ExcellonWriter.h"
#include "cam/GerberLayers.h"
#include "generator/BoardGenerator.h"
#include "import/ExcellonReader.h"
#include "import/GerberReader.h"
#include "import/ImportCommand.h"
#include "io/AtomicFileWrite.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

Board generated() {
  Board b;
  gen::generateBoard(b, 300, 11, true);
  return b;
}

TEST(ImportRoundTrip, OurGerberCopperReadsBackToTheSamePicture) {
  Board b = generated();
  // A ground plane is written as the board dark with the clearances clear;
  // that is refused by name (below), so this board has none.
  b.header.groundPlane = {};
  GerberOptions o;
  for (GerberKind kind : {GerberKind::CopperTop, GerberKind::CopperBottom, GerberKind::SilkTop}) {
    SCOPED_TRACE(gerberKindInfo(kind).layerName);
    const GerberOutput out = gerberLayerFile(b, kind, o, true);
    ASSERT_TRUE(out.ok());
    const GerberReadResult r = readGerber(out.bytes, gerberKindInfo(kind).layer);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_FALSE(r.objects.empty());
    const test::PictureWindow window = test::PictureWindow::ofBoard(OutputFrame::forBoard(b.header, true, false), 20);
    const QImage expected = test::expectedLayerPicture(b, kind, o, window);
    const test::PictureDifference d = test::compareAwayFromEdges(test::importedPicture(r.objects, window), expected, window);
    EXPECT_GT(d.dark, 1000);
    EXPECT_LE(d.differing, test::kStrayPixelBound) << d.differing << " differ at" << d.where.toStdString();
  }
}

TEST(ImportRoundTrip, AGroundPlaneLayerIsRefusedByName) {
  Board b = generated();
  b.header.groundPlane[Layer::C1 - 1] = 1;
  const GerberReadResult r = readGerber(gerberLayerFile(b, GerberKind::CopperTop, GerberOptions{}, true).bytes, 1);
  EXPECT_TRUE(r.error.contains(QLatin1String("clear polarity (%LPC)"))) << r.error.toStdString();
}

TEST(ImportRoundTrip, OurDrillFileGivesBackEveryHole) {
  const Board b = generated();
  std::set<std::pair<long, long>> holes;
  for (const LayoutObject& o : b.objects)
    if (o.type == Kind::Pad && o.size2 > 0) holes.insert({std::lround(o.x / 100), std::lround(o.y / 100)});
  ASSERT_GT(holes.size(), 10u);
  tracora::ExcellonOptions writer;
  const ExcellonOutput out = excellonText(b, writer, false);
  ASSERT_TRUE(out.ok());
  std::vector<LayoutObject> objects;
  DrillImportOptions reader;
  reader.numbers = detectDrillNumbers(out.text);
  ASSERT_TRUE(applyExcellon(out.text, reader, objects).isEmpty());
  std::set<std::pair<long, long>> read;
  for (const LayoutObject& o : objects) read.insert({std::lround(o.x / 100), std::lround(o.y / 100)});
  EXPECT_EQ(read.size(), holes.size());
}

TEST(ImportCommand, ExitCodesFollowTheOutcome) {
  QTemporaryDir dir;
  const Board b = generated();
  const QString top = dir.filePath("top.gbr"), drill = dir.filePath("holes.xln"), bad = dir.filePath("bad.gbr");
  ASSERT_TRUE(writeFileAtomically(top, gerberLayerFile(b, GerberKind::CopperTop, GerberOptions{}, true).bytes, nullptr));
  ASSERT_TRUE(writeFileAtomically(drill, excellonText(b, tracora::ExcellonOptions{}, true).text, nullptr));
  ASSERT_TRUE(writeFileAtomically(bad, "%FSLAX24Y24*%\n%SRX3Y3I1J1*%\n", nullptr));
  const QString out = dir.filePath("out.trc6");
  struct Case {
    QStringList args;
    int code;
    const char* message;
  } cases[] = {
      {{"C1=" + top, "drill=" + drill}, 0, ""},
      {{"C1=" + bad}, 1, "line 2: step and repeat"},
      {{"C1=" + dir.filePath("missing.gbr")}, 2, "does not exist"},
      {{"Q7=" + top}, 2, "LAYER=FILE"},
      {{"C1=" + top, "c1=" + top}, 2, "given twice"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    QFile::remove(out);
    EXPECT_EQ(runGerberImportCommand(out, c.args, err), c.code) << c.args.join(' ').toStdString();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(QFile::exists(out), c.code == 0);
  }
  // The written project holds one board with the copper and the drilled pads.
  QFile f(out);
  QFile::remove(out);
  std::ostringstream err;
  ASSERT_EQ(runGerberImportCommand(out, {"C1=" + top, "drill=" + drill}, err), 0);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  ReadResult r = readProject(f.readAll(), out);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  Project p;
  applyLoadedProject(p, std::move(*r.project), false);
  ASSERT_EQ(p.boardCount(), 1u);
  EXPECT_EQ(p.board(0).name, "XGerber");
  long drilled = 0;
  for (const LayoutObject& o : p.board(0).objects) drilled += o.type == Kind::Pad && o.size2 > 0;
  EXPECT_GT(drilled, 10);
}

}  // namespace
}  // namespace tracora
