// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <array>

#include "io/AtomicFileWrite.h"
#include "cam/GerberLayers.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

struct Plotted {
  int shapes = 0;  // flashes, strokes and fills
  double widthMm = 0, heightMm = 0;
};

// Runs the tracespace parser and plotter over the files; exit code and
// messages in `report`, what each file plotted in `plotted`.
int readStrictly(const QStringList& files, QString* report, QMap<QString, Plotted>* plotted) {
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  const QString dir = QStringLiteral(TRACORA_TRACESPACE_DIR);
  QProcess p;
  p.setWorkingDirectory(dir);
  p.start(node, QStringList{dir + "/check.js"} + files);
  if (!p.waitForFinished(120000)) return -1;
  *report = QString::fromLocal8Bit(p.readAllStandardError());
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (o.isEmpty()) continue;
    const QJsonArray box = o["box"].toArray();
    const double mm = o["units"].toString() == "in" ? 25.4 : 1.0;
    Plotted r;
    r.shapes = o["pads"].toInt() + o["strokes"].toInt() + o["fills"].toInt();
    if (box.size() == 4) {
      r.widthMm = (box[2].toDouble() - box[0].toDouble()) * mm;
      r.heightMm = (box[3].toDouble() - box[1].toDouble()) * mm;
    }
    plotted->insert(o["file"].toString(), r);
  }
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class StrictGerberReader : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        << "node is missing: run scripts/setup.sh";
    ASSERT_TRUE(QFileInfo(QStringLiteral(TRACORA_TRACESPACE_DIR "/node_modules/gerber-plotter")).isDir())
        << "the strict reader is missing: run scripts/setup.sh";
  }
  QTemporaryDir out;
};

// Every layer of a generated board, read by the tracespace parser and
// plotter: no warning but the one about %LN is accepted, and each file
// plots something where the board has objects; the layers that hold the
// board rectangle (ground planes, inverted masks, the outline with its
// frame) plot exactly the board's size.
TEST_F(StrictGerberReader, ReadsEveryLayerWithoutWarnings) {
  Board b;
  gen::generateBoard(b, 3000, 23, true);
  const std::array planes{Layer::C1, Layer::C2, Layer::I1};
  for (int layer : planes) b.header.groundPlane[layer - 1] = 1;
  struct Expected {
    bool anything, boardSized, plane;
  };
  QMap<QString, Expected> expected;
  QStringList files;
  for (bool mirrored : {false, true}) {
    GerberOptions o;
    o.mirror = mirrored;
    o.punchHoles = mirrored;
    o.includeFrame = true;
    o.invertedSolderMask = o.invertedSmdMask = mirrored;
    if (mirrored) o.x2 = gerberX2Info(QStringLiteral("strict"), 4);  // the attributes must not disturb a reader
    for (const GerberKindInfo& k : allGerberKinds()) {
      const QString path = out.filePath(QStringLiteral("%1%2").arg(mirrored ? "m" : "p", k.defaultSuffix));
      ASSERT_TRUE(writeFileAtomically(path, gerberLayerFile(b, k.kind, o, !mirrored).bytes, nullptr));
      files << path;
      bool onLayer = false;
      for (const LayoutObject& obj : b.objects) onLayer |= obj.layer == k.layer || (obj.isVia() && isCopperLayer(k.layer));
      const bool copper = k.kind == GerberKind::CopperTop || k.kind == GerberKind::CopperBottom ||
                          k.kind == GerberKind::CopperInner1 || k.kind == GerberKind::CopperInner2;
      const bool mask = k.kind == GerberKind::SolderMaskTop || k.kind == GerberKind::SolderMaskBottom ||
                        k.kind == GerberKind::SmdMaskTop || k.kind == GerberKind::SmdMaskBottom;
      const bool boardSized = k.kind == GerberKind::Outline || (mask && mirrored) ||
                              (copper && std::find(planes.begin(), planes.end(), k.layer) != planes.end());
      expected.insert(path, {onLayer || boardSized, boardSized, copper && boardSized});
    }
  }
  QString report;
  QMap<QString, Plotted> plotted;
  EXPECT_EQ(readStrictly(files, &report, &plotted), 0) << report.toStdString();
  ASSERT_EQ(plotted.size(), files.size()) << report.toStdString();
  const double widthMm = b.header.width / 10000.0, heightMm = b.header.height / 10000.0;
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    const Plotted& p = plotted[path];
    EXPECT_EQ(p.shapes > 0, expected[path].anything) << p.shapes;
    EXPECT_LE(p.widthMm, widthMm + 0.1);
    EXPECT_LE(p.heightMm, heightMm + 0.1);
    if (expected[path].boardSized) {
      // A plane keeps the board-edge distance (0.3 mm) inside the
      // generator's outline along the board's edge.
      const double inset = expected[path].plane ? 2 * 0.3 : 0;
      EXPECT_NEAR(p.widthMm, widthMm - inset, 0.1);
      EXPECT_NEAR(p.heightMm, heightMm - inset, 0.1);
    }
  }
}

// The check itself fails on files that are no Gerber files, and still reads
// the files after them.
TEST_F(StrictGerberReader, RefusesWhatIsNoGerberFile) {
  const QByteArray good = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX0Y0D03*\nM02*\n";
  const QByteArray prose = "This is a line of prose, not a Gerber file.\n";
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"empty", ""}, {"prose", prose}, {"prose-then-good", prose + good},
               {"no-filetype", QByteArray(70000, 'a')}, {"no-end", good.left(good.indexOf("M02"))}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString bad = out.filePath(QString::fromLatin1(c.name)), after = out.filePath("good.gbr");
    ASSERT_TRUE(writeFileAtomically(bad, c.bytes, nullptr));
    ASSERT_TRUE(writeFileAtomically(after, good, nullptr));
    QString report;
    QMap<QString, Plotted> plotted;
    EXPECT_EQ(readStrictly({bad, after}, &report, &plotted), 1) << report.toStdString();
    EXPECT_TRUE(report.contains(bad)) << report.toStdString();
    EXPECT_FALSE(report.contains(after)) << report.toStdString();
    EXPECT_EQ(plotted.value(after).shapes, 1);
  }
}

}  // namespace
}  // namespace tracora
