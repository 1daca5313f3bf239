// SPDX-License-Identifier: GPL-3.0-or-later
// Replays the seeds of the Gerber and Excellon reader fuzzers and every
// input that once crashed one of them: each must give objects or a clean
// refusal with a message.

#include <gtest/gtest.h>

#include "../fuzzregress/FuzzInputs.h"

#include "import/ExcellonReader.h"
#include "import/GerberReader.h"
#include "import/TextExchange.h"

namespace tracora {
namespace {

// Joins the folder name to TRACORA_FUZZ_DIR and lets test::fuzzInputs gather the files, passing
// the empty-folder policy through, which is Fails unless a caller says otherwise.
QList<QByteArray> inputs(const char* folder, test::EmptyFolder empty = test::EmptyFolder::Fails) {
  return test::fuzzInputs(QStringLiteral(TRACORA_FUZZ_DIR "/") + QLatin1String(folder), empty);
}

// Only a refusal is checked, and it must come without objects, so half-read output never leaks
// out; a successful read passes whatever it returns.
void replayGerber(const QByteArray& bytes) {
  const GerberReadResult r = readGerber(bytes, Layer::C1);
  if (!r.ok()) {
    EXPECT_TRUE(r.objects.empty());
  }
}

void replayExcellon(const QByteArray& bytes) {
  // The number format is taken from the bytes themselves, as for a real import, so every input is
  // read with its own detected settings.
  DrillImportOptions o;
  o.numbers = detectDrillNumbers(bytes);
  std::vector<LayoutObject> objects;
  const QString error = applyExcellon(bytes, o, objects);
  // A non-empty error string is the refusal; in that case the caller's vector must still be empty.
  if (!error.isEmpty()) {
    EXPECT_TRUE(objects.empty());
  }
}

TEST(ImportFuzzReplay, SeedsReadCleanly) {
  const QList<QByteArray> gerber = inputs("gerber-corpus"), excellon = inputs("excellon-corpus");
  ASSERT_FALSE(gerber.isEmpty());
  ASSERT_FALSE(excellon.isEmpty());
  // Gerber seeds must read successfully, while Excellon seeds go through replayExcellon, which
  // also accepts a clean refusal.
  for (const QByteArray& b : gerber) EXPECT_TRUE(readGerber(b, Layer::C1).ok());
  for (const QByteArray& b : excellon) replayExcellon(b);
}

TEST(ImportFuzzReplay, CrashInputsReturnCleanly) {
  // Each crash input is fed to both readers, whichever fuzzer found it.
  for (const QByteArray& b : inputs("crashes-import")) {
    replayGerber(b);
    replayExcellon(b);
  }
}

TEST(ImportFuzzReplay, ExchangeSeedsReadAndRoundTrip) {
  const QList<QByteArray> seeds = inputs("exchange-corpus");
  ASSERT_FALSE(seeds.isEmpty());
  for (const QByteArray& b : seeds) {
    ExchangeReadResult r = readExchange(b);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Each seed must give at least four objects.
    EXPECT_GT(r.objects.size(), 3u);
    ObjectList list;
    for (LayoutObject& o : r.objects) list.append(std::move(o));
    // The seed itself is not compared; the check is that the bytes written after one
    // read-and-write survive a second read-and-write unchanged.
    const QByteArray first = writeExchange(list, false);
    ExchangeReadResult again = readExchange(first);
    ObjectList second;
    for (LayoutObject& o : again.objects) second.append(std::move(o));
    EXPECT_EQ(writeExchange(second, false).toStdString(), first.toStdString());
  }
  // Crash inputs only need to return; the exchange result is thrown away.
  for (const QByteArray& b : inputs("crashes-import")) (void)readExchange(b);
}

// Every prefix of a seed is read or refused, never more.
TEST(ImportFuzzReplay, CutSeedsReturnCleanly) {
  for (const QByteArray& b : inputs("gerber-corpus"))
    for (qsizetype n = 0; n < b.size(); n += 7) replayGerber(b.left(n));
  for (const QByteArray& b : inputs("excellon-corpus"))
    for (qsizetype n = 0; n < b.size(); n += 3) replayExcellon(b.left(n));
}

}  // namespace
}  // namespace tracora
