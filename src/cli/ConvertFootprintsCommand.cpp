// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ConvertFootprintsCommand.h"

#include <QDir>
#include <ostream>

#include "import/FootprintConversion.h"

namespace tracora {

int runConvertFootprintsCommand(const QString& outFolder, const QStringList& paths, std::ostream& out,
                                std::ostream& err) {
  // Both an output folder and at least one path are required; missing either is a usage error with
  // exit code 2, and nothing has been created on disk yet.
  if (outFolder.isEmpty() || paths.isEmpty()) {
    err << "tracora: --convert-footprints=OUTDIR needs footprint files or .pretty folders\n";
    return 2;
  }
  // mkpath creates every missing parent folder and succeeds when the folder already exists, so
  // only a real failure to create it stops the run.
  if (!QDir().mkpath(outFolder)) {
    err << "tracora: " << outFolder.toStdString() << ": the folder cannot be created\n";
    return 2;
  }
  const FootprintConversionReport report = convertFootprints(paths, outFolder);
  for (const QString& path : report.unreadable)
    err << "tracora: " << QDir::toNativeSeparators(path).toStdString()
        << ": neither a .kicad_mod file nor a folder of them\n";
  for (const QString& line : report.lines) out << line.toStdString() << '\n';
  out.flush();
  // The summary goes to err even on full success, which keeps `out` to the per-footprint lines
  // alone.
  err << "tracora: " << report.converted << " of " << report.found << " footprints converted, " << report.withLoss
      << " of them with a loss\n";
  // Nothing converted gives 2; otherwise 0 needs every found footprint converted and no unreadable
  // argument, so 5 of 6 converted, or 6 of 6 with one unreadable path, gives 1.
  if (report.converted == 0) return 2;
  return report.converted == report.found && report.unreadable.isEmpty() ? 0 : 1;
}

}  // namespace tracora
