// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/FabricationRun.h"

#include "fab/ZipArchive.h"

namespace tracora {

FabricationResult writeFabricationPackage(const Board& board, const FabricationRequest& request, const QString& zipPath,
                                          const CheckProgress& progress) {
  FabricationResult result;
  const FabricationPackage package = buildFabricationPackage(board, request);
  if (!package.ok()) {
    result.error = package.error;
    return result;
  }
  std::vector<ZipMember> members;
  members.reserve(package.files.size());
  for (const FabFile& f : package.files) {
    members.push_back({f.name, f.bytes});
    result.names << f.name;
  }
  if (!writeZip(zipPath, members, package.created, &result.error)) return result;
  result.written = true;
  // The files are checked as they lie in the zip: the same bytes.
  result.check = checkFabricationPackage(board, package, progress);
  return result;
}

}  // namespace tracora
