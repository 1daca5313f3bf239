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
  Project project;
  applyLoadedProject(project, std::move(*result.project), false);
  std::fputs(describeProject(project).toUtf8().constData(), stdout);
  return 0;
}

}  // namespace tracora
