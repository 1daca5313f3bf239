// SPDX-License-Identifier: GPL-3.0-or-later
// Board commands through the menu, the board tabs and the dialogs behind them.

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include "TestProjects.h"
#include "WindowFixture.h"
#include "model/Ansi.h"

using namespace tracora;

namespace {

// Collects the board names in project order, converting each stored ANSI name with fromAnsi so the
// tests can compare whole lists such as {"Board 1", "Power"} with QCOMPARE.
QStringList boardNames(const Project& p) {
  QStringList names;
  for (size_t i = 0; i < p.boardCount(); ++i) names << fromAnsi(p.board(i).name);
  return names;
}

// Finds a button anywhere inside the dialog by its object name. QVERIFY2 prints the name when it
// is missing and returns from this helper only, so the calling test goes on with the failure
// already recorded.
void click(QWidget* dialog, const char* name) {
  auto* button = dialog->findChild<QAbstractButton*>(name);
  QVERIFY2(button, name);
  button->click();
}

}  // namespace

// Each test gets a new fixture and a window made from it in init, and both are thrown away in
// cleanup, so no project, prompt script or settings carry over between tests.
class BoardCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> f_;
  std::unique_ptr<MainWindow> w_;

  // Replaces the whole project with boards of the given names, makes the board at index `active`
  // current, then calls refresh so the tab bar and the window match the new project before
  // anything is triggered.
  void withBoards(std::initializer_list<const char*> names, int active) {
    w_->project() = projectWithBoards(names);
    w_->project().activeBoard = active;
    w_->refresh();
  }
  // The board tabs are found by object name; the tests compare their count, current index and
  // texts with the project.
  QTabBar* tabs() { return w_->findChild<QTabBar*>("TabSet1"); }
  void trigger(const char* name) { actionNamed(w_.get(), name)->trigger(); }

 private slots:
  // The fixture comes first because the window is created by it.
  void init() {
    f_ = std::make_unique<WindowFixture>();
    w_ = f_->makeWindow();
  }
  // Tears down in the reverse order of init: the window goes before the fixture that made it.
  void cleanup() {
    w_.reset();
    f_.reset();
  }

  // The name is typed with spaces around it. The project stores it trimmed ("Power"), while the
  // tab shows the name followed by one space. The new board becomes active and the project is
  // marked modified.
  void addBoardWithRectangleOutline() {
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      d->findChild<QLineEdit*>("E_Name")->setText("  Power ");
      click(d, "SB_Rectangle");
      click(d, "B_OK");
    });
    // The watcher set up above answers the dialog that this action opens; handled() confirms that
    // its callback really ran.
    trigger("M_AddBoard");
    QVERIFY(dialog.handled());
    const Project& p = w_->project();
    QCOMPARE(boardNames(p), (QStringList{"Board 1", "Power"}));
    QCOMPARE(p.activeBoard, 1);
    QVERIFY(p.modified);
    const Board& b = p.board(1);
    // 2000000 units wide and 1400000 high for the rectangle outline; with 10000 units per mm (500
    // mm gives 5000000 below), that is 200 mm by 140 mm.
    QCOMPARE(b.header.width, 2000000);
    QCOMPARE(b.header.height, 1400000);
    QCOMPARE(b.objects.size(), size_t(1));
    QCOMPARE(b.objects[0].points.front().x, 200000.f);
    QCOMPARE(f_->prompts.texts(), QStringList{"A new Board named \"Power\" was added."});
    QCOMPARE(tabs()->currentIndex(), 1);
    QCOMPARE(tabs()->tabText(1), QString("Power "));
  }

  // A round board of 480 mm with a distance of 20 mm is refused, while 500 mm with no distance
  // passes and gives a width of 5000000 units with a circle as its outline object.
  void tooBigWorkspaceIsRefusedAndTheDialogStaysOpen() {
    const DialogWatch dialog = whenDialogOpens([this](QWidget* d) {
      click(d, "SB_Round");
      d->findChild<QDoubleSpinBox*>("SE_Diameter")->setValue(480);
      d->findChild<QDoubleSpinBox*>("SE_Distance")->setValue(20);
      click(d, "B_OK");
      // A refused OK leaves the dialog open. That is why the prompt is checked inside the
      // callback, and why the second attempt can be made in the same dialog.
      QVERIFY(d->isVisible());
      QCOMPARE(f_->prompts.texts(), QStringList{"The board is too big!"});
      // 500 mm with no distance is just allowed.
      d->findChild<QDoubleSpinBox*>("SE_Diameter")->setValue(500);
      d->findChild<QDoubleSpinBox*>("SE_Distance")->setValue(0);
      click(d, "B_OK");
    });
    trigger("M_AddBoard");
    QVERIFY(dialog.handled());
    QCOMPARE(w_->project().boardCount(), size_t(2));
    QCOMPARE(w_->project().board(1).header.width, 5000000);
    QCOMPARE(w_->project().board(1).objects[0].type, Kind::Circle);
  }

  // Cancel in the add-board dialog leaves the project with its single board and not marked
  // modified.
  void cancelledAddChangesNothing() {
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) { click(d, "B_Cancel"); });
    trigger("M_AddBoard");
    QVERIFY(dialog.handled());
    QCOMPARE(w_->project().boardCount(), size_t(1));
    QVERIFY(!w_->project().modified);
  }

  // The project has unsaved changes, so "Save changes?" is asked and answered No. Even though the
  // dialog that follows is cancelled, the project is reset to one empty "Board 1" with no file
  // name, and the title shows no file.
  void newProjectAsksThenStartsFromTheDialog() {
    addTrack(*w_->project().active());
    w_->project().modified = true;
    w_->project().fileName = f_->path("old.trc6");
    f_->prompts.answers = {Answer::No};
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) { click(d, "B_Cancel"); });
    trigger("M_New");
    QVERIFY(dialog.handled());
    const Project& p = w_->project();
    QCOMPARE(f_->prompts.texts(), QStringList{"Save changes?"});
    QCOMPARE(boardNames(p), QStringList{"Board 1"});
    QVERIFY(p.board(0).objects.empty());
    QVERIFY(p.fileName.isEmpty());
    QVERIFY(!p.modified);
    QCOMPARE(w_->windowTitle(), QString("Tracora 6.0"));
  }

  // Cancel at the save prompt stops the command before anything is reset, so the track added here
  // is still there.
  void newProjectCancelledAtThePromptKeepsEverything() {
    addTrack(*w_->project().active());
    w_->project().modified = true;
    f_->prompts.answers = {Answer::Cancel};
    trigger("M_New");  // no dialog may open
    QCOMPARE(w_->project().board(0).objects.size(), size_t(1));
  }

  // The copy is added after the original, gets the name prefix "Copy of ", becomes active, and
  // holds the same single object that projectWithBoards put on "Main".
  void copyBoard() {
    withBoards({"Main"}, 0);
    trigger("M_CopyBoard");
    QCOMPARE(boardNames(w_->project()), (QStringList{"Main", "Copy of Main"}));
    QCOMPARE(w_->project().activeBoard, 1);
    QCOMPARE(w_->project().board(1).objects.size(), size_t(1));
    QVERIFY(w_->project().modified);
    QCOMPARE(tabs()->count(), 2);
  }

  // With only one board the deletion is refused with a message. With two boards the active board
  // "A" is asked about, and only the confirming answer removes it.
  void deleteBoard_data() {
    QTest::addColumn<int>("boards");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("message");
    QTest::newRow("only board") << 1 << int(Answer::Ok) << QStringList{"A"}
                                << "A project must at least contains one board.";
    QTest::newRow("cancelled") << 2 << int(Answer::Cancel) << QStringList{"A", "B"} << "Delete board \"A\" ?";
    QTest::newRow("confirmed") << 2 << int(Answer::Ok) << QStringList{"B"} << "Delete board \"A\" ?";
  }
  void deleteBoard() {
    QFETCH(int, boards);
    QFETCH(int, answer);
    QFETCH(QStringList, remaining);
    QFETCH(QString, message);
    // Board "A" is always active, so it is the one named in the question and the one that is
    // deleted.
    if (boards == 1) withBoards({"A"}, 0);
    else withBoards({"A", "B"}, 0);
    f_->prompts.answers = {Answer(answer)};
    trigger("M_DeleteBoard");
    QCOMPARE(boardNames(w_->project()), remaining);
    QCOMPARE(f_->prompts.texts(), QStringList{message});
    QCOMPARE(tabs()->count(), remaining.size());
    // The project counts as modified only when a board was actually removed.
    QCOMPARE(w_->project().modified, remaining.size() < boards);
  }

  // The active board is moved, and the active index follows it to its new place; moving the first
  // board left or the last board right changes nothing.
  void reorder_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("active");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("newActive");
    QTest::newRow("to far right") << "M_BoardToFarRight" << 0 << QStringList{"B", "C", "A"} << 2;
    QTest::newRow("one right") << "M_BoardOneRight" << 0 << QStringList{"B", "A", "C"} << 1;
    QTest::newRow("to far left") << "M_BoardToFarLeft" << 2 << QStringList{"C", "A", "B"} << 0;
    QTest::newRow("one left") << "M_BoardOneLeft" << 2 << QStringList{"A", "C", "B"} << 1;
    QTest::newRow("first cannot go left") << "M_BoardOneLeft" << 0 << QStringList{"A", "B", "C"} << 0;
    QTest::newRow("last cannot go right") << "M_BoardToFarRight" << 2 << QStringList{"A", "B", "C"} << 2;
  }
  void reorder() {
    QFETCH(QString, command);
    QFETCH(int, active);
    QFETCH(QStringList, order);
    QFETCH(int, newActive);
    withBoards({"A", "B", "C"}, active);
    // The command name travels as a QString data column and is turned back into the const char*
    // that trigger takes.
    trigger(command.toLatin1().constData());
    QCOMPARE(boardNames(w_->project()), order);
    QCOMPARE(w_->project().activeBoard, newActive);
    QCOMPARE(tabs()->currentIndex(), newActive);
    // The tabs are rebuilt in the new order, each labelled with the name followed by one space.
    QCOMPARE(tabs()->tabText(0), order[0] + " ");
    // Modified is set only when the board really moved; the edge rows leave it false.
    QCOMPARE(w_->project().modified, newActive != active);
  }

  // The view keeps its working state outside the header while a board is
  // active; leaving must store it and entering must hand the stored one back.
  void switchingTabsLeavesAndEntersBoards() {
    // The two lambdas stand in for the view. leavingBoard writes the working grid into the board
    // that is being left, and boardEntered reads the grid of the board that is being entered.
    withBoards({"A", "B"}, 0);
    double workingGrid = 12700;
    connect(w_.get(), &MainWindow::leavingBoard, this, [&](Board& b) { b.header.grid = workingGrid; });
    connect(w_.get(), &MainWindow::boardEntered, this, [&](Board& b) { workingGrid = b.header.grid; });
    workingGrid = 5000;  // the user changed the grid on board A
    // Switching to B first stores 5000 into board A's header, then hands B's own stored 12700
    // back.
    tabs()->setCurrentIndex(1);
    QCOMPARE(w_->project().activeBoard, 1);
    QCOMPARE(w_->project().board(0).header.grid, 5000.0);
    QCOMPARE(workingGrid, 12700.0);
    // Returning to A hands back the 5000 that was stored when A was left.
    tabs()->setCurrentIndex(0);
    QCOMPARE(workingGrid, 5000.0);
  }

  // The second track, from x 2000000 to 2100000 at y -100000, is expected to count as outside the
  // board and be removed, while the track from addTrack at x 0 stays.
  void deleteElementsOutsideTheBoard() {
    Board& board = *w_->project().active();
    addTrack(board);  // inside, at the top edge
    LayoutObject outside = LayoutObject::makeTrack(8000, Layer::C1);
    outside.points = {{2000000, -100000}, {2100000, -100000}};
    board.objects.append(std::move(outside));
    trigger("M_DeleteOutside");
    QCOMPARE(board.objects.size(), size_t(1));
    QCOMPARE(board.objects[0].points[0].x, 0.f);
    QVERIFY(w_->project().modified);
    QVERIFY(!f_->prompts.texts().isEmpty());
    QCOMPARE(f_->prompts.texts().last(), QString("Elements outside the board deleted: 1"));
    // Nothing left outside: it says so too.
    trigger("M_DeleteOutside");
    QCOMPARE(f_->prompts.texts().last(), QString("Elements outside the board deleted: 0"));
    QCOMPARE(board.objects.size(), size_t(1));
  }

  void projectInfoIsKeptOnlyOnOk_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  // OK stores the title and the comment and marks the project modified; rejecting the dialog
  // leaves the title "Before" and the comment empty.
  void projectInfoIsKeptOnlyOnOk() {
    QFETCH(bool, ok);
    w_->project().info.title = "Before";
    const DialogWatch dialog = whenDialogOpens([ok](QWidget* d) {
      d->findChild<QLineEdit*>("E_Title")->setText("After");
      d->findChild<QPlainTextEdit*>("M_Comment")->setPlainText("line 1\nline 2");
      if (ok) click(d, "B_OK");
      else static_cast<QDialog*>(d)->reject();
    });
    trigger("M_ProjectInfo");
    QVERIFY(dialog.handled());
    const ProjectInfo& info = w_->project().info;
    QCOMPARE(info.title, std::string(ok ? "After" : "Before"));
    // The newline typed into the comment is stored as "\r\n".
    QCOMPARE(info.comment, std::string(ok ? "line 1\r\nline 2" : ""));
    QCOMPARE(w_->project().modified, ok);
  }

  // The undo field shows one more than the stored depth (10 typed gives 9), and the auto-save time
  // is entered in minutes and stored in milliseconds (2 gives 120000), which the auto-save timer
  // takes over at once.
  void generalSettingsApplyOnOkOnly() {
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      click(d, "RB_MIL");
      d->findChild<QSpinBox*>("SE_Undo")->setValue(10);
      click(d, "CB_AutoSave");
      d->findChild<QSpinBox*>("SE_AutoSaveTime")->setValue(2);
      click(d, "B_OK");
    });
    trigger("M_GeneralSettings");
    QVERIFY(dialog.handled());
    QVERIFY(w_->settings().mil);
    QCOMPARE(w_->settings().undo, 9);
    QVERIFY(w_->settings().autoSave);
    QCOMPARE(w_->settings().autoSaveTime, 120000);
    QCOMPARE(w_->findChild<QTimer*>("AutoSaveTimer")->interval(), 120000);

    // On the second opening, MM is chosen and then cancelled, so the MIL setting from the first
    // opening remains.
    const DialogWatch again = whenDialogOpens([](QWidget* d) {
      click(d, "RB_MM");
      click(d, "B_Cancel");
    });
    trigger("M_GeneralSettings");
    QVERIFY(again.handled());
    QVERIFY(w_->settings().mil);
  }

  // The default undo depth 50 shows as 51 in a field that ends at 50, and an
  // interval of 90 s shows as 1 minute: OK alone must change neither.
  void untouchedFieldsKeepValuesTheyCannotShow() {
    // 90000 ms is not a whole number of minutes; the snapshot is compared with AppSettings'
    // operator== after a bare OK.
    w_->settings().autoSaveTime = 90000;
    const AppSettings before = w_->settings();
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) { click(d, "B_OK"); });
    trigger("M_GeneralSettings");
    QVERIFY(dialog.handled());
    QCOMPARE(w_->settings(), before);
  }

  void changedColourSchemeIsOfferedForSavingWhenSwitching_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("Yes") << int(Answer::Yes) << true;
    QTest::newRow("No") << int(Answer::No) << false;
  }
  // Scheme 1 is editable, since its colour buttons are enabled. The reset counts as a change, so
  // switching on to scheme 2 asks to save. Only Yes writes C_USER1.DAT into the data folder, and
  // rejecting the dialog keeps scheme 0.
  void changedColourSchemeIsOfferedForSavingWhenSwitching() {
    QFETCH(int, answer);
    QFETCH(bool, written);
    f_->prompts.answers = {Answer(answer)};
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      auto* scheme = d->findChild<QComboBox*>("CB_Farbschema");
      scheme->setCurrentIndex(1);
      QVERIFY(d->findChild<QPushButton*>("P_Farbe0")->isEnabled());
      click(d, "B_ResetScheme");
      scheme->setCurrentIndex(2);
      static_cast<QDialog*>(d)->reject();
    });
    trigger("M_GeneralSettings");
    QVERIFY(dialog.handled());
    // The prompt breaks its line with "\r".
    QCOMPARE(f_->prompts.texts(), QStringList{"You have changed the colors.\rSave changes?"});
    QCOMPARE(QFile::exists(f_->folders().data + "/C_USER1.DAT"), written);
    QCOMPARE(w_->settings().colourScheme, 0);
  }

  // With the scheme that is selected when the dialog opens, the colour and reset buttons are
  // disabled, and OK writes no user colour file.
  void standardSchemeCannotBeEdited() {
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      QVERIFY(!d->findChild<QPushButton*>("P_Farbe3")->isEnabled());
      QVERIFY(!d->findChild<QPushButton*>("B_ResetScheme")->isEnabled());
      click(d, "B_OK");
    });
    trigger("M_GeneralSettings");
    QVERIFY(dialog.handled());
    QVERIFY(!QFile::exists(f_->folders().data + "/C_USER1.DAT"));
  }

  // M_Directories opens the settings dialog on its Directories page. The Gerber field is disabled
  // while CB_EqualDir is on, and clicking it switches that off. A fixed folder entered there is
  // also recorded as the last folder used.
  void directoriesOpensItsPageAndFixedFoldersBecomeLastFolders() {
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      QCOMPARE(d->findChild<QStackedWidget*>("PC_Pages")->currentIndex(), int(SettingsPage::Directories));
      auto* gerber = d->findChild<QLineEdit*>("E_Gerber");
      QVERIFY(!gerber->isEnabled());  // one folder for all kinds
      click(d, "CB_EqualDir");
      QVERIFY(gerber->isEnabled());
      gerber->setText("/out/gerber");
      click(d, "B_OK");
    });
    trigger("M_Directories");
    QVERIFY(dialog.handled());
    const FolderSetting& gerber = w_->settings().folder(FolderKind::Gerber);
    QCOMPARE(gerber.fixed, QString("/out/gerber"));
    QCOMPARE(gerber.last, QString("/out/gerber"));
    QVERIFY(!w_->settings().equalDir);
  }

  void autoSaveOpensItsPage() {
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      QCOMPARE(d->findChild<QStackedWidget*>("PC_Pages")->currentIndex(), int(SettingsPage::AutoSave));
      click(d, "B_Cancel");
    });
    trigger("M_AutoSave");
    QVERIFY(dialog.handled());
  }

  // The letter Z is refused with a prompt, and the dialog stays usable for a second choice. K is
  // accepted, and OK stores the whole hotkey string with K in it and Z still in it only once.
  void takenHotkeyIsRefused() {
    const DialogWatch dialog = whenDialogOpens([this](QWidget* d) {
      auto* list = d->findChild<QListWidget*>("LB_Hotkeys");
      list->setCurrentRow(2);  // Track
      d->findChild<QComboBox*>("CB_HotkeyLetter")->setCurrentText("Z");  // Zoom has it
      click(d, "B_ChangeHotkey");
      QCOMPARE(f_->prompts.texts(), QStringList{"The hotkey \"Z\" is already in use."});
      d->findChild<QComboBox*>("CB_HotkeyLetter")->setCurrentText("K");
      click(d, "B_ChangeHotkey");
      click(d, "B_OK");
    });
    trigger("M_GeneralSettings");
    QVERIFY(dialog.handled());
    QCOMPARE(w_->settings().hotkeys, QString("ZKPSRQFNLCAXMVO"));
  }
};

// QTEST_MAIN creates a full GUI application, which the window and the dialogs need.
QTEST_MAIN(BoardCommandsTest)
#include "BoardCommandsTest.moc"
