// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/StarterLibrary.h"

#include <QDir>

namespace tracora {

// Prefers the "macros" folder beside the program. Without it, the path fixed at build time is used
// when TRACORA_STARTER_MACROS is defined.
QString starterMacroFolder(const QString& programFolder) {
  const QString installed = QDir(programFolder).filePath(QStringLiteral("macros"));
  if (QDir(installed).exists()) return installed;
#ifdef TRACORA_STARTER_MACROS
  return QStringLiteral(TRACORA_STARTER_MACROS);
#else
  // Without that definition, the installed path is returned even though it does not exist.
  return installed;
#endif
}

}  // namespace tracora
