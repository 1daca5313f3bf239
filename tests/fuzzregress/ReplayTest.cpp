// SPDX-License-Identifier: GPL-3.0-or-later
// Replays the fuzzer's seed corpus and every crash it ever found through the
// project reader: each input must give a project or a clean error, and a
// project that was read must write, read back and write the same bytes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "io/ProjectFile.h"

namespace tracora {
namespace {

struct Input {
  std::string folder;
  QString path;
};

std::vector<Input> inputs(const char* folder) {
  std::vector<Input> result;
  const QDir dir(QStringLiteral(TRACORA_FUZZ_DIR "/") + QString::fromLatin1(folder));
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (name.startsWith(QLatin1Char('.')) || name.endsWith(QStringLiteral(".md"))) continue;
    result.push_back({folder, dir.filePath(name)});
  }
  // A loop over nothing would check nothing.
  EXPECT_FALSE(result.empty()) << "no inputs in " << dir.path().toStdString();
  return result;
}

void replay(const Input& input) {
  SCOPED_TRACE(input.path.toStdString());
  QFile file(input.path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();

  ReadResult result = readProject(bytes, QStringLiteral("replay.trc6"));
  if (!result.ok()) {
    EXPECT_FALSE(result.error.isEmpty()) << "a refused file needs a message";
    return;
  }
  Project project;
  applyLoadedProject(project, std::move(*result.project), false);
  const QByteArray written = writeProject(project);
  ReadResult again = readProject(written, QStringLiteral("again.trc6"));
  ASSERT_TRUE(again.ok()) << "what we read we must be able to read back: " << again.error.toStdString();
  // Reading repairs a file once; after that a round trip changes nothing.
  Project reloaded;
  applyLoadedProject(reloaded, std::move(*again.project), false);
  EXPECT_TRUE(writeProject(reloaded) == written) << "second round trip changed the file";
}

TEST(FuzzReplay, SeedCorpusIsReadable) {
  const std::vector<Input> corpus = inputs("corpus");
  ASSERT_FALSE(corpus.empty()) << "seed corpus missing under " TRACORA_FUZZ_DIR;
  for (const Input& input : corpus) {
    replay(input);
    // The seeds are valid files: the generator's and hand-made old versions.
    QFile file(input.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(readProject(file.readAll(), QStringLiteral("seed.trc6")).ok()) << input.path.toStdString();
  }
}

TEST(FuzzReplay, CrashInputsReturnCleanly) {
  for (const Input& input : inputs("crashes")) replay(input);
}

// Every prefix of a valid file is a file that ends early: refused cleanly.
// Only the net names after the known data may be cut: the boards are read,
// without their nets and with a warning once the cut lies inside the block.
TEST(FuzzReplay, TruncatedSeedsAreRefused) {
  for (const Input& input : inputs("corpus")) {
    QFile file(input.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype netBlock = input.path.contains(QStringLiteral("/nets-")) ? bytes.lastIndexOf("NETS") : -1;
    const qsizetype step = std::max<qsizetype>(1, bytes.size() / 97);
    for (qsizetype n = 0; n < bytes.size(); n += step) {
      const ReadResult r = readProject(bytes.left(n), QStringLiteral("cut.trc6"));
      if (netBlock >= 0 && n >= netBlock) {
        EXPECT_TRUE(r.ok()) << input.path.toStdString() << " cut at " << n;
        EXPECT_EQ(r.warning.isEmpty(), n == netBlock) << input.path.toStdString() << " cut at " << n;
        continue;
      }
      EXPECT_FALSE(r.ok()) << input.path.toStdString() << " cut at " << n;
      if (!r.ok()) {
        EXPECT_FALSE(r.error.isEmpty());
      }
    }
  }
}

}  // namespace
}  // namespace tracora
