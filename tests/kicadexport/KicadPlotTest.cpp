// SPDX-License-Identifier: GPL-3.0-or-later
// KiCad's plotter as the second oracle of the board export: pcbnew fills the
// zones of the board we wrote and plots its copper layers as Gerber; gerbv
// renders them beside our own Gerber layers, and the pictures agree away
// from the edges of our shapes.

#include <gtest/gtest.h>

#include <QPainter>
#include <QProcess>
#include <cmath>
#include <QTemporaryDir>

#include "GerbvPicture.h"
#include "cam/GerberLayers.h"
#include "cam/KicadBoardWriter.h"
#include "cam/OutputFrame.h"
#include "io/AtomicFileWrite.h"
#include "io/ProjectFile.h"
#include "view/ScreenTransform.h"

using namespace tracora;

namespace {

constexpr double kPxPerMm = 20;
constexpr double kPi = 3.14159265358979323846;

struct LayerCase {
  GerberKind kind;
  const char* kicadLayer;
  int layer;
};

// KiCad 6 joins vias to a zone solid and turns the spokes of round pads by
// 45 degrees; the plane around every pad or via with spokes, out to its
// clearance, is left out of the comparison (painted black in both pictures).
void hideThermalRings(const Board& board, int layer, const test::PictureWindow& window, QImage& a, QImage& b) {
  const OutputFrame frame = OutputFrame::forBoard(board.header, true, false);
  const ScreenTransform t = window.fileTransform();
  for (QImage* picture : {&a, &b}) {
    QPainter painter(picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const LayoutObject& o : board.objects) {
      if (!o.thermal || !(o.layer == layer || (o.type == Kind::Pad && o.via))) continue;
      const bool smd = o.type == Kind::Smd;
      const double cx = smd ? (double(o.points[0].x) + o.points[2].x) / 2 : o.x;
      const double cy = smd ? (double(o.points[0].y) + o.points[2].y) / 2 : o.y;
      const double reach = (smd ? std::hypot(o.size1, o.size2) / 2 : 2.0 * o.size1) + o.clearance;
      const double r = t.length(reach) + 2;
      painter.drawEllipse(t.map(double(frame.x(cx)), double(frame.y(cy))), r, r);
    }
  }
}

// The plane keeps its distance from a square corner with a square corner,
// KiCad with a round one: (1 - pi/4) c^2 of copper more at each such corner.
long roundedCornerPixels(const Board& board, int layer, const test::PictureWindow& window) {
  const ScreenTransform t = window.fileTransform();
  double pixels = 0;
  for (const LayoutObject& o : board.objects) {
    const bool cornered = o.type == Kind::Smd || (o.type == Kind::Pad && o.form != 1 && o.form != 4 && o.form != 7);
    if (!cornered || !(o.layer == layer || (o.type == Kind::Pad && o.via))) continue;
    const double c = t.length(o.clearance);
    pixels += (o.form == 2 || o.form == 5 || o.form == 8 ? 8 : 4) * (1 - kPi / 4) * c * c;
  }
  return long(std::ceil(pixels));
}

// KiCad's zone keeps one clearance, the smallest of the layer; tracks keep
// theirs in Tracora only: the band between the two along each track with a
// larger clearance (its length on both sides and its round ends).
long widerClearancePixels(const Board& board, int layer, const test::PictureWindow& window) {
  const ScreenTransform t = window.fileTransform();
  std::int32_t smallest = 0;
  for (const LayoutObject& o : board.objects)
    if (isCopperLayer(o.layer) && (o.layer == layer || (o.type == Kind::Pad && o.via)) && o.clearance > 0 &&
        (!smallest || o.clearance < smallest))
      smallest = o.clearance;
  double pixels = 0;
  for (const LayoutObject& o : board.objects) {
    if (o.type != Kind::Track || o.layer != layer || o.clearance <= smallest) continue;
    const double band = t.length(o.clearance - smallest) + 1;
    for (size_t k = 0; k + 1 < o.points.size(); ++k)
      pixels += 2 * t.length(std::hypot(double(o.points[k + 1].x) - o.points[k].x,
                                        double(o.points[k + 1].y) - o.points[k].y)) * band;
    pixels += 2 * kPi * t.length(o.width / 2.0 + o.clearance) * band;
  }
  return long(std::ceil(pixels));
}

}  // namespace

TEST(KicadPlotTest, ExampleCopperPlottedByKicadAgreesWithOurGerber) {
  ReadResult read = readProjectFile(TRACORA_EXAMPLE_FILE);
  ASSERT_TRUE(read.ok());
  const Board& board = *read.project->boards.front();
  QTemporaryDir dir;
  const QString kicadBoard = dir.filePath("board.kicad_pcb");
  ASSERT_TRUE(writeFileAtomically(kicadBoard, QByteArray::fromStdString(kicadBoardFile(board).text), nullptr));
  QProcess plot;
  plot.start("/usr/bin/python3", {TRACORA_KICAD_PLOT_SCRIPT, kicadBoard, dir.path(), "F.Cu", "B.Cu"});
  ASSERT_TRUE(plot.waitForFinished(300000));
  ASSERT_EQ(plot.exitCode(), 0) << plot.readAllStandardError().toStdString();

  const test::PictureWindow window =
      test::PictureWindow::ofBoard(OutputFrame::forBoard(board.header, true, false), kPxPerMm);
  for (const LayerCase& c : {LayerCase{GerberKind::CopperTop, "F.Cu", Layer::C1},
                             LayerCase{GerberKind::CopperBottom, "B.Cu", Layer::C2}}) {
    SCOPED_TRACE(c.kicadLayer);
    const QString ours = dir.filePath(QStringLiteral("ours-%1.gbr").arg(c.kicadLayer));
    ASSERT_TRUE(writeFileAtomically(ours, gerberLayerFile(board, c.kind, {}, true).bytes, nullptr));
    QString log;
    QImage ourPicture = test::gerbvPicture(ours, window, &log);
    ASSERT_FALSE(ourPicture.isNull()) << log.toStdString();
    QImage kicadPicture = test::gerbvPicture(dir.filePath(QString(c.kicadLayer) + ".gbr"), window, &log,
                                                   test::GerbvComplaints::Allow);
    ASSERT_FALSE(kicadPicture.isNull()) << log.toStdString();
    long bound = test::kStrayPixelBound;
    if (board.header.groundPlaneOn(c.layer)) {
      hideThermalRings(board, c.layer, window, ourPicture, kicadPicture);
      bound += roundedCornerPixels(board, c.layer, window) + widerClearancePixels(board, c.layer, window);
    }
    const test::PictureDifference d = test::compareAwayFromEdges(ourPicture, kicadPicture, window);
    EXPECT_GT(d.dark, 1000) << "our layer is empty";
    EXPECT_LE(d.differing, bound) << d.differing << " of " << d.compared << " pixels differ, first at "
                                                   << d.where.toStdString();
  }
}
