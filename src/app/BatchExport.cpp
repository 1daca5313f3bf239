#include "app/BatchExport.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace tracora {

QString batchExportProblems(const QString& projectFile, const QString& exportFolder) {
  QString message;
  // The texts of this report are English in every language.
  if (projectFile.isEmpty() || !QFileInfo(projectFile).isFile())
    message += text(TextId::InvalidFilename, Language::English).arg(projectFile) + QLatin1Char('\n');
  if (exportFolder.isEmpty() || !QFileInfo(exportFolder).isDir())
    message += text(TextId::InvalidExportpath, Language::English).arg(exportFolder) + QLatin1Char('\n');
  return message;
}

int runBatchExport(const QString& projectFile, const QString& exportFolder, Language language) {
  QString message = batchExportProblems(projectFile, exportFolder);
  // The Gerber and drill writers are not part of this program yet; saying so
  // is better than exiting as if files had been written.
  if (message.isEmpty()) message = text(TextId::BatchExportUnavailable, language) + QLatin1Char('\n');
  std::fputs(message.toLocal8Bit().constData(), stderr);
  return 1;
}

}  // namespace tracora
