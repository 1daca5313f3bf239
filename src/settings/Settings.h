// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shell's keys of the settings file "TRACORA60.INI", with their defaults.

#include <QSettings>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "model/Texts.h"
#include "platform/Folders.h"

namespace tracora {

inline constexpr const char* kSettingsFileName = "TRACORA60.INI";

enum class FolderKind { Layout, Gerber, Bitmap, Template, Hpgl };
inline constexpr int kFolderKindCount = 5;

struct FolderSetting {
  QString fixed;  // empty: remember the last used folder
  QString last;
  friend bool operator==(const FolderSetting&, const FolderSetting&) = default;
};

struct AppSettings {
  // [Window]
  int windowX = 10, windowY = 10, windowW = 600, windowH = 400;
  bool windowMax = true;
  // [Optionen]
  bool autoSave = false;
  int autoSaveTime = 300000;  // ms
  int colourScheme = 0;
  bool boardZoom = false;
  int undo = 50;
  int imaxCu = 35;
  int imaxDt = 20;
  bool macroAsComponent = true;
  bool idVisibleDefault = true, valueVisibleDefault = true;
  int drillColour = 0;
  bool blinkTest = true;
  bool testRubberbands = false;
  // Rubberbands whose two pads copper already joins are not drawn.
  bool hideJoinedRubberbands = true;
  bool limitTextHeight = false;
  bool idValueFlip = true;
  bool optimiseTracks = true;
  bool originTop = false;
  bool ctrlToCapture = true;
  bool doubleClickCapture = true;
  bool groundPlaneDark = true;
  bool allGroundPlanes = true;
  bool camOrigin = true;
  bool crossDiagonal = true, crossTextBox = true, crossTextBig = false, crossTransparent = true,
       crossTextBlack = true;
  QString hotkeys;  // 15 letters, "_" = none
  bool transparent = false;
  bool capture = true;
  int rubberbandCapture = 0;
  int gridMarks = 4;
  bool dotGrid = false;
  bool gridVisible = true;
  int rotationAngle = 450, userRotationAngle = 225;  // tenths of a degree
  bool mil = false;
  int macroPanelWidth = 176, macroTreeHeight = 350;
  int componentPanelWidth = 124;
  bool showMacroPanel = true, showDrcPanel = false, showPropertiesPanel = false, showComponentPanel = false,
       showSelectorPanel = false;
  // [Settings]
  int trackWidth = 8000;
  int padOuter = 18000, padDrill = 6000;
  int smdX = 9000, smdY = 18000;
  // [Ordner]
  std::array<FolderSetting, kFolderKindCount> folders;
  bool equalDir = true;
  QString macroRoot;
  QString macroFolder;
  // Further footprint folders shown in the macro library (KiCad's library).
  QStringList footprintLibraries;
  // [MRU]
  QStringList recentFiles;
  // [RasterHotkeys] 1..9
  std::array<int, 9> gridHotkeys{10002545, 10001275, 10006354, 10031753, 10158752,
                                 20793754, 23968753, 10001005, 10000105};
  // [PRINT_CORRECTION]
  int printCorrectionX = 1000000, printCorrectionY = 1000000;
  // [Excellon]
  int excellonFileExtension = 0;
  // [Plugin]
  QString pluginExe;

  // The defaults that depend on the language and the folders.
  static AppSettings defaults(Language language, const Folders& folders);

  FolderSetting& folder(FolderKind kind) { return folders[static_cast<size_t>(kind)]; }
  const FolderSetting& folder(FolderKind kind) const { return folders[static_cast<size_t>(kind)]; }

  friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

QString defaultHotkeys(Language language);
QString defaultMacroRoot(const Folders& folders);

// Opens the settings file in the data folder (Windows-style ini).
std::unique_ptr<QSettings> openSettingsFile(const QString& dataFolder);
// For the headless commands, which only read: the settings file of the data
// folder when there is one, else null (so that nothing creates it).
std::unique_ptr<QSettings> openExistingSettingsFile(const QString& dataFolder);

// Missing keys keep their defaults.
AppSettings readSettings(QSettings& ini, Language language, const Folders& folders);
// Writes every key; the MRU section is erased and rewritten.
void writeSettings(QSettings& ini, const AppSettings& settings);

}  // namespace tracora
