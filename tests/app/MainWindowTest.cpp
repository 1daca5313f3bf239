// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start-up defaults, settings across a restart, the
// save-changes prompt, opening, saving and the automatic backup.

#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include "TestProjects.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "WindowFixture.h"
#include "app/window/FileFolders.h"
#include "model/Ansi.h"

using namespace tracora;

namespace {

// Each item of the main menu and whether it is enabled in a new window.
const std::pair<const char*, bool> kMenuItems[] = {
    // File
    {"M_New", true},
    {"M_Open", true},
    {"M_Save", true},
    {"M_SaveAs", true},
    {"M_SaveAsMacro", false},
    {"M_AutoSave", true},
    {"M_GerberImport", true},
    {"M_NetlistImport", true},
    {"M_GerberExport", true},
    {"M_DrillData", true},
    {"M_IsolationMilling", true},
    {"M_ExportKicad", true},
    {"M_ExportBitmap", true},
    {"M_ExportJpg", true},
    {"M_ExportGif", true},
    {"M_ExportEmf", true},
    {"M_ExportPng", true},
    {"M_ExportComponents", true},
    {"M_Fabrication", true},
    {"M_Directories", true},
    {"M_PrinterSetup", true},
    {"M_Print", true},
    {"M_Exit", true},
    // Edit
    {"M_Undo", false},
    {"M_Redo", false},
    {"M_Copy", false},
    {"M_Cut", false},
    {"M_Paste", false},
    {"M_Duplicate", false},
    {"M_Delete", false},
    {"M_SelectAll", true},
    // Board
    {"M_AddBoard", true},
    {"M_BoardProperties", true},
    {"M_CopyBoard", true},
    {"M_DeleteBoard", true},
    {"M_BoardToFarRight", true},
    {"M_BoardToFarLeft", true},
    {"M_BoardOneRight", true},
    {"M_BoardOneLeft", true},
    {"M_ImportBoards", true},
    {"M_SaveBoard", true},
    // Functions
    {"M_Rotate", false},
    {"M_MirrorHorizontal", false},
    {"M_MirrorVertical", false},
    {"M_BuildGroup", false},
    {"M_SplitGroup", false},
    {"M_ChangeSide", false},
    {"M_SetToLayerC1", false},
    {"M_SetToLayerS1", false},
    {"M_SetToLayerC2", false},
    {"M_SetToLayerS2", false},
    {"M_SetToLayerI1", false},
    {"M_SetToLayerI2", false},
    {"M_SetToLayerO", false},
    {"M_SnapToGrid", false},
    {"M_TileArrange", false},
    // Extras
    {"M_ProjectInfo", true},
    {"M_ListDrillings", true},
    {"M_ScannedCopy", true},
    {"M_FootprintWizard", true},
    {"M_ResetSolderMask", true},
    {"M_RemoveConnections", false},
    {"M_DeleteOutside", true},
    {"M_TextIoImport", true},
    {"M_TextIoExport", true},
    {"M_DefinePlugin", true},
    {"M_RunPlugin", true},
    // Options
    {"M_GeneralSettings", true},
    {"M_MacroPanel", false},
    {"M_PropertiesPanel", true},
    {"M_DrcPanel", false},
    {"M_ComponentsPanel", false},
    {"M_SelectorPanel", true},
    {"M_ZoomBoard", true},
    {"M_ZoomObjects", true},
    {"M_ZoomSelection", true},
    {"M_ZoomPrevious", true},
    // ?
    {"M_HelpIndex", true},
    {"M_About", true},
};

}  // namespace

