// SPDX-License-Identifier: GPL-3.0-or-later
// Recent files, backup names and the folders the file dialogs start in.

#include <QTemporaryDir>
#include <QTest>

#include "app/window/BackupName.h"
#include "app/window/FileFolders.h"
#include "app/window/RecentFiles.h"

using namespace tracora;

// Tests plain functions on strings, lists and settings, so no window is needed.
class FileNamesTest : public QObject {
  Q_OBJECT

 private slots:
  // The backup name is always the project name with its .trc or .trc6 extension replaced by, or
  // missing extension extended to, .trc6.bak; only the file name's own last extension counts.
  void backupName_data() {
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("backup");
    QTest::newRow("current version") << "/p/amp.trc6" << "/p/amp.trc6.bak";
    QTest::newRow("older extension") << "/p/amp.trc" << "/p/amp.trc6.bak";
    QTest::newRow("no extension") << "/p/amp" << "/p/amp.trc6.bak";
    QTest::newRow("dotted folder") << "/p.q/amp" << "/p.q/amp.trc6.bak";
    QTest::newRow("two dots") << "/p/amp.v2.trc" << "/p/amp.v2.trc6.bak";
    // Projects that already end in .bak, in either case, and a project that was never saved all
    // expect an empty name.
    QTest::newRow("opened from a backup") << "/p/amp.bak" << "";
    QTest::newRow("backup, upper case") << "/p/AMP.TRC6.BAK" << "";
    QTest::newRow("never saved") << "" << "";
  }
  void backupName() {
    QFETCH(QString, project);
    QFETCH(QString, backup);
    QCOMPARE(backupFileName(project), backup);
  }

  // The extension check ignores case, and withTrc6Extension turns .trc into .trc6.
  void trc6Extension() {
    QVERIFY(hasTrc6Extension("/p/AMP.TRC6"));
    QVERIFY(!hasTrc6Extension("/p/amp.trc"));
    QCOMPARE(withTrc6Extension("/p/amp.trc"), QString("/p/amp.trc6"));
  }

  // After five additions the oldest, /a, is gone; adding /c again moves it to the front instead of
  // listing it twice.
  void recentFilesNewestFirstAtMostFour() {
    QStringList recent;
    for (const char* f : {"/a.trc6", "/b.trc6", "/c.trc6", "/d.trc6", "/e.trc6"}) addRecentFile(recent, f);
    QCOMPARE(recent, (QStringList{"/e.trc6", "/d.trc6", "/c.trc6", "/b.trc6"}));
    addRecentFile(recent, "/c.trc6");
    QCOMPARE(recent, (QStringList{"/c.trc6", "/e.trc6", "/d.trc6", "/b.trc6"}));
  }

  // pruneRecentFiles returns true only when it removed an entry, so the first call, with both
  // files present, returns false.
  void pruningDropsVanishedFiles() {
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.trc6"), gone = dir.filePath("gone.trc6");
    for (const QString& p : {kept, gone}) {
      QFile f(p);
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList recent{gone, kept};
    QVERIFY(!pruneRecentFiles(recent));
    QVERIFY(QFile::remove(gone));
    QVERIFY(pruneRecentFiles(recent));
    QCOMPARE(recent, QStringList{kept});
  }

  // A fixed folder overrides the remembered one, rememberFolder stores the directory part of the
  // path, and a kind with neither falls back to its last folder.
  void dialogFolders() {
    AppSettings s;
    for (FolderSetting& f : s.folders) f.last = "/user";
    s.equalDir = false;
    s.folder(FolderKind::Gerber).fixed = "/fixed";
    QCOMPARE(startFolder(s, FolderKind::Gerber), QString("/fixed"));
    rememberFolder(s, FolderKind::Bitmap, "/pictures/board.bmp");
    QCOMPARE(startFolder(s, FolderKind::Bitmap), QString("/pictures"));
    QCOMPARE(startFolder(s, FolderKind::Layout), QString("/user"));

    // One folder for everything: every kind starts in and remembers into the layout folder.
    s.equalDir = true;
    // With equalDir set, remembering the Hpgl kind writes into the Layout folder, which Gerber
    // then starts in.
    rememberFolder(s, FolderKind::Hpgl, "/milling/job.plt");
    QCOMPARE(s.folder(FolderKind::Layout).last, QString("/milling"));
    QCOMPARE(startFolder(s, FolderKind::Gerber), QString("/milling"));
  }
};

QTEST_GUILESS_MAIN(FileNamesTest)
#include "FileNamesTest.moc"
