// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The package's other files held against the board: bom.csv and
// positions.csv hold every component exactly once with the ID, value,
// package, place, rotation and side its own data give; the job file gives
// the outline's size, the layer count and the function of every file;
// README.txt names the origin the files use. Expectations come from the
// component and outline objects, not from the writers' lists.

#include <QByteArray>
#include <QString>

#include "fab/FabricationCheck.h"

namespace tracora {

struct FabricationPackage;

FileCheck checkPartList(const Board& board, const QString& name, const QByteArray& bytes);
FileCheck checkPlacements(const Board& board, const QString& name, const QByteArray& bytes, bool throughHole);
FileCheck checkJobFile(const Board& board, const FabricationPackage& package, const QString& name,
                       const QByteArray& bytes);
FileCheck checkReadme(const Board& board, const FabricationPackage& package, const QString& name,
                      const QByteArray& bytes);

}  // namespace tracora
