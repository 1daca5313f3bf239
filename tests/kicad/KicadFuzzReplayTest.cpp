// SPDX-License-Identifier: GPL-3.0-or-later
// Replays the seeds of the KiCad footprint fuzzer and every input that once
// crashed the reader: seeds read, crash inputs give objects or a clean
// refusal with a message.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "import/KicadFootprint.h"

using namespace tracora;

namespace {

QList<QByteArray> inputs(const char* folder) {
  QList<QByteArray> out;
  const QDir dir(QStringLiteral(TRACORA_FUZZ_DIR "/") + QLatin1String(folder));
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
    if (name.endsWith(QStringLiteral(".md"))) continue;
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::ReadOnly)) out << f.readAll();
  }
  return out;
}

}  // namespace

TEST(KicadFuzzReplay, SeedsRead) {
  const QList<QByteArray> seeds = inputs("corpus-kicad");
  ASSERT_FALSE(seeds.isEmpty());
  for (const QByteArray& b : seeds) {
    const FootprintImport fp = readKicadFootprint(b);
    EXPECT_TRUE(fp.ok()) << fp.error.toStdString();
    EXPECT_FALSE(fp.objects.empty());
  }
}

TEST(KicadFuzzReplay, CrashInputsReturnCleanly) {
  for (const QByteArray& b : inputs("crashes-kicad")) {
    const FootprintImport fp = readKicadFootprint(b);
    if (!fp.ok()) {
      EXPECT_FALSE(fp.error.isEmpty());
      EXPECT_TRUE(fp.objects.empty());
    }
  }
}