// init() makes a fresh fixture for every test and cleanup() drops it, so settings files, scripted
// prompts and their records never carry over from one test to the next.
class MainWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> f_;
  // URLs caught by openUrl while it is the handler for file URLs.
  QList<QUrl> opened_;

 public slots:
  // A public slot, so QDesktopServices can call it by its name.
  void openUrl(const QUrl& url) { opened_ << url; }

 private slots:
  void init() { f_ = std::make_unique<WindowFixture>(); }
  void cleanup() { f_.reset(); }

  // A window made without a settings file starts from the built-in defaults, with one unmodified
  // board.
  void startWithoutSettingsGivesTheDefaults() {
    auto w = f_->makeWindow();
    QVERIFY(w->settings().windowMax);
    QCOMPARE(w->settings().trackWidth, 8000);
    QCOMPARE(w->settings().padOuter, 18000);
    QCOMPARE(w->settings().padDrill, 6000);
    QCOMPARE(w->settings().smdX, 9000);
    QCOMPARE(w->settings().smdY, 18000);
    const Project& p = w->project();
    QCOMPARE(p.boardCount(), size_t(1));
    QCOMPARE(p.board(0).name, std::string("Board 1"));
    QCOMPARE(p.board(0).header.width, 1600000);
    QCOMPARE(p.board(0).header.grid, 12700.0);
    QCOMPARE(p.board(0).header.zoom, 0.001);
    QCOMPARE(p.board(0).header.activeLayerCode(), Layer::C2);
    QCOMPARE(p.board(0).header.originY, -1000000);
    QVERIFY(!p.modified);
    // "[*]" is the placeholder Qt replaces with the modified mark in the title.
    QCOMPARE(w->windowTitle(), QString("Tracora 6.0[*]"));
    QVERIFY(w->findChild<QWidget*>("PaintBox1"));
    auto* tabs = w->findChild<QTabBar*>("TabSet1");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 1);
    // The tab text has a space after the board name.
    QCOMPARE(tabs->tabText(0), QString("Board 1 "));
    QCOMPARE(tabs->shape(), QTabBar::RoundedSouth);
  }

  // Every item of the main menu, usable or not: the shell's commands and the
  // features built so far are enabled, the others wait disabled.
  void menuIsComplete() {
    auto w = f_->makeWindow();
    // Installing the drawing area adds the features that put their own items below the menu bar.
    installDrawingArea(*w);
    QStringList missing, wrong, unlisted;
    for (const auto& [name, enabled] : kMenuItems) {
      // Features look their items up below the menu bar.
      auto* action = w->menuBar()->findChild<QAction*>(name);
      // An item without text counts as missing, as it would show as an empty entry.
      if (!action || action->text().isEmpty()) missing << name;
      else if (action->isEnabled() != enabled) wrong << name;
    }
    // The reverse check: every action named "M_" below the menu bar must be in the table, so the
    // table grows with the menu.
    for (QAction* action : w->menuBar()->findChildren<QAction*>()) {
      const QString name = action->objectName();
      const bool listed = std::any_of(std::begin(kMenuItems), std::end(kMenuItems),
                                      [&](const auto& item) { return name == item.first; });
      // Actions not named with "M_", such as the recent-file entries "MRU0", are ignored.
      if (name.startsWith("M_") && !listed) unlisted << name;
    }
    // All three lists are filled before the checks, so one run reports every mismatch at once.
    QVERIFY2(missing.isEmpty(), qPrintable("missing: " + missing.join(", ")));
    QVERIFY2(wrong.isEmpty(), qPrintable("enabled state differs: " + wrong.join(", ")));
    QVERIFY2(unlisted.isEmpty(), qPrintable("not in the table: " + unlisted.join(", ")));
  }

  // Alt + letter must reach one menu only, in every language.
  void menuBarMnemonicsAreUnique_data() {
    // The rows pass the Language enum's values as ints; makeWindow gets them back through
    // Language(language).
    QTest::addColumn<int>("language");
    QTest::newRow("German") << 0;
    QTest::newRow("English") << 1;
    QTest::newRow("French") << 2;
  }
  void menuBarMnemonicsAreUnique() {
    QFETCH(int, language);
    auto w = f_->makeWindow(Language(language));
    QMap<QString, QString> menuOfKey;
    for (QAction* menu : w->menuBar()->actions()) {
      // mnemonic() gives the key marked by "&" in the caption, or an empty sequence for a caption
      // without one, which is skipped.
      const QString key = QKeySequence::mnemonic(menu->text()).toString();
      if (key.isEmpty()) continue;
      // On a duplicate the failure names both menus and the key.
      QVERIFY2(!menuOfKey.contains(key), qPrintable(menuOfKey.value(key) + " and " + menu->text() + ": " + key));
      menuOfKey.insert(key, menu->text());
    }
    QCOMPARE(menuOfKey.size(), 6);  // all but "Extras"
  }

  void helpIndexOpensTheLocalManual() {
    auto w = f_->makeWindow();
    // Sends file URLs to openUrl, so nothing is really opened; the handler is removed before the
    // checks, so a failing check cannot leave it installed.
    QDesktopServices::setUrlHandler("file", this, "openUrl");
    actionNamed(w.get(), "M_HelpIndex")->trigger();
    // Help for a topic opens the same manual, with the fragment "topic-12" for topic 12.
    w->showHelp(12);
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(opened_.size(), 2);
    QVERIFY(opened_[0].isLocalFile());
    QVERIFY(opened_[0].toLocalFile().endsWith("manual/index.html"));
    // The manual must exist on disk, not only be named.
    QVERIFY(QFile::exists(opened_[0].toLocalFile()));
    QCOMPARE(opened_[1].fragment(), QString("topic-12"));
  }

  void captionsFollowTheLanguage() {
    auto w = f_->makeWindow(Language::German);
    QCOMPARE(actionNamed(w.get(), "M_Open")->text(), QString("Ö&ffnen..."));
    // The board name is compared after toAnsi, in the form the project stores it.
    QCOMPARE(w->project().board(0).name, toAnsi("Platine 1"));
    // The hotkey letters follow the language too.
    QCOMPARE(w->settings().hotkeys, QString("ZLPSRQFNTCAXMVO"));
  }

  void messagesFollowTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("openCaption");
    QTest::addColumn<QString>("notFound");
    QTest::addColumn<QString>("lastBoard");
    QTest::newRow("German") << 0 << "Öffnen" << "Datei nicht gefunden"
                            << "Die letzte Platine kann nicht gelöscht werden.";
    QTest::newRow("English") << 1 << "Open" << "File not found!" << "A project must at least contains one board.";
    QTest::newRow("French") << 2 << "Ouvrir" << "Fichier non trouvé" << "Un projet doit contenir au moins une carte.";
  }
  void messagesFollowTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, openCaption);
    QFETCH(QString, notFound);
    QFETCH(QString, lastBoard);
    auto w = f_->makeWindow(Language(language));
    // A path that does not exist, so opening reports it as not found.
    f_->prompts.paths = {f_->path("none.trc6")};
    actionNamed(w.get(), "M_Open")->trigger();
    // Deleting the only board is refused with a message.
    actionNamed(w.get(), "M_DeleteBoard")->trigger();
    // texts() lists the messages in the order they were shown.
    QCOMPARE(f_->prompts.texts(), (QStringList{notFound, lastBoard}));
    QCOMPARE(f_->prompts.asked[0].caption, openCaption);
    // The first message uses the Open dialog's caption, the second the program name.
    QCOMPARE(f_->prompts.asked[1].caption, QString("Tracora"));
  }

  void settingsSurviveCloseAndStart() {
    const QString recent = f_->path("recent.trc6");
    // A real file, so the recent entry refers to something that can be opened.
    QVERIFY(writeProjectFile(recent, {"A"}));
    {
      auto w = f_->makeWindow();
      w->settings().autoSave = true;
      w->settings().mil = true;
      w->settings().undo = 7;
      w->settings().recentFiles = {recent};
      // Only the fixed folder is set; after the restart it comes back as the folder's last value.
      w->settings().folder(FolderKind::Gerber).fixed = "/out";
      // close() returns true once the window agrees to close, which writes the settings file
      // checked next.
      QVERIFY(w->close());
    }
    QVERIFY(QFile::exists(f_->iniPath()));
    auto w = f_->makeWindow();
    QVERIFY(w->settings().autoSave);
    QVERIFY(w->settings().mil);
    QCOMPARE(w->settings().undo, 7);
    QCOMPARE(w->settings().recentFiles, QStringList{recent});
    QCOMPARE(w->settings().folder(FolderKind::Gerber).last, QString("/out"));
    // With autoSave read back, the backup timer runs right after start.
    QVERIFY(w->findChild<QTimer*>("AutoSaveTimer")->isActive());
  }

  // Keys 1..9 changed in their dialog are kept: by later OKs in the general
  // settings, and across a restart.
  void gridHotkeysChangedInTheirDialogAreKept() {
    {
      auto w = f_->makeWindow();
      DrawingArea* area = installDrawingArea(*w);
      // The handlers nest: the hotkey dialog's handler arms its own watch for the grid dialog
      // opened from the table.
      const DialogWatch hotkeys = whenDialogOpens([](QWidget* d) {
        auto* table = d->findChild<QTableWidget*>();
        QVERIFY(table);
        const DialogWatch entry = whenDialogOpens([](QWidget* grid) {
          grid->findChild<QLineEdit*>("E_Raster")->setText("2");
          grid->findChild<QAbstractButton*>("B_OK")->click();
        });
        // Row 3 is key 4; column 2 holds the button that opens its grid entry.
        qobject_cast<QPushButton*>(table->cellWidget(3, 2))->click();  // key 4
        QVERIFY(entry.handled());
        d->findChild<QAbstractButton*>("B_OK")->click();
      });
      area->editGridHotkeys();
      QVERIFY(hotkeys.handled());
      QCOMPARE(area->gridHotkeys()[3], 10000020);  // 2 mm
      // OK in the general settings must not overwrite the changed key with an older copy of the
      // keys.
      const DialogWatch settings = whenDialogOpens([](QWidget* d) { d->findChild<QAbstractButton*>("B_OK")->click(); });
      w->openGeneralSettings(SettingsPage::General);
      QVERIFY(settings.handled());
      QCOMPARE(area->gridHotkeys()[3], 10000020);
      QVERIFY(w->close());
    }
    auto w = f_->makeWindow();
    // Both the settings and a newly installed drawing area read the key back after the restart.
    QCOMPARE(w->settings().gridHotkeys[3], 10000020);
    QCOMPARE(installDrawingArea(*w)->gridHotkeys()[3], 10000020);
  }

  void normalWindowKeepsItsBounds() {
    {
      auto w = f_->makeWindow();
      w->settings().windowMax = false;
      // Shown as a normal window, so the geometry set next is what close() stores.
      w->showAsConfigured();
      w->setGeometry(50, 60, 700, 500);
      QVERIFY(w->close());
    }
    auto w = f_->makeWindow();
    QVERIFY(!w->settings().windowMax);
    QCOMPARE(QSize(w->settings().windowW, w->settings().windowH), QSize(700, 500));
  }

  // Rows: what the project holds, the scripted answer, whether the user is
  // asked and what the prompt answers.
  void saveChangesPrompt_data() {
    QTest::addColumn<int>("boards");
    QTest::addColumn<bool>("withObjects");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("goesOn");
    // Answers travel through the table as ints and are cast back with Answer(answer).
    const int yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
    QTest::newRow("unchanged") << 1 << true << false << false << cancel << false << true;
    // One board without objects counts as empty, so nothing is asked even though the flag is set.
    QTest::newRow("modified but empty") << 1 << false << true << false << cancel << false << true;
    QTest::newRow("modified, No") << 1 << true << true << false << no << true << true;
    QTest::newRow("modified, Cancel") << 1 << true << true << false << cancel << true << false;
    // Two boards count as content even without objects, so the user is asked.
    QTest::newRow("two empty boards") << 2 << false << true << false << no << true << true;
    QTest::newRow("Yes saves") << 1 << true << true << true << yes << true << true;
    // An unnamed project makes Yes open a save dialog; with no scripted path it is cancelled and
    // the prompt answers false.
    QTest::newRow("Yes, save dialog cancelled") << 1 << true << true << false << yes << true << false;
  }
  void saveChangesPrompt() {
    QFETCH(int, boards);
    QFETCH(bool, withObjects);
    QFETCH(bool, modified);
    QFETCH(bool, named);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(bool, goesOn);
    auto w = f_->makeWindow();
    Project& p = w->project();
    // The second board is added with a size of 1000000 by 1000000; addTrack puts one track on the
    // active board.
    if (boards == 2) addBoard(p, "Second", 1000000, 1000000);
    if (withObjects) addTrack(*p.active());
    p.modified = modified;
    if (named) p.fileName = f_->path("named.trc6");
    f_->prompts.answers = {Answer(answer)};

    // The result tells the caller whether it may go on, for instance with closing or opening
    // another file.
    QCOMPARE(w->session().saveChangesPrompt(), goesOn);
    QCOMPARE(f_->prompts.asked.size(), size_t(asks ? 1 : 0));
    if (asks) {
      QCOMPARE(f_->prompts.asked[0].text, QString("Save changes?"));
      QCOMPARE(f_->prompts.asked[0].buttons, Buttons::YesNoCancel);
    }
    // Only a named project is saved without a file dialog; afterwards the file exists and the flag
    // is cleared.
    if (named && answer == int(Answer::Yes)) {
      QVERIFY(QFile::exists(f_->path("named.trc6")));
      QVERIFY(!p.modified);
    }
  }

  void cancelledPromptKeepsTheWindowAndTheSettingsFile() {
    auto w = f_->makeWindow();
    addTrack(*w->project().active());
    w->project().modified = true;
    f_->prompts.answers = {Answer::Cancel};
    // Cancel keeps the window and writes no settings file; No then closes it and the file is
    // written.
    QVERIFY(!w->close());
    QVERIFY(!QFile::exists(f_->iniPath()));
    f_->prompts.answers = {Answer::No};
    QVERIFY(w->close());
    QVERIFY(QFile::exists(f_->iniPath()));
  }

  void openSetsCaptionTabsAndRecentFiles() {
    const QString file = f_->path("amp.trc6");
    QVERIFY(writeProjectFile(file, {"Top", "Bottom"}));
    auto w = f_->makeWindow();
    f_->prompts.paths = {file};
    actionNamed(w.get(), "M_Open")->trigger();
    // The open dialog is asked to use the "trc6" suffix.
    QCOMPARE(f_->prompts.lastRequest.defaultSuffix, QString("trc6"));
    QCOMPARE(w->project().boardCount(), size_t(2));
    QCOMPARE(w->windowTitle(), "Tracora 6.0 - [" + file + "][*]");
    QCOMPARE(w->findChild<QTabBar*>("TabSet1")->tabText(1), QString("Bottom "));
    QCOMPARE(w->settings().recentFiles, QStringList{file});
    // The folder of the opened file becomes the last layout folder.
    QCOMPARE(w->settings().folder(FolderKind::Layout).last, f_->dir.path());
    QVERIFY(!w->project().modified);
  }

  void failedOpenLeavesTheProjectUntouched_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // Each row is content that fails in its own way; the row that ends early expects an empty
    // text, which any message contains.
    QTest::newRow("not a project") << QByteArray("\0\0\0\0garbage", 11) << "is not a Tracora file";
    QTest::newRow("newer version") << QByteArray("\x07\x33\xAA\xFF", 4) << "(Version 7)";
    QTest::newRow("ends early") << QByteArray("\x06\x33\xAA\xFF\x01\x00\x00\x00", 8) << "";
  }
  void failedOpenLeavesTheProjectUntouched() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString file = f_->path("bad.trc6");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();
    auto w = f_->makeWindow();
    // A modified project with one track, which must survive the failed open.
    addTrack(*w->project().active());
    w->project().modified = true;
    f_->prompts.paths = {file};
    actionNamed(w.get(), "M_Open")->trigger();
    QCOMPARE(f_->prompts.asked.size(), size_t(1));  // no save prompt for a file that cannot be read
    QCOMPARE(f_->prompts.asked[0].caption, QString("Open"));
    QCOMPARE(f_->prompts.asked[0].kind, MessageKind::Error);
    QVERIFY2(f_->prompts.asked[0].text.contains(message), qPrintable(f_->prompts.asked[0].text));
    // The track is still the only object of the board.
    QCOMPARE(w->project().board(0).objects.size(), size_t(1));
    QVERIFY(w->project().modified);
    QVERIFY(w->settings().recentFiles.isEmpty());
  }

  // A file whose boards decode but which ends early, opened over a project
  // that came from a file and was changed since: nothing of it may change.
  void damagedFileLeavesTheOpenProjectAsItWas_data() {
    QTest::addColumn<int>("cut");
    // Bytes cut from the file's end; the row names say where each cut ends the file.
    QTest::newRow("ends in the project info") << 10;
    QTest::newRow("ends in the second board") << 400;
  }
  void damagedFileLeavesTheOpenProjectAsItWas() {
    QFETCH(int, cut);
    const QString mine = f_->path("mine.trc6");
    QVERIFY(writeProjectFile(mine, {"Top", "Bottom", "Inner"}));
    const QString damaged = f_->path("damaged.trc6");
    QVERIFY(writeProjectFile(damaged, {"Other", "More"}));
    QFile file(damaged);
    // Resizing through the file name truncates the file on disk.
    QVERIFY(file.resize(file.size() - cut));

    auto w = f_->makeWindow();
    w->openFromCommandLine(mine);
    QCOMPARE(w->project().boardCount(), size_t(3));
    w->session().enterBoard(1);
    addTrack(*w->project().active());
    w->project().info.title = "changed";
    w->project().modified = true;
    // The whole project in file form; comparing it after the failed open checks every board, the
    // info and the objects at once.
    const QByteArray before = writeProject(w->project());
    const QStringList recentBefore = w->settings().recentFiles;

    // openFile returns false and reports once, naming the file; the project, its active board, its
    // name, its flag and the recent list must all stay as they were.
    QVERIFY(!w->session().openFile(damaged));
    QCOMPARE(f_->prompts.asked.size(), size_t(1));
    QVERIFY2(f_->prompts.asked[0].text.contains("damaged.trc6"), qPrintable(f_->prompts.asked[0].text));
    QCOMPARE(writeProject(w->project()), before);
    QCOMPARE(w->project().activeBoard, 1);
    QCOMPARE(w->project().fileName, mine);
    QVERIFY(w->project().modified);
    QCOMPARE(w->settings().recentFiles, recentBefore);
  }

  // The pads' net names come back with the file; when the block that holds
  // them is damaged, the boards open all the same and the user is told.
  void netNamesOpenWithTheFileOrAreReportedLeftOut() {
    Project p = projectWithBoards({"Nets"});
    // append returns the new object, so the net name is set on the pad stored in the list.
    p.board(0).objects.append(LayoutObject::makePad({0, 0}, Layer::C1, 1, 4000, 8000)).net = "GND";
    const QByteArray bytes = writeProject(p);
    const QString good = f_->path("nets.trc6");
    const QString damaged = f_->path("cut-nets.trc6");
    // The damaged copy lacks only the last byte, which lies in the block with the net names.
    for (const auto& [path, data] : {std::pair{good, bytes}, std::pair{damaged, bytes.chopped(1)}}) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(data) == data.size());
    }

    auto w = f_->makeWindow();
    QVERIFY(w->session().openFile(good));
    QVERIFY(f_->prompts.asked.empty());
    // The pad is the second object, after the one projectWithBoards puts on the board.
    QCOMPARE(w->project().board(0).objects[1].net, std::string("GND"));
    // The damaged file still opens, with a warning that names the net names and the file.
    QVERIFY(w->session().openFile(damaged));
    QCOMPARE(f_->prompts.asked.size(), size_t(1));
    QCOMPARE(f_->prompts.asked[0].kind, MessageKind::Warning);
    QVERIFY2(f_->prompts.asked[0].text.contains("net names") && f_->prompts.asked[0].text.contains("cut-nets.trc6"),
             qPrintable(f_->prompts.asked[0].text));
    QCOMPARE(w->project().board(0).objects.size(), size_t(2));
    QCOMPARE(w->project().board(0).objects[1].net, std::string());
    // The project's file name is stored as an absolute path.
    QCOMPARE(w->project().fileName, QFileInfo(damaged).absoluteFilePath());
  }

  // Reopening the open file and answering Yes saves the changes into it
  // first; what is then shown must be what was just saved.
  void reopeningWithSaveShowsTheSavedChanges() {
    const QString file = f_->path("same.trc6");
    QVERIFY(writeProjectFile(file, {"One"}));
    auto w = f_->makeWindow();
    w->openFromCommandLine(file);
    addTrack(*w->project().active());
    w->project().modified = true;
    // Yes to saving, and the same file as the one to open.
    f_->prompts.answers = {Answer::Yes};
    f_->prompts.paths = {file};
    actionNamed(w.get(), "M_Open")->trigger();
    QCOMPARE(f_->prompts.texts(), QStringList{"Save changes?"});
    // The saved track is there: two objects instead of the file's one.
    QCOMPARE(w->project().board(0).objects.size(), size_t(2));
    QVERIFY(!w->project().modified);
  }

  void missingFileIsReported() {
    auto w = f_->makeWindow();
    f_->prompts.paths = {f_->path("none.trc6")};
    actionNamed(w.get(), "M_Open")->trigger();
    QCOMPARE(f_->prompts.texts(), QStringList{"File not found!"});
  }

  void recentFilesArePrunedWhenTheFileMenuOpens() {
    const QString kept = f_->path("kept.trc6"), gone = f_->path("gone.trc6");
    QVERIFY(writeProjectFile(kept, {"Kept"}));
    QVERIFY(writeProjectFile(gone, {"Gone"}));
    auto w = f_->makeWindow();
    w->settings().recentFiles = {gone, kept};
    QVERIFY(QFile::remove(gone));
    // Emitting aboutToShow runs what opening the File menu runs, without showing the menu.
    emit w->menu().file->aboutToShow();
    QCOMPARE(w->settings().recentFiles, QStringList{kept});
    // Only one recent entry is left, so there is no MRU1 action, and MRU0 opens the kept file.
    QVERIFY(!actionNamed(w.get(), "MRU1"));
    actionNamed(w.get(), "MRU0")->trigger();
    QCOMPARE(w->project().fileName, kept);
    QCOMPARE(w->project().board(0).name, std::string("Kept"));
  }

  void commandLineOpensTheFile() {
    const QString file = f_->path("cmd.trc6");
    QVERIFY(writeProjectFile(file, {"One"}));
    auto w = f_->makeWindow();
    w->openFromCommandLine(file);
    QCOMPARE(w->project().fileName, file);
    // Opening from the command line shows no prompt at all.
    QVERIFY(f_->prompts.asked.empty());
  }

  void savingAnOlderFileRenamesIt_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("oldKept");
    QTest::newRow("keep the original") << int(Answer::Yes) << true;
    QTest::newRow("delete the original") << int(Answer::No) << false;
  }
  void savingAnOlderFileRenamesIt() {
    QFETCH(int, answer);
    QFETCH(bool, oldKept);
    // ".trc" is the older extension; saving asks once about the original and writes "amp.trc6"
    // beside it; Yes keeps the old file, No deletes it.
    const QString old = f_->path("amp.trc");
    QVERIFY(writeProjectFile(old, {"Old"}));
    auto w = f_->makeWindow();
    w->project().fileName = old;
    w->project().modified = true;
    f_->prompts.answers = {Answer(answer)};
    actionNamed(w.get(), "M_Save")->trigger();
    QCOMPARE(f_->prompts.asked.size(), size_t(1));
    // The question names the new extension in quotes.
    QVERIFY(f_->prompts.asked[0].text.contains("\".trc6\""));
    QCOMPARE(w->project().fileName, f_->path("amp.trc6"));
    QVERIFY(QFile::exists(f_->path("amp.trc6")));
    QCOMPARE(QFile::exists(old), oldKept);
    QCOMPARE(w->settings().recentFiles.value(0), f_->path("amp.trc6"));
    QVERIFY(!w->project().modified);
    QVERIFY(w->windowTitle().endsWith("amp.trc6][*]"));
  }

  // Save As of a project never saved proposes a file name in the last
  // folder: the project's title, else "Untitled", in the window's language.
  void saveAsProposesTitleOrUntitled() {
    struct Case {
      Language language;
      std::string title;
      QString proposed;
    };
    // The title's ":" becomes "_" in the proposed name; the space stays.
    const Case cases[] = {{Language::English, "", "Untitled.trc6"},
                          {Language::German, "", "Unbenannt.trc6"},
                          {Language::French, "", "Sans titre.trc6"},
                          {Language::English, "Amp: v2", "Amp_ v2.trc6"}};
    for (const Case& c : cases) {
      auto w = f_->makeWindow(c.language);
      w->project().info.title = c.title;
      // With no scripted path, the save dialog returns no file.
      f_->prompts.paths.clear();  // the user cancels
      actionNamed(w.get(), "M_SaveAs")->trigger();
      const QFileInfo start(f_->prompts.lastRequest.startPath);
      QCOMPARE(start.fileName(), c.proposed);
      // The proposed file lies in the folder startFolder gives for layouts.
      QCOMPARE(start.absolutePath(), QDir(startFolder(w->settings(), FolderKind::Layout)).absolutePath());
      QVERIFY(w->project().fileName.isEmpty());
    }
  }

  void failedSaveKeepsNameAndFlag() {
    auto w = f_->makeWindow();
    addTrack(*w->project().active());
    w->project().modified = true;
    // The folder does not exist, so the write fails with an error message.
    f_->prompts.paths = {f_->path("no such folder/x.trc6")};
    actionNamed(w.get(), "M_SaveAs")->trigger();
    QVERIFY(w->project().fileName.isEmpty());
    QVERIFY(w->project().modified);
    QCOMPARE(f_->prompts.asked.size(), size_t(1));
    QCOMPARE(f_->prompts.asked[0].kind, MessageKind::Error);
  }

  // A backup of a ".trc" project is written as ".trc6.bak" and changes neither the project's name
  // nor its modified flag.
  void backupKeepsFileNameAndModifiedFlag() {
    const QString file = f_->path("amp.trc");
    QVERIFY(writeProjectFile(file, {"A"}));
    auto w = f_->makeWindow();
    w->openFromCommandLine(file);
    addTrack(*w->project().active());
    w->project().modified = true;
    w->autoSaveNow();
    QVERIFY(QFile::exists(f_->path("amp.trc6.bak")));
    QCOMPARE(w->project().fileName, file);
    QVERIFY(w->project().modified);
    const ReadResult backup = readProjectFile(f_->path("amp.trc6.bak"));
    QVERIFY(backup.ok());
    // The backup holds the added track, so there are two objects.
    QCOMPARE(backup.project->boards[0]->objects.size(), size_t(2));
  }

  // The backup is quicker than a repaint: the hint must outlast it.
  void autosaveHintStaysAMomentAfterTheBackup() {
    const QString file = f_->path("amp.trc6");
    QVERIFY(writeProjectFile(file, {"A"}));
    auto w = f_->makeWindow();
    w->openFromCommandLine(file);
    w->autoSaveNow();
    QVERIFY(QFile::exists(f_->path("amp.trc6.bak")));
    QCOMPARE(w->statusBar()->currentMessage(), QString("Autosave..."));
    // The hint must be gone within twice kAutosaveHintMs; QTRY polls until then.
    QTRY_COMPARE_WITH_TIMEOUT(w->statusBar()->currentMessage(), QString(), 2 * MainWindow::kAutosaveHintMs);
  }

  void projectOpenedFromABackupIsNotBackedUp() {
    const QString file = f_->path("amp.bak");
    QVERIFY(writeProjectFile(file, {"A"}));
    auto w = f_->makeWindow();
    w->openFromCommandLine(file);
    w->autoSaveNow();
    // A project whose file name ends in ".bak" gets no backup of its own, and no hint is shown.
    QCOMPARE(QDir(f_->dir.path()).entryList({"*.bak*"}), QStringList{"amp.bak"});
    QCOMPARE(w->statusBar()->currentMessage(), QString());
  }

  void failingBackupIsReportedOnce() {
    auto w = f_->makeWindow();
    // The folder does not exist, so every backup fails; only the first failure shows a warning.
    w->project().fileName = f_->path("gone/amp.trc6");
    for (int i = 0; i < 3; ++i) w->autoSaveNow();
    QCOMPARE(f_->prompts.asked.size(), size_t(1));
    QCOMPARE(f_->prompts.asked[0].kind, MessageKind::Warning);
  }

  void importAppendsBoardsAndKeepsTheProject() {
    const QString file = f_->path("more.trc6");
    QVERIFY(writeProjectFile(file, {"X", "Y"}));
    auto w = f_->makeWindow();
    w->project().info.title = "Mine";
    f_->prompts.paths = {file};
    // The file's boards are appended after the existing one and the last becomes active; the
    // project keeps its title, stays unnamed and modified, and the file is not added to recent
    // files.
    actionNamed(w.get(), "M_ImportBoards")->trigger();
    QCOMPARE(w->project().boardCount(), size_t(3));
    QCOMPARE(w->project().activeBoard, 2);
    QCOMPARE(w->project().info.title, std::string("Mine"));
    QVERIFY(w->project().fileName.isEmpty());
    QVERIFY(w->project().modified);
    QVERIFY(w->settings().recentFiles.isEmpty());
    QCOMPARE(w->findChild<QTabBar*>("TabSet1")->count(), 3);
  }

  void saveBoardToFileWritesOnlyTheActiveBoard() {
    auto w = f_->makeWindow();
    addBoard(w->project(), "Second", 1000000, 1000000);
    w->refresh();
    const QString file = f_->path("single.trc6");
    f_->prompts.paths = {file};
    actionNamed(w.get(), "M_SaveBoard")->trigger();
    const ReadResult r = readProjectFile(file);
    QVERIFY(r.ok());
    QCOMPARE(r.project->boards.size(), size_t(1));
    // The saved board is the one added last, the active board.
    QCOMPARE(r.project->boards[0]->name, std::string("Second"));
    // Saving one board does not name the project after that file.
    QVERIFY(w->project().fileName.isEmpty());
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
