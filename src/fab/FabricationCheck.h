// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output that checks itself: each written Gerber and drill file is read
// back with the program's own import, painted, and compared with the
// board's own picture of that layer. Pixels that differ away from a
// one-pixel band along the edges, beyond a small bound, fail the file and
// name where.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "cam/ExcellonWriter.h"
#include "cam/GerberLayers.h"
#include "model/Texts.h"

namespace tracora {

struct FabricationPackage;

struct FileCheck {
  QString file;
  bool agrees = false;
  QString problem;  // why not, with the place; empty when it agrees
};

struct CheckReport {
  std::vector<FileCheck> files;
  bool cancelled = false;
  int agreeing() const;
  bool ok() const { return !cancelled && agreeing() == int(files.size()); }
  QStringList problems() const;
};

// Called after each file; false cancels the rest.
using CheckProgress = std::function<bool(int done, int total)>;

// 0.05 mm pixels: a layer moved by 0.1 mm or a missing pad is many pixels.
inline constexpr double kCheckPxPerMm = 20;
// Pixels of one layer picture at most. Boards too big for 0.05 mm pixels
// within it are checked with coarser ones, and then only catch faults of
// a few pixels' size.
inline constexpr double kCheckPixelBudget = 16e6;

// The resolution of the check for the board: kCheckPxPerMm, or less when
// the picture would exceed the budget.
double checkPxPerMm(const BoardHeader& header, double pixelBudget = kCheckPixelBudget);

FileCheck checkGerberFile(const Board& board, GerberKind kind, const GerberOptions& options, bool useOrigin,
                          const QString& name, const QByteArray& bytes, double pxPerMm);
FileCheck checkDrillFile(const Board& board, const ExcellonOptions& options, bool useOrigin, const QString& name,
                         const QByteArray& bytes, double pxPerMm);

// Every Gerber and drill file of the package.
CheckReport checkFabricationPackage(const Board& board, const FabricationPackage& package,
                                    const CheckProgress& progress = {}, double pixelBudget = kCheckPixelBudget);

// "checked: 9 files agree with the board"
QString checkedFilesLine(int agreeing, Language language);

}  // namespace tracora
