// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/AtomicFileWrite.h"

#include <QSaveFile>

namespace tracora {

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  // The data sits in the device's buffer until flushed; commit() would
  // flush it too, but it renames the temporary file over the target even
  // when that flush failed (a full disk), so flush first and check.
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace tracora
