// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the starter macro library: one ".lmk" file per row of the footprint
// table, below the folder given (data/macros in the source tree). With
// --bottom-only the through-hole pads are copper on C2 alone (a library for
// single-sided boards) instead of plated through.
//
//   tracora-footprints data/macros
//   tracora-footprints --bottom-only ~/macros/single-sided
#include <QCoreApplication>
#include <cstdio>

#include "Footprints.h"
#include "editor/LabelStrokes.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool bottomOnly = argc == 3 && QByteArray(argv[1]) == "--bottom-only";
  if (argc != 2 && !bottomOnly) {
    std::fprintf(stderr, "usage: tracora-footprints [--bottom-only] <output folder>\n");
    return 2;
  }
  QString error;
  if (!tracora::footprints::writeStarterLibrary(QString::fromLocal8Bit(argv[argc - 1]),
                                                tracora::labelStrokeGenerator(), &error, bottomOnly)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  std::printf("%zu macros written\n", tracora::footprints::footprintTable().size());
  return 0;
}
