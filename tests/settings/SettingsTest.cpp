// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: defaults, what is written, and reading it back.

#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "settings/LanguageFile.h"
#include "settings/RouteSettingsIni.h"
#include "settings/Settings.h"

using namespace tracora;

// Qt Test runs each private slot as a test and calls init() before every one. All tests share the
// one temporary directory dir_, so a file left by one test is seen by the next unless init()
// removes it.
class SettingsTest : public QObject {
  Q_OBJECT

 private:
  // Created with the test object and removed when it is destroyed; every path the tests use lies
  // under it.
  QTemporaryDir dir_;
  // Program, data and user folders as passed to readSettings and defaults. The expected defaults
  // refer to data and user: macroRoot is data + "/Makros", and each folder's last is user.
  Folders folders() const { return {dir_.path(), dir_.path() + "/data", dir_.path() + "/user"}; }
  // The file openSettingsFile(dir_.path()) reads and writes; tests open it directly to check its
  // format and whether it exists.
  QString iniPath() const { return dir_.path() + "/TRACORA60.INI"; }

 private slots:
  // Removing both files before each test lets every test start from a missing settings file, which
  // missingFileGivesTheDefaults relies on. languageFile writes its files into subfolders, so those
  // stay.
  void init() {
    QFile::remove(iniPath());
    QFile::remove(dir_.path() + "/SPRACHE.INI");
  }

