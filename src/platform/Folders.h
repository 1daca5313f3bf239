#pragma once
// The folders the program works with.

#include <QString>

namespace tracora {

struct Folders {
  QString program;  // the executable's folder: language file, manual
  QString data;     // settings file, colour schemes, default macro folder
  QString user;     // default for every "last used" folder

  // Data folder: $TRACORA_DATA_DIR when set, else the user's own
  // application-data folder (a shared folder would let one local user plant
  // settings for another). User folder: the documents folder. Either falls
  // back to the program folder when the system names none.
  static Folders locate();
};

// `folder` with exactly one trailing separator.
QString withTrailingSlash(const QString& folder);

}  // namespace tracora
