// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LanguageFile.h"

#include <QDir>
#include <QSettings>

namespace tracora {

Language readLanguage(const QString& programFolder) {
  QSettings ini(QDir(programFolder).filePath(QString::fromLatin1(kLanguageFileName)), QSettings::IniFormat);
  bool ok = false;
  const int n = ini.value("Sprache/Sprache").toString().trimmed().toInt(&ok);
  if (!ok || n < 0 || n > 2) return Language::German;
  return static_cast<Language>(n);
}

}  // namespace tracora
