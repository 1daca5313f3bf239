// SPDX-License-Identifier: GPL-3.0-or-later
// Replays the seeds of the KiCad footprint fuzzer and every input that once
// crashed the reader: seeds read, crash inputs give objects or a clean
// refusal with a message.

#include <gtest/gtest.h>

#include "../fuzzregress/FuzzInputs.h"

#include "import/KicadFootprint.h"

using namespace tracora;

namespace {

QList<QByteArray> inputs(const char* folder, test::EmptyFolder empty = test::EmptyFolder::Fails) {
  return test::fuzzInputs(QStringLiteral(TRACORA_FUZZ_DIR "/") + QLatin1String(folder), empty);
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
  // The fuzzer has found no crash yet: every seed cut short stands in as
  // hostile input beside whatever it finds later.
  QList<QByteArray> hostile = inputs("crashes-kicad", test::EmptyFolder::Allowed);
  for (const QByteArray& seed : inputs("corpus-kicad"))
    for (qsizetype n = 0; n < seed.size(); n += 7) hostile << seed.left(n);
  ASSERT_FALSE(hostile.isEmpty());
  int refused = 0;
  for (const QByteArray& b : hostile) {
    const FootprintImport fp = readKicadFootprint(b);
    if (!fp.ok()) {
      ++refused;
      EXPECT_FALSE(fp.error.isEmpty());
      EXPECT_TRUE(fp.objects.empty());
    }
  }
  EXPECT_GT(refused, 0);
}
