// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fabrication package from board to zip: build the files, write the zip
// under a temporary name, read every file back and compare it with the
// board, and only then give the zip its name. A package that fails the check
// is kept as NAME.failed.zip, never under the name a board house is sent.

#include <QString>
#include <QStringList>

#include "fab/FabricationCheck.h"
#include "fab/FabricationPackage.h"

namespace tracora {

struct FabricationResult {
  bool written = false;  // a zip exists at keptAs
  QString keptAs;        // the zip's path: the asked one, or the failed name
  QString error;         // why nothing was written
  CheckReport check;     // of the files in the zip
  QStringList names;     // the files in the zip, in order
  QStringList warnings;  // parts left out of positions.csv, named
  bool ok() const { return written && check.ok(); }
};

// "OUT.zip" -> "OUT.failed.zip"; without the .zip ending ".failed.zip" is added.
QString failedPackagePath(const QString& zipPath);

// Cancelling the check writes no zip.
FabricationResult writeFabricationPackage(const Board& board, const FabricationRequest& request,
                                          const QString& zipPath, const CheckProgress& progress = {});
// The second half of it: the built package written, checked, then named.
FabricationResult writeCheckedPackage(const Board& board, const FabricationPackage& package, const QString& zipPath,
                                      const CheckProgress& progress = {});

}  // namespace tracora
