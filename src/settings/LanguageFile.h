// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language choice in "SPRACHE.INI" in the program folder.

#include <QString>

#include "model/Texts.h"

namespace tracora {

inline constexpr const char* kLanguageFileName = "SPRACHE.INI";

// [Sprache] Sprache = 0 German, 1 English, 2 French; German when the file,
// the key or a valid number is missing.
Language readLanguage(const QString& programFolder);

}  // namespace tracora
