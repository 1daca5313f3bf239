// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/KicadLibraryFolder.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace tracora {

QString systemKicadFootprintFolder() {
  // The KICAD6 variable is checked before the older name, so it wins when both are set; a variable
  // set to anything but an existing folder is skipped.
  for (const char* variable : {"KICAD6_FOOTPRINT_DIR", "KICAD_FOOTPRINT_DIR"}) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QFileInfo(value).isDir()) return value;
  }
  // Returns the first "kicad/footprints" folder among the shared data folders, or an empty string
  // when none has it.
  return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("kicad/footprints"),
                                QStandardPaths::LocateDirectory);
}

}  // namespace tracora
