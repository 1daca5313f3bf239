// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/InfoCommand.h"

#include <cstdio>

#include "io/ProjectFile.h"
#include "io/ProjectSummary.h"

namespace tracora {

int runInfoCommand(const QString& path) {
  ReadResult result = readProjectFile(path);
  if (!result.ok()) {
    std::fprintf(stderr, "%s\n", qPrintable(QString(result.error).replace('\r', '\n')));
    return 2;  // the input cannot be read, as for every headless command
  }
  // The process ends after the summary: freeing a large project object by
  // object would take longer than reading it, so it stays (reachable) until
  // the system takes the memory back.
  static Project* kept = nullptr;
  kept = new Project;
  applyLoadedProject(*kept, std::move(*result.project), false);
  result.project.reset();
  std::fputs(describeProject(*kept).toUtf8().constData(), stdout);
  return 0;
}

}  // namespace tracora
