#pragma once
// The batch export of the command line: runs without a display.

#include <QString>

#include "model/Texts.h"

namespace tracora {

// The messages for a project file and an export folder that are not usable,
// one per line; empty when both exist.
QString batchExportProblems(const QString& projectFile, const QString& exportFolder);

// Validates, exports, and returns the exit code; reasons go to standard error.
int runBatchExport(const QString& projectFile, const QString& exportFolder, Language language);

}  // namespace tracora
