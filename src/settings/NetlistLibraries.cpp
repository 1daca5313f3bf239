// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/NetlistLibraries.h"

#include <QDir>
#include <QFileInfo>

#include "settings/StarterLibrary.h"

namespace tracora {

FootprintLibraries netlistFootprintLibraries(const AppSettings& settings, const QString& programFolder) {
  FootprintLibraries libraries;
  libraries.kicadFolders = settings.footprintLibraries;
  // The user's folder holds the starter macros once installed, maybe edited;
  // the shipped library answers when it is not.
  libraries.macroFolders << settings.macroRoot << starterMacroFolder(programFolder);
  return libraries;
}

FootprintLibraries storedNetlistFootprintLibraries(const Folders& folders) {
  const std::unique_ptr<QSettings> ini = openExistingSettingsFile(folders.data);
  return netlistFootprintLibraries(ini ? readSettings(*ini, Language::English, folders)
                                       : AppSettings::defaults(Language::English, folders),
                                   folders.program);
}

}  // namespace tracora
