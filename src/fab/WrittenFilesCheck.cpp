// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/WrittenFilesCheck.h"

#include <QFile>
#include <QFileInfo>

namespace tracora {
namespace {

bool readWhole(const QString& path, QByteArray* bytes, QString* why) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *why = f.errorString();
    return false;
  }
  *bytes = f.readAll();
  return true;
}

}  // namespace

CheckReport checkWrittenGerberFiles(const Board& board, const QStringList& paths, const std::vector<GerberKind>& kinds,
                                    const GerberOptions& options, bool useOrigin) {
  CheckReport report;
  for (qsizetype i = 0; i < paths.size() && size_t(i) < kinds.size(); ++i) {
    const QString name = QFileInfo(paths[i]).fileName();
    QByteArray bytes;
    QString why;
    if (!readWhole(paths[i], &bytes, &why))
      report.files.push_back({name, false, name + ": cannot be read back: " + why});
    else
      report.files.push_back(
          checkGerberFile(board, kinds[size_t(i)], options, useOrigin, name, bytes));
  }
  return report;
}

FileCheck checkWrittenDrillFile(const Board& board, const QString& path, const ExcellonOptions& options,
                                bool useOrigin) {
  const QString name = QFileInfo(path).fileName();
  QByteArray bytes;
  QString why;
  if (!readWhole(path, &bytes, &why)) return {name, false, name + ": cannot be read back: " + why};
  return checkDrillFile(board, options, useOrigin, name, bytes);
}

}  // namespace tracora
