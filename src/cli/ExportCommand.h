// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch export of the command line: runs without a display and never
// writes the settings file.

#include <QString>

namespace tracora {

// Writes the Gerber and drill files of the project into the folder with the
// stored export settings; reasons for failure go to standard error.
// Returns the exit code.
int runBatchExport(const QString& projectFile, const QString& exportFolder);

}  // namespace tracora
