// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/WrittenFilesCheck.h"

#include <QFile>
#include <algorithm>
#include <QFileInfo>

#include "fab/ExpectedGerber.h"

namespace tracora {
namespace {

// Only on failure is *why set, and *bytes is then left as it was; on success the whole file
// replaces *bytes.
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
  // Paths and kinds pair by position, and entries past the shorter list go unchecked: three paths
  // with two kinds check two files.
  const size_t count = std::min(size_t(paths.size()), kinds.size());
  // One walk over the objects for all files.
  const ExpectedLayers layers = expectedLayers(board);
  return checkFilesInParallel(
      count,
      [&](size_t k) {
        const QString name = QFileInfo(paths[qsizetype(k)]).fileName();
        QByteArray bytes;
        QString why;
        // A file that cannot be opened becomes a failed check for that file alone; the other files
        // are still checked.
        if (!readWhole(paths[qsizetype(k)], &bytes, &why)) return FileCheck{name, false, name + ": cannot be read back: " + why};
        return checkGerberFile(board, kinds[k], options, useOrigin, name, bytes, &layers);
      },
      [](size_t) { return true; });
}

FileCheck checkWrittenDrillFile(const Board& board, const QString& path, const ExcellonOptions& options,
                                bool useOrigin) {
  const QString name = QFileInfo(path).fileName();
  QByteArray bytes;
  QString why;
  // As for Gerber files, a file that cannot be opened is a failed check naming the reason, not an
  // exception.
  if (!readWhole(path, &bytes, &why)) return {name, false, name + ": cannot be read back: " + why};
  return checkDrillFile(board, options, useOrigin, name, bytes);
}

}  // namespace tracora
