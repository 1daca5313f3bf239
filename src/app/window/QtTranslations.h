// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (standard buttons such as Yes and No, the file and colour
// dialogs) in the user's language, from the translations installed with Qt.

#include "model/Texts.h"

namespace tracora {

// Installs Qt's translation for `language` into the running application,
// replacing one installed before. English needs none. Returns false when the
// translation is not installed on this machine.
bool installQtTranslations(Language language);

}  // namespace tracora
