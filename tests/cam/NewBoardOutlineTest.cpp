// SPDX-License-Identifier: GPL-3.0-or-later
// The outline the New board dialog draws is a real line: the Gerber export
// writes it without raising a size, and gerbv and the tracespace reader read
// it without a complaint.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "GerbvReader.h"
#include "cam/GerberLayers.h"
#include "io/AtomicFileWrite.h"
#include "model/BoardOps.h"

namespace tracora {
namespace {

TEST(NewBoardOutline, IsWrittenAsItIsAndReadWithoutComplaint) {
  // Both external readers must be present; without them the test fails rather than being skipped.
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is missing: run scripts/setup.sh";
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  ASSERT_FALSE(node.isEmpty()) << "node is missing: run scripts/setup.sh";
  QTemporaryDir dir;
  QStringList files;
  for (const NewBoardInput& input : {NewBoardInput{NewBoardKind::Rectangle, 160, 100, 20, 0},
                                     NewBoardInput{NewBoardKind::Round, 0, 0, 10, 100}}) {
    Project project;
    const int index = addPlannedBoard(project, "Outline", planNewBoard(input, false), false);
    ASSERT_GE(index, 0);
    const GerberOutput out = gerberLayerFile(project.board(size_t(index)), GerberKind::Outline, GerberOptions{}, true);
    ASSERT_TRUE(out.ok());
    // No aperture was raised, so the outline's line width is written exactly as planned.
    EXPECT_EQ(out.clampedApertures, 0);
    // Files are numbered by how many are already written: outline0.gbr, then outline1.gbr.
    const QString path = dir.filePath(QStringLiteral("outline%1.gbr").arg(files.size()));
    ASSERT_TRUE(writeFileAtomically(path, out.bytes, nullptr));
    files << path;
    QString log;
    // gerbv must load the file and export it again as RS-274X without error; the exported copy
    // itself is not checked.
    EXPECT_TRUE(test::runGerbv({QStringLiteral("-x"), QStringLiteral("rs274x"), QStringLiteral("-o"),
                                dir.filePath(QStringLiteral("read.gbr")), path},
                               &log))
        << log.toStdString();
  }
  QProcess strict;
  strict.setWorkingDirectory(QStringLiteral(TRACORA_TRACESPACE_DIR));
  // The tracespace check runs once over both files, from its own folder; exit code 0 means it read
  // them without complaint.
  strict.start(node, QStringList{QStringLiteral(TRACORA_TRACESPACE_DIR "/check.js")} + files);
  ASSERT_TRUE(strict.waitForFinished(120000));
  EXPECT_EQ(strict.exitCode(), 0) << strict.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace tracora
