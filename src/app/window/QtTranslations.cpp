// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tracora {

namespace {
// Only German and French load a Qt translation; the null result for every other language means no
// translator is installed.
const char* qtLanguageCode(Language language) {
  switch (language) {
    case Language::German: return "de";
    case Language::French: return "fr";
    default: return nullptr;
  }
}
}  // namespace

bool installQtTranslations(Language language) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  const QString name = QStringLiteral("QtTranslations");
  // The translator from an earlier call is found by its object name. Deleting it uninstalls it, so
  // calling again replaces the translation instead of stacking a second one.
  delete app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly);  // removes itself from the app
  const char* code = qtLanguageCode(language);
  // English: the old translation is gone and none is needed, so this counts as success.
  if (!code) return true;
  auto* translator = new QTranslator(app);
  translator->setObjectName(name);
  if (!translator->load(QStringLiteral("qtbase_") + QLatin1String(code),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // The failed translator is deleted so it does not stay behind as a child of the application;
    // since the old one was already removed, Qt's texts fall back to English.
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace tracora
