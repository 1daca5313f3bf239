// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language choice in "SPRACHE.INI" in the program folder, else the
// user's locale.

#include <QLocale>
#include <QString>

#include "model/Texts.h"

namespace tracora {

inline constexpr const char* kLanguageFileName = "SPRACHE.INI";

// German, French or English by the locale's language; English for any other.
Language languageOfLocale(const QLocale& locale);
// The locale of the user's messages: the first of the system's user-interface
// languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG on Linux).
QLocale messagesLocale();

// With a language file: [Sprache] Sprache = 0 German, 1 English, 2 French,
// German when the key or a valid number is missing. Without one the
// language follows the locale, as a Linux program's does.
Language readLanguage(const QString& programFolder, const QLocale& locale = messagesLocale());

}  // namespace tracora
