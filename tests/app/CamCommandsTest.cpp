// SPDX-License-Identifier: GPL-3.0-or-later
// The manufacturing commands of the main window, with the file dialogs
// answered by scripted prompts.

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "WindowFixture.h"
#include "app/window/QtPrompts.h"

using namespace tracora;

class CamCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> f_;

  // "Drill data (Excellon)...": OK on the options, then the save dialog is
  // answered with `typed`, left with filter `filter` (-1: as it started).
  void saveDrillFile(MainWindow& w, const QString& typed, int filter) {
    const DialogWatch options = whenDialogOpens([](QWidget* d) {
      auto* ok = d->findChild<QAbstractButton*>("B_OK");
      QVERIFY(ok);
      ok->click();
    });
    f_->prompts.paths = {f_->path(typed)};
    f_->prompts.filters.clear();
    if (filter >= 0) f_->prompts.filters = {filter};
    const int before = f_->prompts.fileDialogs;
    actionNamed(&w, "M_DrillData")->trigger();
    QVERIFY(options.handled());
    QCOMPARE(f_->prompts.fileDialogs, before + 1);
  }

  QStringList drillFiles() const {
    return QDir(f_->dir.path()).entryList({"board*"}, QDir::Files, QDir::Name);
  }

 private slots:
  void init() { f_ = std::make_unique<WindowFixture>(); }
  void cleanup() { f_.reset(); }

  // File > Export > "KiCad board...": its caption in each language, after
  // the milling item; the file goes where the save dialog says, ".kicad_pcb" added.
  void kicadBoardFromTheExportMenu_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::newRow("German") << int(Language::German) << "KiCad-Platine...";
    QTest::newRow("English") << int(Language::English) << "KiCad board...";
    QTest::newRow("French") << int(Language::French) << "Carte KiCad...";
  }
  void kicadBoardFromTheExportMenu() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    auto w = f_->makeWindow(Language(language));
    auto* item = w->findChild<QAction*>("M_ExportKicad");
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    const QList<QAction*> items = w->findChild<QMenu*>("M_Export")->actions();
    const qsizetype at = items.indexOf(item);
    QVERIFY(at > 0);
    QCOMPARE(items[at - 1]->objectName(), QStringLiteral("M_IsolationMilling"));
    f_->prompts.paths = {f_->path("board")};
    item->trigger();
    QCOMPARE(f_->prompts.fileDialogs, 1);
    QVERIFY(f_->prompts.lastRequest.filter.contains("*.kicad_pcb"));
    QFile written(f_->path("board.kicad_pcb"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("(kicad_pcb (version 20211014)"));
  }

  void nameTypedBareGetsTheSelectedFiltersExtension_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::newRow("xln as first offered") << "board" << -1 << "board.xln";
    QTest::newRow("drl chosen") << "board" << 0 << "board.drl";
    QTest::newRow("xln chosen") << "board" << 1 << "board.xln";
    QTest::newRow("own extension kept") << "board.txt" << 1 << "board.txt";
    QTest::newRow("other filter's extension kept") << "board.DRL" << 1 << "board.DRL";
  }
  void nameTypedBareGetsTheSelectedFiltersExtension() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    auto w = f_->makeWindow();
    saveDrillFile(*w, typed, filter);
    QCOMPARE(drillFiles(), QStringList{written});
    QFile file(f_->path(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("M48"));
  }

  void storedFilterIsOfferedAndTheChosenOneKept() {
    {
      QDir().mkpath(f_->folders().data);
      QSettings ini(f_->iniPath(), QSettings::IniFormat);
      ini.setValue("Excellon/FileExtension", 2);  // "Drill files (*.xln)"
    }
    {
      auto w = f_->makeWindow();
      saveDrillFile(*w, "board", -1);
      QCOMPARE(f_->prompts.lastRequest.filterIndex, 1);
      QCOMPARE(drillFiles(), QStringList{"board.xln"});
      saveDrillFile(*w, "board", 0);
      QCOMPARE(f_->prompts.lastRequest.filterIndex, 1);
      QVERIFY(w->close());
    }
    QCOMPARE(QSettings(f_->iniPath(), QSettings::IniFormat).value("Excellon/FileExtension").toInt(), 1);
    auto w = f_->makeWindow();
    saveDrillFile(*w, "board", -1);
    QCOMPARE(f_->prompts.lastRequest.filterIndex, 0);
  }

  // The dialog proposes the board's name with the extension the command-line
  // export writes, in the folder of the manufacturing files; both filters
  // are on offer.
  void drillDialogProposesTheBoardsName() {
    auto w = f_->makeWindow();
    saveDrillFile(*w, "board", -1);
    const FileDialogRequest first = f_->prompts.lastRequest;
    QCOMPARE(QFileInfo(first.startPath).fileName(), QString("Board 1.xln"));
    QCOMPARE(first.filterIndex, 1);
    QCOMPARE(first.filter.split(";;").size(), 2);
    // A saved project gives its name.
    w->project().fileName = f_->path("amplifier.trc6");
    saveDrillFile(*w, "board", -1);
    QCOMPARE(QFileInfo(f_->prompts.lastRequest.startPath).fileName(), QString("amplifier.xln"));
  }

  // The real dialog: it starts with the filter asked for, and a name typed
  // bare gets the extension of the filter the user picked.
  void qtSaveDialogFollowsTheSelectedFilter() {
    QtPrompts prompts;
    QString offered;
    const DialogWatch saveDialog = whenDialogOpens([&offered](QWidget* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      QVERIFY(dialog);
      offered = dialog->selectedNameFilter();
      if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"))
        QTest::keyClick(types, Qt::Key_Up);  // the user picks "*.drl"
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(name);
      QTest::keyClicks(name, "board");  // typed bare
      static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    });
    const SaveChoice choice =
        prompts.saveFile({"Drill data", f_->dir.path(), "Drill files (*.drl *.DRL);;Drill files (*.xln)", {}, 1});
    QVERIFY(saveDialog.handled());
    QCOMPARE(offered, QString("Drill files (*.xln)"));
    QCOMPARE(choice.filterIndex, 0);
    QCOMPARE(choice.path, f_->path("board.drl"));
  }
};

QTEST_MAIN(CamCommandsTest)
#include "CamCommandsTest.moc"
