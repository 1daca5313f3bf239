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
#include "model/GeometryTransform.h"
#include "GerbvReader.h"

namespace tracora {
namespace {

Board generated() {
  Board b;
  gen::generateBoard(b, 300, 11, true);
  return b;
}

TEST(ImportRoundTrip, OurGerberCopperReadsBackToTheSamePicture) {
  Board b = generated();
  // Without a ground plane every object reads back as itself.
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

// A ground plane is written dark with its clearances clear: the import
// takes the layer's final image, and writing that again gives gerbv the same
// picture as the original file.
TEST(ImportRoundTrip, GroundPlaneLayersWriteTheSamePictureAfterImport) {
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  QTemporaryDir dir;
  for (const std::uint32_t seed : {11u, 29u}) {
    Board b;
    gen::generateBoard(b, 300, seed, true);
    b.header.groundPlane[Layer::C1 - 1] = 1;
    b.header.groundPlane[Layer::C2 - 1] = 1;
    const OutputFrame frame = OutputFrame::forBoard(b.header, true, false);
    const test::PictureWindow window = test::PictureWindow::ofBoard(frame, 20);
    for (GerberKind kind : {GerberKind::CopperTop, GerberKind::CopperBottom}) {
      SCOPED_TRACE(QStringLiteral("seed %1, %2").arg(seed).arg(gerberKindInfo(kind).layerName).toStdString());
      const GerberOutput first = gerberLayerFile(b, kind, GerberOptions{}, true);
      ASSERT_TRUE(first.ok());
      const GerberReadResult r = readGerber(first.bytes, gerberKindInfo(kind).layer);
      ASSERT_TRUE(r.ok()) << r.error.toStdString();
      EXPECT_TRUE(r.skipped.isEmpty()) << r.skipped.join(' ').toStdString();
      // The imported objects on a board of the same frame, without a plane of its own.
      BoardHeader header = b.header;
      header.groundPlane = {};
      Board again("again", header);
      for (LayoutObject o : r.objects) {
        translate(o, -double(frame.offsetX()), -double(frame.offsetY()));
        again.objects.append(std::move(o));
      }
      const GerberOutput second = gerberLayerFile(again, kind, GerberOptions{}, true);
      ASSERT_TRUE(second.ok());
      const QString firstPath = dir.filePath("first.gbr"), secondPath = dir.filePath("second.gbr");
      ASSERT_TRUE(writeFileAtomically(firstPath, first.bytes, nullptr));
      ASSERT_TRUE(writeFileAtomically(secondPath, second.bytes, nullptr));
      QString log;
      const QImage before = test::gerbvPicture(firstPath, window, &log);
      const QImage after = test::gerbvPicture(secondPath, window, &log);
      ASSERT_FALSE(before.isNull() || after.isNull()) << log.toStdString();
      const test::PictureDifference d = test::compareAwayFromEdges(after, before, window);
      EXPECT_GT(d.dark, 1000);
      EXPECT_LE(d.differing, test::kStrayPixelBound) << d.differing << " differ at" << d.where.toStdString();
    }
  }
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
  // Line 4 flashes an aperture never defined; the flash of line 6 is imported.
  ASSERT_TRUE(writeFileAtomically(bad, "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD11*X0Y0D03*\nD10*\nX100Y100D03*\nM02*\n",
                                  nullptr));
  const QString out = dir.filePath("out.trc6");
  struct Case {
    QStringList args;
    int code;
    std::string message;
  } cases[] = {
      {{"C1=" + top, "drill=" + drill}, 0, ""},
      {{"C1=" + bad}, 1, "bad.gbr: line 4: aperture D11 is not defined"},
      {{"C1=" + top, "C2=" + drill}, 1, "skipped: " + drill.toStdString() + ": line 13: parameter block without closing"},
      {{"C1=" + drill}, 2, "holes.xln: line 13"},
      {{"C1=" + dir.filePath("missing.gbr")}, 2, "does not exist"},
      {{"Q7=" + top}, 2, "LAYER=FILE"},
      {{"C1=" + top, "c1=" + top}, 2, "given twice"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    QFile::remove(out);
    EXPECT_EQ(runGerberImportCommand(out, c.args, err), c.code) << c.args.join(' ').toStdString();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.message << " in " << err.str();
    // Whatever could be read is written.
    EXPECT_EQ(QFile::exists(out), c.code != 2);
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
