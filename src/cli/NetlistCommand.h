// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless netlist import of the command line:
//   tracora --import-netlist=NETLIST FILE [--out=OUT.trc6] [--place-missing]
// imports the netlist into the active board of FILE, prints the report and,
// with --out, writes the project with the connections to OUT.trc6. With
// --place-missing the components missing on the board are first placed
// from the library beside the board (see NetlistPlacement.h).

#include <QString>
#include <iosfwd>

#include "import/FootprintLookup.h"

namespace tracora {

// The report goes to `out`, reasons to `err`. Components are placed from
// `placeFrom` when given. Exit code: 0 every component and pad matched
// (after placing: every missing component placed and all its pads found),
// 1 something did not match (the report names it) or OUT.trc6 could not
// be written, 2 FILE or NETLIST is unreadable.
int runNetlistImportCommand(const QString& netlistFile, const QString& projectFile, const QString& outputFile,
                            std::ostream& out, std::ostream& err, const FootprintLibraries* placeFrom = nullptr);

}  // namespace tracora
