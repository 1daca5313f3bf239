// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/ZipArchive.h"

#include <zip.h>

#include <QFile>

namespace tracora {
namespace {

QString zipError(zip_t* archive) { return QString::fromLocal8Bit(zip_strerror(archive)); }

}  // namespace

bool writeZip(const QString& path, const std::vector<ZipMember>& members, const QDateTime& stamp, QString* error) {
  int code = 0;
  const QByteArray file = QFile::encodeName(path);
  zip_t* archive = zip_open(file.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    if (error) *error = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return false;
  }
  // The members' bytes stay with the caller until zip_close has read them.
  const time_t when = time_t(stamp.toSecsSinceEpoch());
  for (const ZipMember& m : members) {
    zip_source_t* source = zip_source_buffer(archive, m.bytes.constData(), zip_uint64_t(m.bytes.size()), 0);
    const QByteArray name = m.name.toUtf8();
    const zip_int64_t index = source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (source) zip_source_free(source);
      if (error) *error = zipError(archive);
      zip_discard(archive);
      return false;
    }
    zip_file_set_mtime(archive, zip_uint64_t(index), when, 0);
    // The fastest deflate: Gerber text shrinks nearly as well as with the best.
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
  }
  // zip_close writes a temporary file beside the target and renames it.
  if (zip_close(archive) != 0) {
    if (error) *error = zipError(archive);
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace tracora
