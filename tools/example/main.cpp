// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the bundled example project.
//
//   tracora-example examples/example.trc6
#include <QCoreApplication>
#include <cstdio>

#include "ExampleBoard.h"
#include "io/ProjectFile.h"

// Builds the example project and saves it to the one path on the command line. It exits with 2
// unless exactly one path is given, with 1 when the autorouter leaves a connection unrouted or
// saving fails (the save error is printed), and with 0 on success.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tracora-example <project file>\n");
    return 2;
  }
  std::optional<tracora::Project> project = tracora::example::makeExampleProject();
  if (!project) {
    std::fprintf(stderr, "tracora-example: the autorouter found no way for a connection\n");
    return 1;
  }
  QString error;
  if (!tracora::saveProjectFile(*project, QString::fromLocal8Bit(argv[1]), false, tracora::Language::English,
                                &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