  // One row per language number, named by the row tags. English is the only row whose default
  // hotkey string differs.
  void missingFileGivesTheDefaults_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("hotkeys");
    QTest::newRow("German") << 0 << "ZLPSRQFNTCAXMVO";
    QTest::newRow("English") << 1 << "ZTPSRQFNLCAXMVO";
    QTest::newRow("French") << 2 << "ZLPSRQFNTCAXMVO";
  }
  void missingFileGivesTheDefaults() {
    QFETCH(int, language);
    QFETCH(QString, hotkeys);
    // Opening the settings does not create the file; the last check below depends on that.
    auto ini = openSettingsFile(dir_.path());
    const AppSettings s = readSettings(*ini, Language(language), folders());
    QCOMPARE(s.hotkeys, hotkeys);
    QVERIFY(s.windowMax);
    // The four geometry fields are compared as one QRect, so a failure shows all of them together.
    QCOMPARE(QRect(s.windowX, s.windowY, s.windowW, s.windowH), QRect(10, 10, 600, 400));
    QVERIFY(!s.autoSave);
    QCOMPARE(s.autoSaveTime, 300000);
    QCOMPARE(s.undo, 50);
    QCOMPARE(s.imaxCu, 35);
    QCOMPARE(s.imaxDt, 20);
    QCOMPARE(s.trackWidth, 8000);
    QCOMPARE(s.padOuter, 18000);
    QCOMPARE(s.padDrill, 6000);
    QCOMPARE(s.smdX, 9000);
    QCOMPARE(s.smdY, 18000);
    QCOMPARE(s.gridMarks, 4);
    QCOMPARE(s.rotationAngle, 450);
    QCOMPARE(s.userRotationAngle, 225);
    // Only three grid hotkey slots are checked. Their values are stored codes, not lengths;
    // 23968753 is the code GridValueTest decodes to 0.0396875 mm.
    QCOMPARE(s.gridHotkeys[0], 10002545);
    QCOMPARE(s.gridHotkeys[6], 23968753);
    QCOMPARE(s.gridHotkeys[8], 10000105);
    QCOMPARE(s.printCorrectionX, 1000000);
    QVERIFY(s.showMacroPanel && !s.showDrcPanel && !s.showPropertiesPanel);
    QVERIFY(s.ctrlToCapture && s.crossTextBlack && !s.crossTextBig);
    QVERIFY(s.equalDir);
    QVERIFY(s.hideJoinedRubberbands);
    // Each folder kind starts without a fixed folder and with the user folder as its last one.
    for (const FolderSetting& f : s.folders) {
      QVERIFY(f.fixed.isEmpty());
      QCOMPARE(f.last, folders().user);
    }
    QCOMPARE(s.macroRoot, folders().data + "/Makros");
    QVERIFY(s.recentFiles.isEmpty());
    // Reading never creates the file.
    QVERIFY(!QFile::exists(iniPath()));
  }

  // Changes fields of several kinds: integers, booleans, strings with spaces and commas, a folder,
  // a grid hotkey and the recent files. AppSettings' operator== then decides which fields a write
  // and read must keep.
  void everyKeyComesBackAfterWriting() {
    AppSettings s = AppSettings::defaults(Language::English, folders());
    s.windowX = 33;
    s.windowMax = false;
    s.autoSave = true;
    s.autoSaveTime = 120000;
    s.colourScheme = 2;
    s.undo = 12;
    s.mil = true;
    s.originTop = true;
    s.crossTextBlack = false;
    s.hotkeys = "ZTPSRQFNLCAXMVB";
    s.trackWidth = 4000;
    s.folder(FolderKind::Gerber).last = "/tmp/gerber out";
    s.equalDir = false;
    s.macroFolder = "Sub/Folder";
    // The second name holds a comma and must come back as one list entry, not two.
    s.recentFiles = {"/a/one.trc6", "/b/two, with comma.trc6"};
    s.gridHotkeys[3] = 10001005;
    s.pluginExe = "/usr/bin/plugin";
    s.hideJoinedRubberbands = false;
    {
      // The inner scope ends the writing handle before a second one is opened, so the read below
      // starts from a fresh handle rather than from the writer's values.
      auto ini = openSettingsFile(dir_.path());
      writeSettings(*ini, s);
    }
    auto ini = openSettingsFile(dir_.path());
    QCOMPARE(readSettings(*ini, Language::English, folders()), s);
  }

  void fileIsWindowsStyleWithZeroOneBooleans() {
    {
      auto ini = openSettingsFile(dir_.path());
      writeSettings(*ini, AppSettings::defaults(Language::German, folders()));
    }
    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    // Substring checks on the raw bytes. Booleans are written as 0 and 1. Circle1=18000 carries
    // the padOuter default, and 7=23968753 matches the default of gridHotkeys[6].
    for (const char* line : {"[Optionen]", "AutoSave=0", "WindowMax=1", "AutoSaveTime=300000", "[RasterHotkeys]",
                             "7=23968753", "[Settings]", "Circle1=18000", "[PRINT_CORRECTION]"})
      QVERIFY2(content.contains(line), line);
  }

  void recentFilesSectionIsRewritten() {
    {
      auto ini = openSettingsFile(dir_.path());
      // Four MRU entries and a key from another section are written straight through QSettings
      // before writeSettings runs.
      for (int i = 0; i < 4; ++i) ini->setValue(QString("MRU/MRU%1").arg(i), QString("/f%1.trc6").arg(i));
      ini->setValue("Gerber/Layers", "123");  // another Part's section
    }
    AppSettings s = AppSettings::defaults(Language::German, folders());
    s.recentFiles = {"/new.trc6"};
    {
      auto ini = openSettingsFile(dir_.path());
      // writeSettings must remove MRU1 to MRU3 rather than overwrite only the first entry, and
      // must leave sections it does not write untouched.
      writeSettings(*ini, s);
    }
    auto ini = openSettingsFile(dir_.path());
    ini->beginGroup("MRU");
    QCOMPARE(ini->childKeys(), QStringList{"MRU0"});
    ini->endGroup();
    QCOMPARE(ini->value("Gerber/Layers").toString(), QString("123"));
  }

  // A stored fixed Gerber folder also becomes its last folder, even though a different Gerber_Last
  // is present. Bitmap has no fixed folder and keeps its stored last folder.
  void fixedFolderIsTheLastFolderToo() {
    {
      auto ini = openSettingsFile(dir_.path());
      ini->setValue("Ordner/Gerber", "/fixed");
      ini->setValue("Ordner/Gerber_Last", "/elsewhere");
      ini->setValue("Ordner/Bitmap_Last", "/bitmaps");
    }
    auto ini = openSettingsFile(dir_.path());
    const AppSettings s = readSettings(*ini, Language::German, folders());
    QCOMPARE(s.folder(FolderKind::Gerber).last, QString("/fixed"));
    QCOMPARE(s.folder(FolderKind::Bitmap).last, QString("/bitmaps"));
  }

  // Stored values readSettings cannot use: a non-number undo count, a hotkey string shorter than
  // the 15 letters of the defaults, and a macro folder that does not exist. Each field keeps its
  // default.
  void unusableValuesKeepTheirDefaults() {
    {
      auto ini = openSettingsFile(dir_.path());
      ini->setValue("Optionen/Undo", "many");
      ini->setValue("Optionen/Hotkeys", "ABC");
      ini->setValue("Ordner/Makro", dir_.path() + "/no such folder");
    }
    auto ini = openSettingsFile(dir_.path());
    const AppSettings s = readSettings(*ini, Language::English, folders());
    QCOMPARE(s.undo, 50);
    // This is the English default, since the language passed here is English.
    QCOMPARE(s.hotkeys, QString("ZTPSRQFNLCAXMVO"));
    QCOMPARE(s.macroRoot, folders().data + "/Makros");
  }

  // Route all's settings, which the window and `--autoroute` both read.
  void autoRouterSectionRoundTrips() {
    // A separate file, because these functions take any QSettings, not only the one
    // openSettingsFile returns.
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    {
      QSettings ini(path, QSettings::IniFormat);
      // The brace order is width, clearance and grid flag, matching the Width, Abstand and Raster
      // keys checked below.
      writeAutoRouterSettings(ini, {3000, 1500, false});
    }
    QSettings ini(path, QSettings::IniFormat);
    QCOMPARE(ini.value("AutoRouter/Width").toString(), QStringLiteral("3000"));
    QCOMPARE(ini.value("AutoRouter/Abstand").toString(), QStringLiteral("1500"));
    // The flag is written as 0, like the 0/1 booleans of the main settings file.
    QCOMPARE(ini.value("AutoRouter/Raster").toString(), QStringLiteral("0"));
    QVERIFY((readAutoRouterSettings(ini) == AutoRouterSettings{3000, 1500, false}));
    ini.setValue("AutoRouter/Width", "12");  // below 0.05 mm: the default stays
    ini.setValue("AutoRouter/Abstand", "x");
    // Each unusable value falls back separately: width 12 is too small and "x" is no number, so
    // 4000 and 2000 replace them while the stored flag still reads as false.
    QVERIFY((readAutoRouterSettings(ini) == AutoRouterSettings{4000, 2000, false}));
  }

  // storedToolValues starts from the running ToolValues and takes each stored size that is in
  // range. Clearance has no stored counterpart and passes through unchanged.
  void storedToolSizesOutOfRangeGiveTheDefaults() {
    AppSettings s;
    s.padOuter = 24000;
    s.padDrill = 9000;
    // A negative width is out of range, so only trackWidth falls back, while the two pad sizes are
    // taken as stored.
    s.trackWidth = -5;
    ToolValues running;
    running.clearance = 7000;
    ToolValues tv = storedToolValues(s, running);
    QCOMPARE(tv.padOuterDiameter, 24000);
    QCOMPARE(tv.padDrillDiameter, 9000);
    QCOMPARE(tv.trackWidth, ToolValues{}.trackWidth);
    QCOMPARE(tv.clearance, 7000);  // not stored: kept
    s.padDrill = 30000;            // larger than the pad: both fall back
    tv = storedToolValues(s, running);
    QCOMPARE(tv.padOuterDiameter, ToolValues{}.padOuterDiameter);
    QCOMPARE(tv.padDrillDiameter, ToolValues{}.padDrillDiameter);
    // The grid follows the editor grid only when the option says so.
    QCOMPARE(routeSettingsFrom({4000, 2000, true}, 12700).pitch, 6350.0);
    // Following the grid, the pitch is half of 12700, which is 6350. Without the flag, the editor
    // grid is ignored and width 4000 with clearance 2000 gives a pitch of 8000.
    QVERIFY(std::abs(routeSettingsFrom({4000, 2000, false}, 12700).pitch - 8000) < 0.01);
  }

  void languageFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("language");
    // Without a file the locale decides; a file wins over any locale.
    QTest::newRow("missing, German locale") << QByteArray() << "de_AT" << 0;
    QTest::newRow("missing, English locale") << QByteArray() << "en_US" << 1;
    QTest::newRow("missing, French locale") << QByteArray() << "fr_CA" << 2;
    // A locale in none of the three languages falls back on English, and so does the C locale.
    QTest::newRow("missing, Spanish locale") << QByteArray() << "es_ES" << 1;
    QTest::newRow("missing, C locale") << QByteArray() << "C" << 1;
    QTest::newRow("English") << QByteArray("[Sprache]\r\nSprache=1\r\n") << "fr_FR" << 1;
    QTest::newRow("French") << QByteArray("[Sprache]\r\nSprache=2\r\n") << "de_DE" << 2;
    QTest::newRow("German") << QByteArray("[Sprache]\r\nSprache=0\r\n") << "en_GB" << 0;
    // Once a file exists, its value decides even when it is unusable: out-of-range, non-number and
    // missing keys all give German (0), whatever the locale.
    QTest::newRow("out of range") << QByteArray("[Sprache]\r\nSprache=7\r\n") << "en_US" << 0;
    QTest::newRow("not a number") << QByteArray("[Sprache]\r\nSprache=en\r\n") << "fr_FR" << 0;
    QTest::newRow("no key") << QByteArray("[Sprache]\r\n") << "en_US" << 0;
  }
  void languageFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, locale);
    QFETCH(int, language);
    // A folder per row: the settings layer caches files it has read.
    const QString folder = dir_.filePath(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    // Rows without content still get their own empty folder, so readLanguage finds no SPRACHE.INI
    // there and goes by the locale.
    if (!content.isEmpty()) {
      QFile f(folder + "/SPRACHE.INI");
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    // The locale is passed in, so the result does not depend on the locale of the machine running
    // the test.
    QCOMPARE(int(readLanguage(folder, QLocale(locale))), language);
  }
};

// Creates a QCoreApplication without a GUI, which QSettings and the file tests need.
QTEST_GUILESS_MAIN(SettingsTest)
#include "SettingsTest.moc"
