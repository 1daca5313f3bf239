// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/RecentFiles.h"

#include <QFileInfo>

namespace tracora {

void addRecentFile(QStringList& recent, const QString& path) {
  if (path.isEmpty()) return;
  // Stored as an absolute path, so the same file reached through two different relative paths
  // gives only one entry.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // Removing the entry before prepending moves a reopened file to the front: A,B,C,D plus C gives
  // C,A,B,D; adding E then gives E,C,A,B and drops D.
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > kMaxRecentFiles) recent.removeLast();
}

bool pruneRecentFiles(QStringList& recent) {
  // removeIf returns how many entries it removed, so the result tells the caller whether the
  // stored list needs writing back.
  const auto removed = recent.removeIf([](const QString& p) { return !QFileInfo::exists(p); });
  return removed > 0;
}

}  // namespace tracora
