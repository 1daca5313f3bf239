// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless footprint conversion of the command line:
//   tracora --convert-footprints=OUTDIR PATH...
// converts KiCad footprints (".kicad_mod" files or ".pretty" folders) into
// macro files below OUTDIR.

#include <QString>
#include <QStringList>
#include <iosfwd>

namespace tracora {

// Prints one line per footprint that was not converted or was converted
// with a loss to `out`, reasons for unreadable arguments and a summary to
// `err`. Exit code: 0 all converted, 1 some not, 2 nothing readable.
int runConvertFootprintsCommand(const QString& outFolder, const QStringList& paths, std::ostream& out,
                                std::ostream& err);

}  // namespace tracora
