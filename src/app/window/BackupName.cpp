// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/BackupName.h"

#include <QFileInfo>

namespace tracora {

// The suffix is whatever follows the last dot, and it is cut together with that dot: "amp.trc"
// gives "amp.trc6", and "amp" gives "amp.trc6".
QString withTrc6Extension(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  QString base = path;
  if (!suffix.isEmpty()) base.chop(suffix.size() + 1);
  return base + QStringLiteral(".trc6");
}

// The comparison ignores case, so ".TRC6" counts as well.
bool hasTrc6Extension(const QString& path) {
  return QFileInfo(path).suffix().compare(QLatin1String("trc6"), Qt::CaseInsensitive) == 0;
}

// ".bak" is recognised in any case.
QString backupFileName(const QString& projectFile) {
  if (projectFile.isEmpty()) return {};
  if (QFileInfo(projectFile).suffix().compare(QLatin1String("bak"), Qt::CaseInsensitive) == 0) return {};
  return withTrc6Extension(projectFile) + QStringLiteral(".bak");
}

}  // namespace tracora
