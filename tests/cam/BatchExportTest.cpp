// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <sstream>

#include "GerberLint.h"
#include "cam/BatchExport.h"
#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

// Each test gets a fresh temporary folder with an empty out folder and a generated project saved
// as amp.trc6. Because of that project name, every output file starts with "amp".
class BatchExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkdir("out");
    Project p = gen::generateProject(gen::GeneratorOptions{3, 400, 2, true});
    // groundPlane is indexed by layer code minus one, so this switches on a ground plane for C1.
    p.board(0).header.groundPlane[Layer::C1 - 1] = 1;
    projectPath_ = dir_.filePath("amp.trc6");
    QString error;
    ASSERT_TRUE(saveProjectFile(p, projectPath_, false, Language::English, &error)) << error.toStdString();
  }

  // The error stream is cleared first, so each check sees only the messages of its own run.
  int run(const BatchExportRequest& r) {
    err_.str({});
    return runCamBatchExport(r, err_);
  }
  // The request comes with no settings object at all.
  BatchExportRequest request() { return batchExportRequest(projectPath_, outDir(), nullptr); }
  QString outDir() const { return dir_.filePath("out"); }

  QTemporaryDir dir_;
  QString projectPath_;
  std::ostringstream err_;
};

TEST_F(BatchExport, WritesGerberFilesWithContentAndTheDrillFile) {
  EXPECT_EQ(run(request()), 0) << err_.str();
  // Only notes: the outline's hairline track is written 0.001 mm wide.
  EXPECT_EQ(err_.str().find("Could not"), std::string::npos) << err_.str();
  const QStringList files = QDir(outDir()).entryList(QDir::Files, QDir::Name);
  EXPECT_TRUE(files.contains("amp_copper_top.gbr"));
  EXPECT_TRUE(files.contains("amp_copper_bottom.gbr"));
  EXPECT_TRUE(files.contains("amp_outline.gbr"));
  EXPECT_TRUE(files.contains("amp_soldermask_top.gbr"));
  EXPECT_TRUE(files.contains("amp.xln"));
  // Paste masks are not part of the batch export.
  EXPECT_FALSE(files.contains("amp_smdmask_top.gbr"));
  // Only the .gbr files are linted; the drill file is not Gerber.
  for (const QString& f : files) {
    if (!f.endsWith(".gbr")) continue;
    QFile file(QDir(outDir()).filePath(f));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(test::lintGerber(file.readAll()).isEmpty()) << f.toStdString();
  }
  // A second run overwrites without asking.
  EXPECT_EQ(run(request()), 0) << err_.str();
}

// The INI is written by hand with CRLF line ends. Its bytes are kept before the run so the test
// can show that the export only read it.
TEST_F(BatchExport, UsesStoredSettingsWithoutWritingThem) {
  const QString iniPath = dir_.filePath("TRACORA60.INI");
  {
    QFile f(iniPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Gerber]\r\nK1=_top.gtl\r\n[Excellon]\r\nMM32=1\r\nZoll=0\r\n[Optionen]\r\nCAM_Nullpunkt=0\r\n");
  }
  const QByteArray before = [&] {
    QFile f(iniPath);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // QSettings writes back only values that were set, so unchanged bytes after the run show that
  // nothing was set.
  QSettings ini(iniPath, QSettings::IniFormat);
  const BatchExportRequest r = batchExportRequest(projectPath_, outDir(), &ini);
  EXPECT_FALSE(r.camOrigin);
  EXPECT_EQ(run(r), 0) << err_.str();
  // K1 sets the copper top suffix, so that file is written as amp_top.gtl.
  EXPECT_TRUE(QFile::exists(QDir(outDir()).filePath("amp_top.gtl")));
  QFile drill(QDir(outDir()).filePath("amp.xln"));
  ASSERT_TRUE(drill.open(QIODevice::ReadOnly));
  EXPECT_TRUE(drill.readAll().contains("METRIC,LZ"));
  QFile f(iniPath);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

// Both bad inputs are reported in a single run, and nothing is written to the output folder.
TEST_F(BatchExport, MissingProjectAndFolderAreBothReported) {
  BatchExportRequest r = request();
  r.projectFile = dir_.filePath("missing.trc6");
  r.folder = dir_.filePath("nowhere");
  EXPECT_NE(run(r), 0);
  EXPECT_NE(err_.str().find("Invalid Filename: "), std::string::npos);
  EXPECT_NE(err_.str().find("Invalid Exportpath: "), std::string::npos);
  EXPECT_TRUE(QDir(outDir()).entryList(QDir::Files).isEmpty());
}

TEST_F(BatchExport, UnreadableProjectFails) {
  const QString junk = dir_.filePath("junk.trc6");
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("this is not a project");
  f.close();
  BatchExportRequest r = request();
  r.projectFile = junk;
  EXPECT_NE(run(r), 0);
  EXPECT_FALSE(err_.str().empty());
}

TEST_F(BatchExport, FailedWriteFailsTheRun) {
  // A folder where the copper file should go makes that write fail.
  QDir(outDir()).mkdir("amp_copper_top.gbr");
  EXPECT_NE(run(request()), 0);
  EXPECT_NE(err_.str().find("amp_copper_top.gbr"), std::string::npos) << err_.str();
}

TEST_F(BatchExport, FailedDrillWriteFailsTheRun) {
  QDir(outDir()).mkdir("amp.xln");
  EXPECT_NE(run(request()), 0);
  EXPECT_NE(err_.str().find("amp.xln"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace tracora
