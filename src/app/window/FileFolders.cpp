// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/FileFolders.h"

#include <QFileInfo>

namespace tracora {

QString startFolder(const AppSettings& s, FolderKind kind) {
  // With equalDir set, every kind reads the layout folder's setting, and its own setting is
  // ignored.
  const FolderSetting& f = s.folder(s.equalDir ? FolderKind::Layout : kind);
  return f.fixed.isEmpty() ? f.last : f.fixed;
}

void rememberFolder(AppSettings& s, FolderKind kind, const QString& chosenFile) {
  // An empty name leaves the remembered folder unchanged.
  if (chosenFile.isEmpty()) return;
  // The file's folder is stored, so "/a/b/x.lay" stores "/a/b".
  s.folder(s.equalDir ? FolderKind::Layout : kind).last = QFileInfo(chosenFile).absolutePath();
}

}  // namespace tracora
