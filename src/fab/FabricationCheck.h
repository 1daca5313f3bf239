// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output that checks itself: each written Gerber and drill file is read
// back into the primitives it draws (flashes, draws, regions, holes) and
// matched one to one with the primitives the board's objects call for;
// whatever is left over on either side fails the file and is named with its
// kind, size and place.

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

// Differences named per file at most; the rest are counted.
inline constexpr int kNamedDifferences = 10;

struct ExpectedLayers;

// `layers`: the board's objects by layer, when found already for all files.
FileCheck checkGerberFile(const Board& board, GerberKind kind, const GerberOptions& options, bool useOrigin,
                          const QString& name, const QByteArray& bytes, const ExpectedLayers* layers = nullptr);
FileCheck checkDrillFile(const Board& board, const ExcellonOptions& options, bool useOrigin, const QString& name,
                         const QByteArray& bytes);

// Every Gerber and drill file of the package.
CheckReport checkFabricationPackage(const Board& board, const FabricationPackage& package,
                                    const CheckProgress& progress = {});

// check(k) for files 0..count-1 on every core, the verdicts in file order;
// between(done) runs on the calling thread only, and false cancels the rest.
// Given the files' sizes, the biggest are checked first.
CheckReport checkFilesInParallel(size_t count, const std::function<FileCheck(size_t)>& check,
                                 const std::function<bool(size_t done)>& between,
                                 const std::vector<size_t>& sizes = {});

// "checked: 9 files agree with the board"
QString checkedFilesLine(int agreeing, Language language);
// "Not every file agrees with the board: the package is kept as OUT.failed.zip"
QString failedPackageLine(const QString& keptAs, Language language);

}  // namespace tracora
