// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless Gerber import of the command line:
//   tracora --import-gerber=OUT.trc6 C1=top.gbr C2=bottom.gbr ... drill=holes.xln
// builds a project of one board from the files and writes it.

#include <QString>
#include <QStringList>
#include <iosfwd>

#include "import/BoardImport.h"

namespace tracora {

// Layer code (1..7) of a row name (C1, S1, C2, S2, I1, I2, O, or the German
// K1, B1, K2, B2, U), 8 for "drill", 0 for anything else. Case is ignored.
int importRowOfName(const QString& name);

// The sources named by LAYER=FILE arguments; false with the reason when an
// argument cannot be understood.
bool parseImportAssignments(const QStringList& assignments, ImportSources& sources, QString& error);

// Exit code: 0 everything imported and written; 1 something was left out
// (the board is still written, each item named) or the output could not be
// written; 2 the arguments or no input file could be read. Reasons go to
// `err`.
int runGerberImportCommand(const QString& outputFile, const QStringList& assignments, std::ostream& err);

}  // namespace tracora
