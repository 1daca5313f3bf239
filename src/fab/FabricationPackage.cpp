// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/FabricationPackage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <numbers>

#include "cam/ComponentExport.h"
#include "fab/AssemblyFiles.h"

namespace tracora {
namespace {

// Pairs a Gerber kind with the suffix its file name carries after the stem.
struct GerberName {
  GerberKind kind;
  const char* suffix;
};
// The order of this table is the order in which buildFabricationPackage writes the Gerber files.
// fabricationGerberName looks each suffix up here; a kind missing from the table falls back to
// plain "<stem>.gbr".
constexpr GerberName kGerberNames[] = {
    {GerberKind::CopperTop, "F_Cu"},       {GerberKind::CopperInner1, "In1_Cu"},
    {GerberKind::CopperInner2, "In2_Cu"},  {GerberKind::CopperBottom, "B_Cu"},
    {GerberKind::SilkTop, "F_SilkS"},      {GerberKind::SilkBottom, "B_SilkS"},
    {GerberKind::SolderMaskTop, "F_Mask"}, {GerberKind::SolderMaskBottom, "B_Mask"},
    {GerberKind::SmdMaskTop, "F_Paste"},   {GerberKind::SmdMaskBottom, "B_Paste"},
    {GerberKind::Outline, "Edge_Cuts"},
};

// Any non-zero innerLayers counts as two inner layers, so the board has four copper layers,
// otherwise two. The count feeds the X2 info and the span of the drill functions.
int copperLayerCount(const Board& board) { return board.header.innerLayers ? 4 : 2; }

// One object of any kind on layer O is enough. This decides whether the Gerber files get a frame
// and which origin sentence the README uses.
bool hasOutlineObjects(const Board& board) {
  for (const LayoutObject& o : board.objects)
    if (o.layer == Layer::O) return true;
  return false;
}

// Only a pad on a copper layer or on O counts, with size2 above zero and isPlatedHole false. When
// no pad qualifies, the NPTH drill file is left out of the package.
bool hasUnplatedHoles(const Board& board) {
  for (const LayoutObject& o : board.objects)
    if (o.type == Kind::Pad && (isCopperLayer(o.layer) || o.layer == Layer::O) && o.size2 > 0 && !isPlatedHole(o))
      return true;
  return false;
}

// Copper, the outline and the solder masks always; silkscreen and paste
// where the board has some.
bool packageHoldsKind(const Board& board, GerberKind kind) {
  // The inner copper kinds follow innerLayers alone, whatever they contain. Silkscreen, paste and
  // any other kind are kept only when gerberKindHasContent finds something to draw.
  switch (kind) {
    case GerberKind::CopperTop:
    case GerberKind::CopperBottom:
    case GerberKind::Outline:
    case GerberKind::SolderMaskTop:
    case GerberKind::SolderMaskBottom: return true;
    case GerberKind::CopperInner1:
    case GerberKind::CopperInner2: return board.header.innerLayers != 0;
    default: return gerberKindHasContent(board, kind);
  }
}

// The span runs from layer 1 to the last copper layer. A plated file on a four-layer board gives
// "Plated,1,4,PTH"; an unplated one on two layers gives "NonPlated,1,2,NPTH". The same text goes
// into the job file and the X2 comments.
QString drillFunction(DrillPlating plating, int copperLayers) {
  const QString span = QStringLiteral("1,%1,").arg(copperLayers);
  return plating == DrillPlating::Unplated ? "NonPlated," + span + "NPTH" : "Plated," + span + "PTH";
}

// Board units are ten-thousandths of a millimetre, written with three decimals: 25400 units
// becomes "2.540".
QString millimetres(double units) { return QString::number(units / 10000.0, 'f', 3); }

// Only Gerber and drill entries are listed, so this must run after those files are in p.files. The
// size is rounded to the micrometre: a width of 1000005 units gives 100000.5, rounds to 100001 and
// is written as 100.001 mm.
QByteArray jobFile(const Board& board, const FabricationPackage& p, const GerberX2Info& x2, double thicknessMm) {
  const BoardExtent extent = fabricationBoardExtent(board);
  QJsonArray files;
  for (const FabFile& f : p.files) {
    if (f.kind != FabFileKind::Gerber && f.kind != FabFileKind::Drill) continue;
    QJsonObject o{{"Path", f.name}, {"FileFunction", f.function}};
    if (f.kind == FabFileKind::Gerber)
      o["FilePolarity"] = gerberFileIsNegative(f.gerber, p.gerberOptions) ? "Negative" : "Positive";
    files.append(o);
  }
  // The software string is split at commas into vendor, application and version. value() yields an
  // empty string for any part that is missing.
  const QStringList software = QString::fromStdString(x2.software).split(',');
  const QJsonObject header{
      {"GenerationSoftware",
       QJsonObject{{"Vendor", software.value(0)}, {"Application", software.value(1)}, {"Version", software.value(2)}}},
      {"CreationDate", QString::fromStdString(x2.creationDate)}};
  const QJsonObject general{
      {"ProjectId", QJsonObject{{"Name", QString::fromStdString(x2.projectName)},
                                {"GUID", QString::fromStdString(x2.projectGuid)},
                                {"Revision", QString::fromStdString(x2.revision)}}},
      {"Size", QJsonObject{{"X", std::round((extent.maxX - extent.minX) / 10.0) / 1000.0},
                           {"Y", std::round((extent.maxY - extent.minY) / 10.0) / 1000.0}}},
      {"LayerNumber", x2.copperLayers},
      {"BoardThickness", thicknessMm}};
  const QJsonObject job{{"Header", header}, {"GeneralSpecs", general}, {"FilesAttributes", files}};
  return QJsonDocument(job).toJson(QJsonDocument::Indented);
}

// Every line ends in CRLF. Outline y values are shifted up by the board height, because the extent
// counts y downward from 0 to -height. An outline at minY = -height is therefore reported as 0 mm.
QByteArray readme(const Board& board, const FabricationPackage& p, const QString& stem) {
  QString t;
  t += "Fabrication package of " + stem + ", made by Tracora.\r\n";
  if (hasOutlineObjects(board)) {
    const BoardExtent e = fabricationBoardExtent(board);
    const double h = board.header.height;
    t += QStringLiteral(
             "All files share one origin: the bottom-left corner of the working area (%1 x %2 mm);\r\n"
             "the outline runs from (%3, %4) to (%5, %6) mm. Units are mm.\r\n\r\n")
             .arg(millimetres(board.header.width), millimetres(h), millimetres(e.minX), millimetres(e.minY + h),
                  millimetres(e.maxX), millimetres(e.maxY + h));
  } else {
    t += "All files share one origin: the bottom-left corner of the board; units are mm.\r\n\r\n";
  }
  // There is one entry per file in package order, the README's own entry included. Its text
  // depends on the file's kind.
  for (const FabFile& f : p.files) {
    QString what;
    switch (f.kind) {
      case FabFileKind::Gerber: what = "Gerber X2 layer, " + f.function; break;
      case FabFileKind::Drill: what = "Excellon drill file, " + f.function + " (metric, leading zeros kept)"; break;
      case FabFileKind::Job: what = "Gerber job file: the function of every file, board size, layers, thickness"; break;
      case FabFileKind::PartList: what = "Part list: Comment (value), Designator, Footprint (package), Quantity"; break;
      case FabFileKind::Placement:
        what =
            "Placement: Designator, Val, Package, Mid X, Mid Y (mm), Rotation (degrees), Layer;\r\n"
            "    " + QString(p.throughHolePlacements ? "SMD and through-hole parts" : "SMD parts") +
            " with pick-and-place data. Positions are seen from the top for both sides;\r\n"
            "    a bottom part's rotation is counted as seen from below, counter-clockwise, 0 to 360";
        break;
      case FabFileKind::Readme: what = "this file"; break;
    }
    t += f.name + "\r\n    " + what + "\r\n";
  }
  return t.toUtf8();
}

}  // namespace

// The name is trimmed first, so outer spaces are dropped rather than replaced. Every listed
// character, inner spaces and any control character below 32 become '_': "My board" gives
// "My_board", and a name of only spaces gives "board".
QString fabricationStem(const QString& boardName) {
  QString s = boardName.trimmed();
  for (QChar& c : s)
    if (QStringLiteral("<>:\"/\\~?*| ").contains(c) || c.unicode() < 32) c = '_';
  return s.isEmpty() ? QStringLiteral("board") : s;
}

QString fabricationGerberName(const QString& stem, GerberKind kind) {
  for (const GerberName& n : kGerberNames)
    if (n.kind == kind) return stem + '-' + n.suffix + ".gbr";
  return stem + ".gbr";
}

// The extent starts inverted, so the first point sets all four bounds. Tracks and zones on O add
// their points and circles add their arc's extremes; every other kind on O is ignored.
BoardExtent fabricationBoardExtent(const Board& board) {
  BoardExtent e{1e300, 1e300, -1e300, -1e300};
  auto add = [&](double x, double y) {
    e.minX = std::min(e.minX, x), e.maxX = std::max(e.maxX, x);
    e.minY = std::min(e.minY, y), e.maxY = std::max(e.maxY, y);
  };
  for (const LayoutObject& o : board.objects) {
    if (o.layer != Layer::O) continue;
    if (o.type == Kind::Track || o.type == Kind::Zone) {
      for (PointF p : o.points) add(p.x, p.y);
    } else if (o.type == Kind::Circle) {
      // The ends of the arc and every axis direction it passes.
      const double r = (double(o.size1) + o.size2) / 2;
      const int start = o.startAngle(), stop = o.stopAngle();
      // Angles are in millidegrees. Equal start and stop means a full circle; otherwise the sweep
      // is brought into 0..359999. With start 350000 and stop 10000 the sweep is 20000, and axis 0
      // lies 10000 past the start, so the point at 0 degrees is added as well.
      const int sweep = start == stop ? 360000 : ((stop - start) % 360000 + 360000) % 360000;
      auto at = [&](double milliDegrees) {
        const double a = milliDegrees / 1000.0 * std::numbers::pi / 180;
        add(o.x + r * std::cos(a), o.y + r * std::sin(a));
      };
      at(start);
      at(start + sweep);
      for (int axis = 0; axis < 360000; axis += 90000)
        if (((axis - start) % 360000 + 360000) % 360000 <= sweep) at(axis);
    }
  }
  // With no point found, the result is the board rectangle from (0, -height) to (width, 0).
  if (e.minX > e.maxX) return {0, -double(board.header.height), double(board.header.width), 0};
  return e;
}

ExcellonOptions fabricationDrillOptions(DrillPlating plating, const GerberX2Info& x2) {
  ExcellonOptions o;
  // The decimal point keeps coordinates beyond 999 mm unambiguous.
  o.format = DrillNumberFormat{DrillUnit::Mm33, false, true};
  o.plating = plating;
  o.drilledSlots = true;
  o.attributeComments = {
      "; #@! TF.GenerationSoftware," + x2.software,
      "; #@! TF.CreationDate," + x2.creationDate,
      "; #@! TF.ProjectId," + x2.projectName + "," + x2.projectGuid + "," + x2.revision,
      "; #@! TF.SameCoordinates," + x2.projectGuid,
      "; #@! TF.FileFunction," + drillFunction(plating, x2.copperLayers).toStdString(),
      "; #@! TF.FilePolarity,Positive",
  };
  return o;
}

FabricationPackage buildFabricationPackage(const Board& board, const FabricationRequest& request) {
  FabricationPackage p;
  // A request without a creation time takes gerberCreationTime().
  p.created = request.created ? *request.created : gerberCreationTime();
  const QString stem = fabricationStem(request.boardName);
  const GerberX2Info x2 =
      gerberX2Info(request.projectName.isEmpty() ? stem : request.projectName, copperLayerCount(board), p.created);
  p.gerberOptions = request.gerber;
  // Mirroring and hole punching are forced off whatever the request asks. The frame is drawn only
  // when the board has no outline of its own.
  p.gerberOptions.mirror = false;
  p.gerberOptions.punchHoles = false;
  p.gerberOptions.includeFrame = !hasOutlineObjects(board);
  p.gerberOptions.x2 = x2;

  for (const GerberName& n : kGerberNames) {
    if (!packageHoldsKind(board, n.kind)) continue;
    GerberOutput out = gerberLayerFile(board, n.kind, p.gerberOptions, kFabricationUsesOrigin);
    const QString name = fabricationGerberName(stem, n.kind);
    // The first file that fails to build ends the build. The error is returned with the files
    // built so far.
    if (!out.ok()) {
      p.error = name + ": " + out.error(Language::English);
      return p;
    }
    p.files.push_back({name, std::move(out.bytes), FabFileKind::Gerber, n.kind, DrillPlating::Plated,
                       QString::fromStdString(gerberFileFunction(n.kind, x2.copperLayers))});
  }
  // The package keeps the plated options. checkPackageFile swaps in each drill file's own plating
  // before checking it.
  p.drillOptions = fabricationDrillOptions(DrillPlating::Plated, x2);
  for (DrillPlating plating : {DrillPlating::Plated, DrillPlating::Unplated}) {
    // The plated file is always written; the unplated one only when hasUnplatedHoles finds a hole.
    if (plating == DrillPlating::Unplated && !hasUnplatedHoles(board)) continue;
    const bool plated = plating == DrillPlating::Plated;
    ExcellonOutput out = excellonText(board, fabricationDrillOptions(plating, x2), kFabricationUsesOrigin);
    const QString name = stem + (plated ? "-PTH.drl" : "-NPTH.drl");
    if (!out.ok()) {
      p.error = name + ": " + out.error(Language::English);
      return p;
    }
    // The gerber field of a drill file is read nowhere in the code shown.
    p.files.push_back({name, std::move(out.text), FabFileKind::Drill, GerberKind::CopperTop, plating,
                       drillFunction(plating, x2.copperLayers)});
  }
  std::vector<ExportedComponent> components = exportedComponents(board);
  fillPackages(board, components);
  p.throughHolePlacements = request.throughHolePlacements;
  // The warnings name the parts that partsWithoutPlacement finds, given the same through-hole
  // choice as positions.csv.
  p.warnings = partsWithoutPlacement(components, request.throughHolePlacements);
  // The job file's bytes stay empty here and are filled by the last loop, once the file list is
  // complete.
  p.files.push_back({stem + "-job.gbrjob", {}, FabFileKind::Job, GerberKind::CopperTop, DrillPlating::Plated, {}});
  p.files.push_back({QStringLiteral("bom.csv"),
                     bomCsv(components),
                     FabFileKind::PartList,
                     GerberKind::CopperTop,
                     DrillPlating::Plated,
                     {}});
  p.files.push_back({QStringLiteral("positions.csv"),
                     positionsCsv(components, board.header.height, request.throughHolePlacements),
                     FabFileKind::Placement,
                     GerberKind::CopperTop,
                     DrillPlating::Plated,
                     {}});
  p.files.push_back(
      {QStringLiteral("README.txt"), {}, FabFileKind::Readme, GerberKind::CopperTop, DrillPlating::Plated, {}});
  // The job file and the README describe the whole package, so they are filled only after every
  // other file exists.
  for (FabFile& f : p.files) {
    if (f.kind == FabFileKind::Job) f.bytes = jobFile(board, p, x2, request.thicknessMm);
    if (f.kind == FabFileKind::Readme) f.bytes = readme(board, p, stem);
  }
  return p;
}

}  // namespace tracora
