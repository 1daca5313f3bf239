// SPDX-License-Identifier: GPL-3.0-or-later
// File > "Fabrication package..." and the check after the Gerber export, in
// the window with scripted prompts.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include "WindowFixture.h"

using namespace tracora;

namespace {

// The first dialog's one choice: through-hole parts in positions.csv.
[[nodiscard]] DialogWatch choosing(bool throughHole) {
  return whenDialogOpens([throughHole](QWidget* d) {
    QCOMPARE(d->objectName(), QStringLiteral("FabricationDlg"));
    d->findChild<QCheckBox*>("CB_FabTht")->setChecked(throughHole);
    d->findChild<QAbstractButton*>("B_OK")->click();
  });
}

// positions.csv of a written zip, read by Python.
QString positionsIn(const QString& zip) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {"-c", "import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read('positions.csv').decode())", zip});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class FabricationCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> f_;

 private slots:
  void init() { f_ = std::make_unique<WindowFixture>(); }
  void cleanup() { f_.reset(); }

  void captionInEveryLanguageBelowTheExports_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::newRow("German") << int(Language::German) << "Fertigungspaket...";
    QTest::newRow("English") << int(Language::English) << "Fabrication package...";
    QTest::newRow("French") << int(Language::French) << "Dossier de fabrication...";
  }
  void captionInEveryLanguageBelowTheExports() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    auto w = f_->makeWindow(Language(language));
    QAction* item = actionNamed(w.get(), "M_Fabrication");
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    const QList<QAction*> items = w->findChild<QMenu*>("M_File")->actions();
    const qsizetype at = items.indexOf(item);
    QVERIFY(at > 0);
    QCOMPARE(items[at - 1], w->findChild<QMenu*>("M_Export")->menuAction());
  }

  // The zip is written where the save dialog says, ".zip" added, and the
  // result names the files that agree with the board.
  void examplePackageFromTheMenu() {
    auto w = f_->makeWindow();
    w->openFromCommandLine(QStringLiteral(TRACORA_EXAMPLE_FILE));
    f_->prompts.paths = {f_->path("order")};
    const DialogWatch watch = choosing(false);
    actionNamed(w.get(), "M_Fabrication")->trigger();
    QVERIFY(watch.handled());
    QCOMPARE(f_->prompts.fileDialogs, 1);
    QVERIFY(f_->prompts.lastRequest.filter.contains("*.zip"));
    QVERIFY(QFile::exists(f_->path("order.zip")));
    QCOMPARE(f_->prompts.asked.size(), size_t(1));
    QCOMPARE(f_->prompts.asked[0].kind, MessageKind::Information);
    // Nine layer and drill files, the job file, the part list, the placement
    // file and README.txt.
    QVERIFY2(f_->prompts.asked[0].text.contains("checked: 13 files agree with the board"),
             qPrintable(f_->prompts.asked[0].text));
  }

  // The tick puts the through-hole parts into positions.csv; without it
  // only SMD parts are placed.
  void throughHoleTickPlacesThroughHoleParts() {
    auto w = f_->makeWindow();
    w->openFromCommandLine(QStringLiteral(TRACORA_EXAMPLE_FILE));
    int rows[2] = {0, 0};
    for (bool throughHole : {false, true}) {
      const QString zip = f_->path(throughHole ? "tht.zip" : "smd.zip");
      f_->prompts.paths = {zip};
      const DialogWatch watch = choosing(throughHole);
      actionNamed(w.get(), "M_Fabrication")->trigger();
      QVERIFY(watch.handled());
      QVERIFY(QFile::exists(zip));
      rows[throughHole] = int(positionsIn(zip).trimmed().split('\n').size());
    }
    QVERIFY2(rows[1] > rows[0], qPrintable(QStringLiteral("%1 rows, %2 with through-hole parts").arg(rows[0]).arg(rows[1])));
  }

  // Cancelled: nothing written, nothing said.
  void cancelledSaveWritesNothing() {
    auto w = f_->makeWindow();
    w->openFromCommandLine(QStringLiteral(TRACORA_EXAMPLE_FILE));
    const DialogWatch watch = choosing(false);
    actionNamed(w.get(), "M_Fabrication")->trigger();
    QVERIFY(watch.handled());
    QCOMPARE(f_->prompts.fileDialogs, 1);
    QVERIFY(f_->prompts.asked.empty());
    QVERIFY(QDir(f_->dir.path()).entryList({"*.zip"}).isEmpty());
  }

  // "&Gerber Export..." checks what it wrote and says so in its list.
  void gerberExportListsTheCheck() {
    auto w = f_->makeWindow(Language::German);
    w->openFromCommandLine(QStringLiteral(TRACORA_EXAMPLE_FILE));
    QString memo;
    const DialogWatch watch = whenDialogOpens([&](QWidget* d) {
      d->findChild<QLabel*>("L_Dir")->setText(f_->dir.path());
      for (QCheckBox* box : d->findChildren<QCheckBox*>())
        if (box->objectName() == "CB_K1" || box->objectName() == "CB_K2") box->setChecked(true);
      d->findChild<QAbstractButton*>("OKBtn")->click();
      memo = d->findChild<QPlainTextEdit*>()->toPlainText();
    });
    actionNamed(w.get(), "M_GerberExport")->trigger();
    QVERIFY(watch.handled());
    // Every file written is checked: both copper layers and the layers
    // ticked by default because they hold objects.
    const int written = int(memo.count(QStringLiteral("\n-> ")));
    QVERIFY2(written >= 2, qPrintable(memo));
    QVERIFY2(memo.contains(QStringLiteral("geprüft: %1 Dateien stimmen mit der Platine überein").arg(written)),
             qPrintable(memo));
  }
};

QTEST_MAIN(FabricationCommandsTest)
#include "FabricationCommandsTest.moc"
