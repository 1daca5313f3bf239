// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder: the executable's own in a build tree, share/tracora
// beside bin in an installation, wherever its prefix lies.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/Folders.h"

using tracora::installedFilesFolder;

class FoldersTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

 private slots:
  void programFolder_data() {
    QTest::addColumn<QStringList>("folders");  // made below the temporary folder
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("expected");
    QTest::newRow("installed") << QStringList{"usr/bin", "usr/share/tracora"} << "usr/bin" << "usr/share/tracora";
    QTest::newRow("other prefix") << QStringList{"opt/t/bin", "opt/t/share/tracora", "opt/share/tracora"}
                                  << "opt/t/bin" << "opt/t/share/tracora";
    QTest::newRow("build tree") << QStringList{"build/src/app", "build/share/tracora"} << "build/src/app"
                                << "build/src/app";
    QTest::newRow("share without tracora") << QStringList{"local/bin", "local/share/other"} << "local/bin"
                                           << "local/bin";
  }
  void programFolder() {
    QFETCH(QStringList, folders);
    QFETCH(QString, executable);
    QFETCH(QString, expected);
    QVERIFY(dir_.isValid());
    // A root per row, so one row's folders never answer for another.
    const QDir root(dir_.filePath(QTest::currentDataTag()));
    for (const QString& f : folders) QVERIFY(QDir().mkpath(root.filePath(f)));
    QCOMPARE(installedFilesFolder(root.filePath(executable)), root.filePath(expected));
  }
};

QTEST_GUILESS_MAIN(FoldersTest)
#include "FoldersTest.moc"
