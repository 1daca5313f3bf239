// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Settings.h"

#include "editor/ModeHotkeys.h"
#include "import/KicadLibraryFolder.h"

#include <QDir>
#include <QFileInfo>

namespace tracora {
namespace {

// The scalar keys, as one table so reading and writing cannot drift apart.
struct BoolKey {
  // One settings key holding a flag: its group/key path and a pointer to the AppSettings member.
  // readSettings and writeSettings walk the same entries, so a key added here is both read and
  // written.
  const char* path;
  bool AppSettings::*field;
};
// The same for an integer member, stored and read back as a plain decimal number.
struct IntKey {
  const char* path;
  int AppSettings::*field;
};

// Each flag is written as 1 or 0 and read back as true for any nonzero integer. A missing key or
// text that is not a number keeps the member's current value.
constexpr BoolKey kBoolKeys[] = {
    {"Window/WindowMax", &AppSettings::windowMax},
    {"Optionen/AutoSave", &AppSettings::autoSave},
    {"Optionen/PlatinenZoom", &AppSettings::boardZoom},
    {"Optionen/Bauteil", &AppSettings::macroAsComponent},
    {"Optionen/BezSichtbarDefault", &AppSettings::idVisibleDefault},
    {"Optionen/WertSichtbarDefault", &AppSettings::valueVisibleDefault},
    {"Optionen/BlinkTest", &AppSettings::blinkTest},
    {"Optionen/TestLuftlinien", &AppSettings::testRubberbands},
    {"Optionen/VerbundeneLuftlinienAusblenden", &AppSettings::hideJoinedRubberbands},
    {"Optionen/SchrifthoeheBegrenzen", &AppSettings::limitTextHeight},
    {"Optionen/BezWertFlip", &AppSettings::idValueFlip},
    {"Optionen/TracksOptimieren", &AppSettings::optimiseTracks},
    {"Optionen/NullpunktOben", &AppSettings::originTop},
    {"Optionen/StrgZumFangen", &AppSettings::ctrlToCapture},
    {"Optionen/DoppelklickZumFangen", &AppSettings::doubleClickCapture},
    {"Optionen/AutoMasseDunkel", &AppSettings::groundPlaneDark},
    {"Optionen/AlleAutoMassen", &AppSettings::allGroundPlanes},
    {"Optionen/CAM_Nullpunkt", &AppSettings::camOrigin},
    {"Optionen/FK_Diagonal", &AppSettings::crossDiagonal},
    {"Optionen/FK_TextBox", &AppSettings::crossTextBox},
    {"Optionen/FK_TextBig", &AppSettings::crossTextBig},
    {"Optionen/FK_Transparent", &AppSettings::crossTransparent},
    {"Optionen/FK_TextBlack", &AppSettings::crossTextBlack},
    {"Optionen/Transparent", &AppSettings::transparent},
    {"Optionen/Fang", &AppSettings::capture},
    {"Optionen/Punktraster", &AppSettings::dotGrid},
    {"Optionen/RasterSichtbar", &AppSettings::gridVisible},
    {"Optionen/MIL", &AppSettings::mil},
    {"Optionen/Makro", &AppSettings::showMacroPanel},
    {"Optionen/DRC", &AppSettings::showDrcPanel},
    {"Optionen/Eigenschaften", &AppSettings::showPropertiesPanel},
    {"Optionen/Bauteile", &AppSettings::showComponentPanel},
    {"Optionen/Selector", &AppSettings::showSelectorPanel},
    {"Ordner/EqualDir", &AppSettings::equalDir},
};

// These integers are read without range checks: any number that parses replaces the default.
// Callers that need limits, such as storedToolValues, apply them later.
constexpr IntKey kIntKeys[] = {
    {"Optionen/AutoSaveTime", &AppSettings::autoSaveTime},
    {"Optionen/Farbschema", &AppSettings::colourScheme},
    {"Optionen/Undo", &AppSettings::undo},
    {"Optionen/Imax_CU", &AppSettings::imaxCu},
    {"Optionen/Imax_DT", &AppSettings::imaxDt},
    {"Optionen/BohrlochFarbe", &AppSettings::drillColour},
    {"Optionen/Gummiband", &AppSettings::rubberbandCapture},
    {"Optionen/RasterMarkierung", &AppSettings::gridMarks},
    {"Optionen/RotWinkel", &AppSettings::rotationAngle},
    {"Optionen/UserRotWinkel", &AppSettings::userRotationAngle},
    {"Optionen/MakroBreite", &AppSettings::macroPanelWidth},
    {"Optionen/MakroHoehe", &AppSettings::macroTreeHeight},
    {"Optionen/BauteileBreite", &AppSettings::componentPanelWidth},
    {"Settings/Track", &AppSettings::trackWidth},
    {"Settings/Circle1", &AppSettings::padOuter},
    {"Settings/Circle2", &AppSettings::padDrill},
    {"Settings/SMDX", &AppSettings::smdX},
    {"Settings/SMDY", &AppSettings::smdY},
    {"PRINT_CORRECTION/X", &AppSettings::printCorrectionX},
    {"PRINT_CORRECTION/Y", &AppSettings::printCorrectionY},
    {"Excellon/FileExtension", &AppSettings::excellonFileExtension},
};

// Key names of the folder kinds. readSettings and writeSettings pair entry i with folders[i], so
// the order must follow FolderKind.
constexpr const char* kFolderKeys[kFolderKindCount] = {"Layout", "Gerber", "Bitmap", "Vorlage", "PLT"};

// The value is turned into text and trimmed before parsing, so " 12 " gives 12. A missing key (an
// invalid QVariant gives empty text) or "abc" gives the fallback.
int readInt(QSettings& ini, const QString& path, int fallback) {
  bool ok = false;
  const int v = ini.value(path).toString().trimmed().toInt(&ok);
  return ok ? v : fallback;
}

// Only integers count: "true" or "yes" fail to parse and keep the fallback, while "2" and "-1"
// give true.
bool readBool(QSettings& ini, const QString& path, bool fallback) {
  bool ok = false;
  const int v = ini.value(path).toString().trimmed().toInt(&ok);
  return ok ? v != 0 : fallback;
}

// Unlike the numeric readers, this tells a missing key from an empty one. A stored empty string is
// returned as it is; the fallback comes back only when the key is absent.
QString readString(QSettings& ini, const QString& path, const QString& fallback) {
  const QVariant v = ini.value(path);
  return v.isValid() ? v.toString() : fallback;
}

}  // namespace

// Both strings hold fifteen letters, one per hotkey slot, and differ only in two letters that swap
// places.
QString defaultHotkeys(Language language) {
  return language == Language::English ? QStringLiteral("ZTPSRQFNLCAXMVO") : QStringLiteral("ZLPSRQFNTCAXMVO");
}

QString defaultMacroRoot(const Folders& folders) { return withTrailingSlash(folders.data) + QStringLiteral("Makros"); }

// Starts from the member initialisers and fills what depends on the run: the hotkeys by language,
// and each folder kind's last folder as the user folder. It also sets the macro root under the
// data folder and adds the system's KiCad footprint folder when one is found.
AppSettings AppSettings::defaults(Language language, const Folders& f) {
  AppSettings s;
  s.hotkeys = defaultHotkeys(language);
  for (FolderSetting& folder : s.folders) folder.last = f.user;
  s.macroRoot = defaultMacroRoot(f);
  const QString kicad = systemKicadFootprintFolder();
  if (!kicad.isEmpty()) s.footprintLibraries << kicad;
  return s;
}

std::unique_ptr<QSettings> openSettingsFile(const QString& dataFolder) {
  return std::make_unique<QSettings>(QDir(dataFolder).filePath(QString::fromLatin1(kSettingsFileName)),
                                     QSettings::IniFormat);
}

// Checks for the file first, so the read-only commands get null rather than a QSettings object
// that could write the file later.
std::unique_ptr<QSettings> openExistingSettingsFile(const QString& dataFolder) {
  if (!QFileInfo(QDir(dataFolder).filePath(QString::fromLatin1(kSettingsFileName))).isFile()) return nullptr;
  return openSettingsFile(dataFolder);
}

// Starting from the defaults is what lets missing keys keep them; each reader below gets the
// current member as its fallback.
AppSettings readSettings(QSettings& ini, Language language, const Folders& f) {
  AppSettings s = AppSettings::defaults(language, f);
  s.windowX = readInt(ini, "Window/WindowX", s.windowX);
  s.windowY = readInt(ini, "Window/WindowY", s.windowY);
  s.windowW = readInt(ini, "Window/WindowW", s.windowW);
  s.windowH = readInt(ini, "Window/WindowH", s.windowH);
  for (const BoolKey& k : kBoolKeys) s.*k.field = readBool(ini, k.path, s.*k.field);
  for (const IntKey& k : kIntKeys) s.*k.field = readInt(ini, k.path, s.*k.field);

  // The hotkeys are validated as stored and only upper-cased afterwards, so the check sees the
  // original letters.
  const QString hotkeys = readString(ini, "Optionen/Hotkeys", s.hotkeys);
  // Fifteen letters or "_", none twice; anything else keeps the default.
  if (validHotkeys(hotkeys.toStdString())) s.hotkeys = hotkeys.toUpper();

  // Example: with Ordner/Gerber set to a folder, Gerber's last folder becomes that folder and
  // Gerber_Last is not read. With it empty or absent, Gerber_Last is read, and if that key is
  // missing too, the user folder from the defaults remains.
  for (int i = 0; i < kFolderKindCount; ++i) {
    const QString key = QString::fromLatin1(kFolderKeys[i]);
    FolderSetting& folder = s.folders[size_t(i)];
    folder.fixed = readString(ini, "Ordner/" + key, {});
    // The last used folder only counts while no fixed folder is set.
    folder.last = folder.fixed.isEmpty() ? readString(ini, "Ordner/" + key + "_Last", folder.last) : folder.fixed;
  }
  const QString macroRoot = readString(ini, "Ordner/Makro", s.macroRoot);
  // A stored macro root is taken only when it names an existing folder; an empty or vanished one
  // leaves the default under the data folder.
  if (!macroRoot.isEmpty() && QDir(macroRoot).exists()) s.macroRoot = macroRoot;
  s.macroFolder = readString(ini, "Ordner/MakroOrdner", {});
  // The key's presence, not its content, decides. Once stored, even an empty value replaces the
  // default list, so the system KiCad folder is not added back. "a; ;b" gives the two folders "a"
  // and "b".
  if (ini.contains(QStringLiteral("Ordner/Bibliotheken"))) {
    s.footprintLibraries.clear();
    for (const QString& folder : ini.value(QStringLiteral("Ordner/Bibliotheken")).toString().split(QLatin1Char(';')))
      if (!folder.trimmed().isEmpty()) s.footprintLibraries << folder.trimmed();
  }

  // Four recent-file slots, MRU0..MRU3. Empty or missing slots are skipped, so MRU0 and MRU2 alone
  // give a list of two.
  for (int i = 0; i < 4; ++i) {
    const QString entry = readString(ini, QStringLiteral("MRU/MRU%1").arg(i), {});
    if (!entry.isEmpty()) s.recentFiles.append(entry);
  }
  // Nine grid hotkeys under keys 1..9; each keeps its default when absent or unreadable.
  for (int i = 0; i < 9; ++i)
    s.gridHotkeys[size_t(i)] = readInt(ini, QStringLiteral("RasterHotkeys/%1").arg(i + 1), s.gridHotkeys[size_t(i)]);
  s.pluginExe = readString(ini, "Plugin/PluginExe", {});
  return s;
}

void writeSettings(QSettings& ini, const AppSettings& s) {
  // Position and size are only meaningful for a window in its normal state;
  // the caller keeps the last normal bounds in windowX..windowH.
  ini.setValue("Window/WindowX", s.windowX);
  ini.setValue("Window/WindowY", s.windowY);
  ini.setValue("Window/WindowW", s.windowW);
  ini.setValue("Window/WindowH", s.windowH);
  // Flags are written as 1/0 and integers as numbers, the forms readBool and readInt parse back.
  for (const BoolKey& k : kBoolKeys) ini.setValue(k.path, s.*k.field ? 1 : 0);
  for (const IntKey& k : kIntKeys) ini.setValue(k.path, s.*k.field);
  ini.setValue("Optionen/Hotkeys", s.hotkeys);

  for (int i = 0; i < kFolderKindCount; ++i) {
    const QString key = QString::fromLatin1(kFolderKeys[i]);
    ini.setValue("Ordner/" + key, s.folders[size_t(i)].fixed);
    ini.setValue("Ordner/" + key + "_Last", s.folders[size_t(i)].last);
  }
  ini.setValue("Ordner/Makro", s.macroRoot);
  ini.setValue("Ordner/MakroOrdner", s.macroFolder);
  // Joined with ';' to match the split in readSettings. An empty list stores an empty value, which
  // reading then keeps as an empty list.
  ini.setValue("Ordner/Bibliotheken", s.footprintLibraries.join(QLatin1Char(';')));

  // Removing the group first drops slots beyond the current list. A list shortened from four to
  // two entries therefore leaves no stale MRU2 and MRU3.
  ini.remove("MRU");
  // At most four entries are written, the same four slots that readSettings reads.
  for (int i = 0; i < s.recentFiles.size() && i < 4; ++i)
    ini.setValue(QStringLiteral("MRU/MRU%1").arg(i), s.recentFiles[i]);
  for (int i = 0; i < 9; ++i) ini.setValue(QStringLiteral("RasterHotkeys/%1").arg(i + 1), s.gridHotkeys[size_t(i)]);
  ini.setValue("Plugin/PluginExe", s.pluginExe);
  // Flushes the changes to the file now, instead of waiting until the QSettings object is
  // destroyed.
  ini.sync();
}

}  // namespace tracora
