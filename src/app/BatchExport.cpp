// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BatchExport.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "app/DrcSettingsIni.h"
#include "app/Settings.h"
#include "cam/BatchExport.h"
#include "platform/Folders.h"

namespace tracora {

int runBatchExport(const QString& projectFile, const QString& exportFolder) {
  const Folders folders = Folders::locate();
  // Only read: a settings object that is never given a value writes nothing.
  std::unique_ptr<QSettings> ini;
  if (QFileInfo(QDir(folders.data).filePath(QString::fromLatin1(kSettingsFileName))).isFile())
    ini = openSettingsFile(folders.data);
  if (ini) usePlaneEdgeDistanceOf(*ini);
  return runCamBatchExport(batchExportRequest(projectFile, exportFolder, ini.get()), std::cerr);
}

}  // namespace tracora
