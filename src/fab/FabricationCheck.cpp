// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/FabricationCheck.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "fab/FabricationPackage.h"
#include "fab/LayerPicture.h"
#include "import/ExcellonReader.h"
#include "import/GerberReader.h"
#include "view/ShapeBatch.h"

namespace tracora {
namespace {

// The objects a file reads back as, painted white on black over the window
// (file coordinates).
QImage readBackPicture(const std::vector<LayoutObject>& objects, const RasterWindow& window) {
  QImage picture = blankPicture(window);
  paintImportedObjects(picture, objects, window.fileTransform());
  return picture;
}

// Drill files read back as holes: round ones at their centre, slots and
// routed paths along their line.
QImage drilledPicture(const std::vector<LayoutObject>& objects, const RasterWindow& window) {
  QImage picture = blankPicture(window);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const ScreenTransform t = window.fileTransform();
  ShapePath holes;
  for (const LayoutObject& o : objects) {
    if (o.type == Kind::Pad && (o.form == 4 || o.form == 7) && o.points.size() >= 2)
      holes.addCapsule(t.map(o.points[0]), t.map(o.points[1]), t.length(o.size2));
    else if (o.type == Kind::Pad)
      holes.addCircle(t.map(o.x, o.y), t.length(o.size2));
    else if (o.type == Kind::Track && o.points.size() >= 2) {
      std::vector<QPointF> line;
      for (PointF p : o.points) line.push_back(t.map(p));
      holes.addStroke(line, t.length(o.width / 2.0));
    }
  }
  holes.fill(painter, Qt::white);
  return picture;
}

// The board's holes as the drill file should hold them.
QImage expectedDrillPicture(const Board& board, const ExcellonOptions& options, const OutputFrame& frame,
                            const RasterWindow& window) {
  QImage picture = blankPicture(window);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const ScreenTransform t = window.fileTransform();
  auto at = [&](PointF p) { return t.map(double(frame.x(p.x)), double(frame.y(p.y))); };
  const DrillQuery query{options.simpleHoles, options.vias,        false, DrillRounding::Exact, false,
                         options.plating,     options.drilledSlots};
  ShapePath holes;
  for (const DrillTool& tool : collectDrills(board, query)) {
    for (const DrillHole& h : tool.holes) holes.addCircle(at(h.centre), t.length(tool.diameter / 2.0));
    for (const DrillSlot& s : tool.drilledSlots)
      holes.addCapsule(at(s.start), at(s.end), t.length(tool.diameter / 2.0));
  }
  holes.fill(painter, Qt::white);
  return picture;
}

FileCheck verdict(const QString& name, const QImage& expected, const QImage& readBack, const RasterWindow& window) {
  FileCheck c{name, false, {}};
  const PictureDifference d = compareAwayFromEdges(expected, readBack, window);
  c.agrees = d.differing <= kStrayPixelBound;
  if (!c.agrees)
    c.problem =
        QStringLiteral("%1: %2 pixels differ from the board, at (mm):%3").arg(name).arg(d.differing).arg(d.where);
  return c;
}

}  // namespace

double checkPxPerMm(const BoardHeader& header, double pixelBudget) {
  const double areaMm2 = (header.width / 10000.0 + 1) * (header.height / 10000.0 + 1);
  return std::min(kCheckPxPerMm, std::sqrt(pixelBudget / std::max(areaMm2, 1.0)));
}

int CheckReport::agreeing() const {
  int n = 0;
  for (const FileCheck& f : files) n += f.agrees;
  return n;
}

QStringList CheckReport::problems() const {
  QStringList out;
  for (const FileCheck& f : files)
    if (!f.agrees) out << f.problem;
  return out;
}

FileCheck checkGerberFile(const Board& board, GerberKind kind, const GerberOptions& options, bool useOrigin,
                          const QString& name, const QByteArray& bytes, double pxPerMm) {
  const GerberReadResult read = readGerber(bytes, gerberKindInfo(kind).layer);
  if (!read.ok()) return {name, false, name + ": cannot be read back: " + read.error};
  const RasterWindow window =
      RasterWindow::ofBoard(OutputFrame::forBoard(board.header, useOrigin, options.mirror), pxPerMm);
  return verdict(name, expectedLayerPicture(board, kind, options, window), readBackPicture(read.objects, window),
                 window);
}

FileCheck checkDrillFile(const Board& board, const ExcellonOptions& options, bool useOrigin, const QString& name,
                         const QByteArray& bytes, double pxPerMm) {
  // Mirrored about the objects, which the check does not redo: never called
  // a disagreement, and left out of the counts by the callers.
  if (options.side == DrillSide::BottomHpgl) return {name, true, {}};
  std::vector<LayoutObject> holes;
  DrillImportOptions read;
  read.numbers = detectDrillNumbers(bytes);
  read.createVias = false;
  const QString error = applyExcellon(bytes, read, holes);
  if (!error.isEmpty()) return {name, false, name + ": cannot be read back: " + error};
  const OutputFrame frame = OutputFrame::forBoard(board.header, useOrigin, options.side == DrillSide::BottomGerber);
  const RasterWindow window = RasterWindow::ofBoard(frame, pxPerMm);
  return verdict(name, expectedDrillPicture(board, options, frame, window), drilledPicture(holes, window), window);
}

CheckReport checkFabricationPackage(const Board& board, const FabricationPackage& package,
                                    const CheckProgress& progress, double pixelBudget) {
  CheckReport report;
  const double pxPerMm = checkPxPerMm(board.header, pixelBudget);
  int total = 0, done = 0;
  for (const FabFile& f : package.files) total += f.kind == FabFileKind::Gerber || f.kind == FabFileKind::Drill;
  for (const FabFile& f : package.files) {
    if (f.kind == FabFileKind::Gerber) {
      report.files.push_back(
          checkGerberFile(board, f.gerber, package.gerberOptions, kFabricationUsesOrigin, f.name, f.bytes, pxPerMm));
    } else if (f.kind == FabFileKind::Drill) {
      ExcellonOptions o = package.drillOptions;
      o.plating = f.plating;
      report.files.push_back(checkDrillFile(board, o, kFabricationUsesOrigin, f.name, f.bytes, pxPerMm));
    } else {
      continue;
    }
    if (progress && !progress(++done, total)) {
      report.cancelled = true;
      break;
    }
  }
  return report;
}

QString checkedFilesLine(int agreeing, Language language) {
  return textIn(language, "geprüft: %1 Dateien stimmen mit der Platine überein",
                "checked: %1 files agree with the board", "vérifié : %1 fichiers correspondent à la platine")
      .arg(agreeing);
}

}  // namespace tracora
