// SPDX-License-Identifier: GPL-3.0-or-later
// Our own manufacturing files read back: the copper of every Gerber file we
// write imports to objects that paint the same picture as the original
// layer, and the drill file gives back every hole. Also the command line.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <sstream>

#include "CorpusPictures.h"
#include "LayerPicture.h"
#include "cam/ExcellonWriter.h"
#include "cam/GerberLayers.h"
#include "generator/BoardGenerator.h"
#include "import/ExcellonReader.h"
#include "import/GerberReader.h"
#include "cli/ImportCommand.h"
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

// Every drilled pad of the board comes back from our drill file as a hole of
// its drill at its place in the file's frame (relative to the origin), and
// nothing else comes back. A hole may be missing only where a larger one
// drills it away (the smaller reaches less than 0.05 mm beyond it).
TEST(ImportRoundTrip, OurDrillFileGivesBackEveryHole) {
  Board b = generated();
  b.header.originX = 123400;
  b.header.originY = -876500;
  struct Hole {
    double x, y, radius;
  };
  std::vector<Hole> holes;
  for (const LayoutObject& o : b.objects)
    if (o.type == Kind::Pad && o.size2 > 0 && (isCopperLayer(o.layer) || o.layer == Layer::O))
      holes.push_back({std::round(double(o.x)) - b.header.originX, std::round(double(o.y)) - b.header.originY,
                       double(o.size2)});
  ASSERT_GT(holes.size(), 10u);
  struct Format {
    const char* name;
    DrillNumberFormat format;
    // Half the step of the written numbers, and one unit for rounding: positions
    // in thousandths of an inch or hundredths of a mm, diameters to 4 decimals
    // of an inch or 3 of a mm.
    double position, radius;
  };
  for (const Format& f : {Format{"inch 2.4", {DrillUnit::Inch24, false, false}, 127 + 1, 12.7 / 2 + 1},
                          Format{"mm 3.3", {DrillUnit::Mm33, true, false}, 50 + 1, 5.0 / 2 + 1}}) {
    SCOPED_TRACE(f.name);
    tracora::ExcellonOptions writer;
    writer.format = f.format;
    const ExcellonOutput out = excellonText(b, writer, true);
    ASSERT_TRUE(out.ok());
    std::vector<LayoutObject> objects;
    DrillImportOptions reader;
    reader.numbers = detectDrillNumbers(out.text);
    ASSERT_TRUE(applyExcellon(out.text, reader, objects).isEmpty());
    const auto near = [&](const Hole& h, const LayoutObject& o) {
      return std::abs(o.x - h.x) <= f.position && std::abs(o.y - h.y) <= f.position;
    };
    for (const Hole& h : holes) {
      bool found = false, drilledAway = false;
      for (const LayoutObject& o : objects) {
        found |= near(h, o) && std::abs(o.size2 - h.radius) <= f.radius;
        // by another hole at least as large
        drilledAway |= !near(h, o) && o.size2 >= h.radius - f.radius &&
                       std::hypot(o.x - h.x, o.y - h.y) + h.radius - o.size2 < 500 + f.position;
      }
      EXPECT_TRUE(found || drilledAway) << "hole of radius " << h.radius << " at " << h.x << ", " << h.y;
    }
    for (const LayoutObject& o : objects) {
      bool known = false;
      for (const Hole& h : holes) known |= near(h, o) && std::abs(o.size2 - h.radius) <= f.radius;
      EXPECT_TRUE(known) << "unexpected hole of radius " << o.size2 << " at " << o.x << ", " << o.y;
    }
    EXPECT_GT(objects.size(), holes.size() * 9 / 10);
  }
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
  // Line 8 holds a code no drill file knows; the holes around it are drilled.
  const QString partDrill = dir.filePath("part.xln"), noDrill = dir.filePath("none.xln");
  ASSERT_TRUE(writeFileAtomically(partDrill, "M48\nINCH\nT1C0.04\n%\nT1\nX010000Y010000\nX020000Y010000\nQ77\n"
                                             "X030000Y010000\nM30\n", nullptr));
  ASSERT_TRUE(writeFileAtomically(noDrill, "M48\nINCH\nT1C0.04\n%\nT1\nX--1Y010000\nM30\n", nullptr));
  const QString out = dir.filePath("out.trc6");
  struct Case {
    QStringList args;
    int code;
    std::string message;  // empty: nothing on stderr
  } cases[] = {
      {{"C1=" + top, "drill=" + drill}, 0, ""},
      {{"C1=" + bad}, 1, "bad.gbr: line 4: aperture D11 is not defined"},
      {{"C1=" + top, "C2=" + drill}, 1, "skipped: " + drill.toStdString() + ": line 13: parameter block without closing"},
      {{"C1=" + drill}, 2, "holes.xln: line 13"},
      {{"C1=" + top, "drill=" + partDrill}, 1, "skipped: " + partDrill.toStdString() + ": line 8: unknown code 'Q77'"},
      {{"drill=" + noDrill}, 2, "none.xln: line 6: coordinate '--1' cannot be read"},
      {{"C1=" + dir.filePath("missing.gbr")}, 2, "does not exist"},
      {{"Q7=" + top}, 2, "LAYER=FILE"},
      {{"C1=" + top, "c1=" + top}, 2, "given twice"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    QFile::remove(out);
    EXPECT_EQ(runGerberImportCommand(out, c.args, err), c.code) << c.args.join(' ').toStdString();
    if (c.message.empty()) {
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_NE(err.str().find(c.message), std::string::npos) << c.message << " in " << err.str();
    }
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
