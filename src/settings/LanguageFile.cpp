// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LanguageFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tracora {

Language languageOfLocale(const QLocale& locale) {
  switch (locale.language()) {
    case QLocale::German: return Language::German;
    case QLocale::French: return Language::French;
    default: return Language::English;
  }
}

// When the list of user-interface languages is empty, the system locale itself is used.
QLocale messagesLocale() {
  const QLocale system = QLocale::system();
  const QStringList languages = system.uiLanguages();
  return languages.isEmpty() ? system : QLocale(languages.front());
}

Language readLanguage(const QString& programFolder, const QLocale& locale) {
  const QString path = QDir(programFolder).filePath(QString::fromLatin1(kLanguageFileName));
  // Only a missing file defers to the locale; an existing file decides even when its key is
  // absent.
  if (!QFileInfo(path).isFile()) return languageOfLocale(locale);
  QSettings ini(path, QSettings::IniFormat);
  bool ok = false;
  const int n = ini.value("Sprache/Sprache").toString().trimmed().toInt(&ok);
  // Anything but 0, 1 or 2 gives German. The cast needs Language's values to match these numbers.
  if (!ok || n < 0 || n > 2) return Language::German;
  return static_cast<Language>(n);
}

}  // namespace tracora
