// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace tracora {

Folders Folders::locate() {
  Folders f;
  f.program = installedFilesFolder(QCoreApplication::applicationDirPath());
  const QString fromEnvironment = qEnvironmentVariable("TRACORA_DATA_DIR");
  if (!fromEnvironment.isEmpty()) {
    // cleanPath tidies the value, so "/tmp//x/" becomes "/tmp/x"; callers add a separator with
    // withTrailingSlash.
    f.data = QDir::cleanPath(fromEnvironment);
  } else {
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Qt returns an empty string when the system names no such location, and then the program
    // folder is used instead.
    f.data = appData.isEmpty() ? f.program : QDir::cleanPath(appData);
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  f.user = documents.isEmpty() ? f.program : QDir::cleanPath(documents);
  return f;
}

QString installedFilesFolder(const QString& executableFolder) {
  // Relative, so an installation works wherever its prefix is unpacked.
  const QDir installed(QDir(executableFolder).filePath(QStringLiteral(TRACORA_INSTALLED_FILES)));
  // When the folder does not exist, the executable's folder is returned exactly as passed, without
  // cleanPath.
  return installed.exists() ? QDir::cleanPath(installed.path()) : executableFolder;
}

QString withTrailingSlash(const QString& folder) {
  // All trailing slashes are stripped except a lone "/", then exactly one is added: "a//" gives
  // "a/", "/" stays "/", and an empty string gives "/".
  QString s = folder;
  while (s.endsWith(QLatin1Char('/')) && s.size() > 1) s.chop(1);
  return s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/');
}

}  // namespace tracora
