// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/FabricationRun.h"

#include <QFile>
#include <filesystem>
#include <system_error>

#include "fab/ZipArchive.h"

namespace tracora {
namespace {

// Over an older file of that name, in one step.
bool moveOver(const QString& from, const QString& to, QString* error) {
  // The error_code overload reports failure instead of throwing. Paths go through UTF-16, so names
  // outside ASCII reach the file system unchanged.
  std::error_code e;
  std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), e);
  if (e) *error = QString::fromStdString(e.message());
  return !e;
}

}  // namespace

QString failedPackagePath(const QString& zipPath) {
  // The ending is matched without regard to case: "OUT.ZIP" becomes "OUT.failed.zip".
  if (zipPath.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) return zipPath.chopped(4) + ".failed.zip";
  return zipPath + ".failed.zip";
}

FabricationResult writeFabricationPackage(const Board& board, const FabricationRequest& request, const QString& zipPath,
                                          const CheckProgress& progress) {
  // A build error gives a result with written false, an empty check and no zip.
  const FabricationPackage package = buildFabricationPackage(board, request);
  if (!package.ok()) {
    FabricationResult result;
    result.error = package.error;
    return result;
  }
  return writeCheckedPackage(board, package, zipPath, progress);
}

FabricationResult writeCheckedPackage(const Board& board, const FabricationPackage& package, const QString& zipPath,
                                      const CheckProgress& progress) {
  FabricationResult result;
  result.warnings = package.warnings;
  std::vector<ZipMember> members;
  members.reserve(package.files.size());
  for (const FabFile& f : package.files) {
    members.push_back({f.name, f.bytes});
    result.names << f.name;
  }
  // The zip lives under the ".part" name until the check passes. Every failure path removes it, so
  // a half-written or cancelled zip never takes the final name.
  const QString temporary = zipPath + ".part";
  if (!writeZip(temporary, members, package.created, &result.error)) {
    QFile::remove(temporary);
    return result;
  }
  // The files are checked as they lie in the zip: the same bytes.
  result.check = checkFabricationPackage(board, package, progress);
  if (result.check.cancelled) {
    QFile::remove(temporary);
    result.error = QStringLiteral("the check was cancelled");
    return result;
  }
  // A zip that fails the check is still written, but only under the failed name. ok() is then
  // false while written is true.
  const QString target = result.check.ok() ? zipPath : failedPackagePath(zipPath);
  if (!moveOver(temporary, target, &result.error)) {
    QFile::remove(temporary);
    return result;
  }
  result.written = true;
  result.keptAs = target;
  return result;
}

}  // namespace tracora
