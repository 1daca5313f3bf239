// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FabricationCommand.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "settings/Settings.h"
#include "cam/CamSettings.h"
#include "fab/FabricationRun.h"
#include "io/ProjectFile.h"
#include "model/Ansi.h"
#include "platform/Folders.h"

namespace tracora {
namespace {

// Every message goes to standard error in the local 8-bit encoding, one per line.
void print(const QString& message) { std::cerr << message.toLocal8Bit().constData() << '\n'; }

}  // namespace

int runFabricationCommand(const CommandLine& cl) {
  ReadOptions readOptions;
  readOptions.language = Language::English;
  ReadResult read = readProjectFile(cl.file, readOptions);
  if (!read.ok()) {
    // An empty reason from the reader is replaced by a generic one naming the file.
    print(read.error.isEmpty() ? QStringLiteral("cannot read %1").arg(cl.file)
                               : QString(read.error).replace('\r', '\n'));
    return 2;
  }
  Project project;
  // Loaded into a Project so that active() and the boards list are available.
  applyLoadedProject(project, std::move(*read.project), false);
  // fabBoard is 1-based, and 0 or less means the active board; a number beyond the count gives
  // null, so --board=3 on a two-board project reports "has no board 3 (it has 2)" and exits 1.
  const Board* board =
      cl.fabBoard > 0
          ? (cl.fabBoard <= int(project.boards.size()) ? project.boards[size_t(cl.fabBoard - 1)].get() : nullptr)
          : project.active();
  if (!board) {
    print(QStringLiteral("%1 has no board %2 (it has %3)").arg(cl.file).arg(cl.fabBoard).arg(project.boards.size()));
    return 1;
  }

  FabricationRequest request;
  request.projectName = QFileInfo(cl.file).completeBaseName();
  request.boardName = request.projectName;
  // Only with several boards is the trimmed board name appended, as in "project-Main".
  if (project.boards.size() > 1) request.boardName += '-' + fromAnsi(board->name).trimmed();
  // The stored mask offsets, read only.
  const Folders folders = Folders::locate();
  // Without a settings file request.gerber keeps its default options.
  if (const std::unique_ptr<QSettings> ini = openExistingSettingsFile(folders.data))
    request.gerber = readGerberSettings(*ini).options;

  request.throughHolePlacements = cl.fabThroughHole;
  const FabricationResult result = writeFabricationPackage(*board, request, cl.fabZip);
  if (!result.written) {
    print(QStringLiteral("%1 not written: %2").arg(cl.fabZip, result.error));
    return 1;
  }
  for (const QString& warning : result.warnings) print(QStringLiteral("warning: ") + warning);
  for (const QString& problem : result.check.problems()) print(problem);
  // The count of disagreeing files is all files minus the agreeing ones; failedPackageLine reports
  // result.keptAs, and the exit code is 1.
  if (!result.check.ok()) {
    print(QStringLiteral("%1 not written: %2 of %3 files do not agree with the board")
              .arg(cl.fabZip)
              .arg(result.check.files.size() - size_t(result.check.agreeing()))
              .arg(result.check.files.size()));
    print(failedPackageLine(result.keptAs, Language::English));
    return 1;
  }
  return 0;
}

}  // namespace tracora
