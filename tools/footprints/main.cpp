// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the starter macro library: one ".lmk" file per row of the footprint
// table, below the folder given (data/macros in the source tree).
//
//   tracora-footprints data/macros
#include <QCoreApplication>
#include <cstdio>

#include "Footprints.h"
#include "editor/LabelStrokes.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tracora-footprints <output folder>\n");
    return 2;
  }
  QString error;
  if (!tracora::footprints::writeStarterLibrary(QString::fromLocal8Bit(argv[1]), tracora::labelStrokeGenerator(),
                                                &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  std::printf("%zu macros written\n", tracora::footprints::footprintTable().size());
  return 0;
}
