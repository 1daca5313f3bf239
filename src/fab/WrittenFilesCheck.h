// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check of files the Gerber and drill exports have written to disk:
// each is read from its file, back through the import, and compared with
// the board (see FabricationCheck).

#include <QString>
#include <QStringList>
#include <vector>

#include "fab/FabricationCheck.h"

namespace tracora {

CheckReport checkWrittenGerberFiles(const Board& board, const QStringList& paths, const std::vector<GerberKind>& kinds,
                                    const GerberOptions& options, bool useOrigin);
FileCheck checkWrittenDrillFile(const Board& board, const QString& path, const ExcellonOptions& options,
                                bool useOrigin);

}  // namespace tracora
