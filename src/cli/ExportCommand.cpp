// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExportCommand.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "settings/DrcSettingsIni.h"
#include "settings/Settings.h"
#include "cam/BatchExport.h"
#include "fab/WrittenFilesCheck.h"
#include "platform/Folders.h"

namespace tracora {

int runBatchExport(const QString& projectFile, const QString& exportFolder) {
  const Folders folders = Folders::locate();
  const std::unique_ptr<QSettings> ini = openExistingSettingsFile(folders.data);
  BatchExportRequest request = batchExportRequest(projectFile, exportFolder, ini.get());
  // Every written file read back and compared with the board: findings on
  // standard error, the count of agreeing files on standard output.
  request.checkWritten = [excellon = request.excellon](const Board& board, const GerberExportJob& job,
                                                       const GerberExportReport& written, const QString& drillPath,
                                                       std::ostream& err) {
    CheckReport check =
        checkWrittenGerberFiles(board, written.written, written.writtenKinds, job.settings.options, job.camOrigin);
    // A bottom-side HPGL drill file is mirrored about the objects, which the
    // check does not redo: it is left out of the count rather than called agreeing.
    if (excellon.side != DrillSide::BottomHpgl)
      check.files.push_back(checkWrittenDrillFile(board, drillPath, excellon, job.camOrigin));
    for (const QString& problem : check.problems()) err << problem.toLocal8Bit().constData() << '\n';
    std::cout << checkedFilesLine(check.agreeing(), Language::English).toLocal8Bit().constData() << '\n';
    return check.ok();
  };
  return runCamBatchExport(request, std::cerr);
}

}  // namespace tracora
