// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files a board house takes for one board, built in memory: Gerber
// layers with X2 attributes, plated and unplated drill files, the Gerber job
// file, the part list, the placement file and a short README. Every file
// lies at the root of the package; the names are the same every time.
//
// Coordinates of every file count from the bottom-left board corner,
// unmirrored, so that all of them lie on top of each other.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "cam/DrillCollection.h"
#include "cam/ExcellonWriter.h"
#include "cam/GerberLayers.h"

namespace tracora {

enum class FabFileKind { Gerber, Drill, Job, PartList, Placement, Readme };

struct FabFile {
  QString name;
  QByteArray bytes;
  FabFileKind kind = FabFileKind::Readme;
  GerberKind gerber = GerberKind::CopperTop;     // Gerber files
  DrillPlating plating = DrillPlating::Plated;  // drill files
  QString function;                             // X2 file function of Gerber and drill files
};

struct FabricationRequest {
  QString boardName;    // the stem of the file names
  QString projectName;  // for the X2 project id
  std::optional<QDateTime> created;  // default: SOURCE_DATE_EPOCH or now
  GerberOptions gerber;              // mask offsets; mirror, X2 and frame are the package's
  double thicknessMm = 1.6;          // the board has no thickness of its own
  bool throughHolePlacements = false;  // positions.csv lists through-hole parts too
};

struct FabricationPackage {
  std::vector<FabFile> files;
  GerberOptions gerberOptions;    // as the Gerber files were written
  ExcellonOptions drillOptions;   // of the plated file; the unplated one differs in plating
  QDateTime created;
  bool throughHolePlacements = false;
  QStringList warnings;  // parts that cannot be placed, named
  QString error;  // a file that could not be built; then `files` is incomplete
  bool ok() const { return error.isEmpty(); }
};

inline constexpr bool kFabricationUsesOrigin = false;  // the bottom-left board corner

// The file-name stem of a board: characters that no file system takes
// become '_'; an empty name becomes "board".
QString fabricationStem(const QString& boardName);

// The file name of a Gerber kind in the package: <stem>-F_Cu.gbr ...
QString fabricationGerberName(const QString& stem, GerberKind kind);

FabricationPackage buildFabricationPackage(const Board& board, const FabricationRequest& request);

// The outline's extent on layer O (centre lines), board units; the board
// rectangle when nothing is drawn there.
struct BoardExtent {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};
BoardExtent fabricationBoardExtent(const Board& board);

// The drill options of one plating, with its X2 header comments.
ExcellonOptions fabricationDrillOptions(DrillPlating plating, const GerberX2Info& x2);

}  // namespace tracora
