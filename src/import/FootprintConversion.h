// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Converting KiCad footprints into macro files: the footprints of files and
// ".pretty" folders, each written as a ".lmk" macro, with a report of what
// could not be converted or was converted with a loss.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>

#include "import/KicadFootprint.h"

namespace tracora {

struct FootprintMacro {
  ObjectList objects;  // moved so that the macro's reference point is (0, 0)
  std::string description1;  // KiCad's description, ANSI, at most 50 bytes
  std::string description2;  // KiCad's keywords
};
// The macro of a footprint that was read.
FootprintMacro macroFromFootprint(FootprintImport footprint);

// The ".kicad_mod" files named by paths (files, or ".pretty" folders whose
// footprints are taken), sorted per folder; paths that are neither go to
// *unreadable.
QStringList footprintFiles(const QStringList& paths, QStringList* unreadable);

struct FootprintConversionReport {
  int found = 0;
  int converted = 0;  // written, with or without a loss
  int withLoss = 0;
  int withPasteLossOnly = 0;  // of withLoss: only the paste mask differs
  QStringList lines;  // "<file>: not converted: ..." or "<file>: converted with loss: ..."
  std::map<std::string, int> footprintsPerCause;  // losses, and "not converted" failures
  QStringList unreadable;  // arguments that are no footprint file or library folder
  bool cancelled = false;
};

// Converts every footprint of paths into outFolder: a footprint of a
// library "X.pretty" goes to outFolder/X/<file name>.lmk, a single file to
// outFolder/<file name>.lmk. progress(done, total) is asked after each
// footprint and stops the run when it returns false.
FootprintConversionReport convertFootprints(const QStringList& paths, const QString& outFolder,
                                            const FootprintImportOptions& options = {},
                                            const std::function<bool(int, int)>& progress = {});

}  // namespace tracora
