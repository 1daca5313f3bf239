// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileFilter.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace tracora {

QString filterExtension(const QString& filter) {
  // Captures what follows the first "(*." up to a blank, '*', '?' or ')': "(*.drl *.DRL)" gives
  // "drl", and "(*)" gives no match.
  static const QRegularExpression firstPattern(QStringLiteral("\\(\\s*\\*\\.([^\\s*?)]+)"));
  const QRegularExpressionMatch m = firstPattern.match(filter);
  return m.hasMatch() ? m.captured(1) : QString();
}

QString withFilterExtension(const QString& path, const QString& filters, int index) {
  const QStringList list = filters.split(QStringLiteral(";;"));
  // An empty path, a path that already has a suffix, or an index outside the filter list is
  // returned unchanged.
  if (path.isEmpty() || index < 0 || index >= list.size() || !QFileInfo(path).suffix().isEmpty()) return path;
  const QString extension = filterExtension(list[index]);
  return extension.isEmpty() ? path : path + '.' + extension;
}

}  // namespace tracora
