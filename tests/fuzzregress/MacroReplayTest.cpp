// SPDX-License-Identifier: GPL-3.0-or-later
// Replays the macro fuzzer's seed corpus and every crash it found through
// the macro reader: each input gives a macro or a clean refusal, and a macro
// that was read writes, reads back and writes the same bytes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "io/MacroFile.h"

namespace tracora {
namespace {

std::vector<QString> files(const char* folder) {
  std::vector<QString> result;
  const QDir dir(QStringLiteral(TRACORA_FUZZ_DIR "/") + QString::fromLatin1(folder));
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
    if (!name.endsWith(QStringLiteral(".md"))) result.push_back(dir.filePath(name));
  // A loop over nothing would check nothing.
  EXPECT_FALSE(result.empty()) << "no inputs in " << dir.path().toStdString();
  return result;
}

QByteArray contents(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

// True when the input was accepted.
bool replay(const QByteArray& bytes) {
  MacroReadResult r = readMacro(bytes);
  if (!r.ok()) {
    EXPECT_FALSE(r.error.isEmpty());
    return false;
  }
  const QByteArray first = writeMacro(r.macro->objects, r.macro->description1, r.macro->description2);
  MacroReadResult again = readMacro(first);
  EXPECT_TRUE(again.ok());
  if (!again.ok()) return true;
  EXPECT_TRUE(writeMacro(again.macro->objects, again.macro->description1, again.macro->description2) == first);
  return true;
}

TEST(MacroFuzzReplay, SeedsAreReadableMacros) {
  const std::vector<QString> seeds = files("corpus-lmk");
  ASSERT_GE(seeds.size(), 7u) << "macro seed corpus missing";
  for (const QString& path : seeds) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_TRUE(replay(contents(path)));
  }
}

TEST(MacroFuzzReplay, CrashInputsReturnCleanly) {
  for (const QString& path : files("crashes-lmk")) {
    SCOPED_TRACE(path.toStdString());
    replay(contents(path));
  }
}

TEST(MacroFuzzReplay, TruncatedSeedsAreRefused) {
  for (const QString& path : files("corpus-lmk")) {
    const QByteArray bytes = contents(path);
    for (qsizetype n = 0; n < bytes.size(); n += std::max<qsizetype>(1, bytes.size() / 61))
      EXPECT_FALSE(readMacro(bytes.left(n)).ok()) << path.toStdString() << " cut at " << n;
  }
}

}  // namespace
}  // namespace tracora
