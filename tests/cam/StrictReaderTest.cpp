#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "io/AtomicFileWrite.h"
#include "cam/GerberLayers.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

// Every layer of a generated board, read by the tracespace parser and
// plotter: no warning but the one about %LN is accepted.
TEST(StrictGerberReader, ReadsEveryLayerWithoutWarnings) {
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  ASSERT_FALSE(node.isEmpty()) << "node is missing: run scripts/setup.sh";
  const QString dir = QStringLiteral(TRACORA_TRACESPACE_DIR);
  ASSERT_TRUE(QFileInfo(dir + "/node_modules/gerber-plotter").isDir())
      << "the strict reader is missing: run scripts/setup.sh";

  Board b;
  gen::generateBoard(b, 3000, 23, true);
  b.header.groundPlane[Layer::C1 - 1] = 1;
  b.header.groundPlane[Layer::C2 - 1] = 1;
  b.header.groundPlane[Layer::I1 - 1] = 1;
  QTemporaryDir out;
  QStringList files;
  for (bool mirrored : {false, true}) {
    GerberOptions o;
    o.mirror = mirrored;
    o.punchHoles = mirrored;
    o.includeFrame = true;
    o.invertedSolderMask = o.invertedSmdMask = mirrored;
    for (const GerberKindInfo& k : allGerberKinds()) {
      const QString path = out.filePath(QStringLiteral("%1%2").arg(mirrored ? "m" : "p", k.defaultSuffix));
      ASSERT_TRUE(writeFileAtomically(path, gerberLayerFile(b, k.kind, o, !mirrored).bytes, nullptr));
      files << path;
    }
  }
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.setWorkingDirectory(dir);
  p.start(node, QStringList{dir + "/check.js"} + files);
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString report = QString::fromLocal8Bit(p.readAll());
  EXPECT_EQ(p.exitCode(), 0) << report.toStdString();
}

}  // namespace
}  // namespace tracora
