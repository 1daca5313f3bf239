// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders the program works with.

#include <QString>

namespace tracora {

struct Folders {
  QString program;  // the program's own files: language file, manual
  QString data;     // settings file, colour schemes, default macro folder
  QString user;     // default for every "last used" folder

  // Program folder: the executable's folder, or the installed files folder
  // when the executable was installed beside one (see installedFilesFolder).
  // Data folder: $TRACORA_DATA_DIR when set, else the user's own
  // application-data folder (a shared folder would let one local user plant
  // settings for another). User folder: the documents folder. Either falls
  // back to the program folder when the system names none.
  static Folders locate();
};

// The folder an installation puts the program's own files in, "../share/tracora"
// from the executable's folder, when it exists; else the executable's folder
// itself, as in a build tree.
QString installedFilesFolder(const QString& executableFolder);

// `folder` with exactly one trailing separator.
QString withTrailingSlash(const QString& folder);

}  // namespace tracora
