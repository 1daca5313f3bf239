// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fabrication package from board to zip: build the files, write the
// zip, read every Gerber and drill file back and compare it with the board.

#include <QString>
#include <QStringList>

#include "fab/FabricationCheck.h"
#include "fab/FabricationPackage.h"

namespace tracora {

struct FabricationResult {
  bool written = false;  // the zip exists
  QString error;         // why it was not written
  CheckReport check;     // of the files in the zip
  QStringList names;     // the files in the zip, in order
  bool ok() const { return written && check.ok(); }
};

FabricationResult writeFabricationPackage(const Board& board, const FabricationRequest& request,
                                          const QString& zipPath, const CheckProgress& progress = {});

}  // namespace tracora
