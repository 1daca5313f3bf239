// SPDX-License-Identifier: GPL-3.0-or-later
// Replays the seeds of the netlist fuzzers and every input that once
// crashed a reader, each after the start that selects its reader: seeds
// read, everything else reads (and, written in KiCad's format, reads back
// the same) or is refused cleanly with a message.
#include <gtest/gtest.h>

#include "../fuzzregress/FuzzInputs.h"

#include "import/Netlist.h"

using namespace tracora;

namespace {

struct Reader {
  const char* seeds;
  const char* crashes;
  QByteArray start;
};

const Reader kReaders[] = {
    {"corpus-netlist-kicad", "crashes-netlist-kicad", "(export "},
    {"corpus-netlist-tango", "crashes-netlist-tango", "[\n"},
    {"corpus-netlist-legacy", "crashes-netlist-legacy", "# EESchema Netlist Version 1.1\n"},
    {"corpus-netlist-protel2", "crashes-netlist-protel2", "PROTEL NETLIST 2.0\n"},
    {"corpus-netlist-text", "crashes-netlist-text", ""},
};

QList<QByteArray> inputs(const char* folder, test::EmptyFolder empty = test::EmptyFolder::Fails) {
  return test::fuzzInputs(QStringLiteral(TRACORA_FUZZ_DIR "/") + QLatin1String(folder), empty);
}

}  // namespace

TEST(NetlistFuzzReplay, SeedsRead) {
  for (const Reader& reader : kReaders) {
    const QList<QByteArray> seeds = inputs(reader.seeds);
    ASSERT_FALSE(seeds.isEmpty()) << reader.seeds;
    for (const QByteArray& b : seeds) {
      const NetlistRead r = readNetlist(reader.start + b);
      EXPECT_TRUE(r.ok()) << reader.seeds << ": " << r.error.toStdString();
      EXPECT_FALSE(r.netlist.nets.empty()) << reader.seeds;
    }
  }
}

TEST(NetlistFuzzReplay, CrashInputsReturnCleanly) {
  // No crash found yet: every seed cut short stands in as hostile input.
  for (const Reader& reader : kReaders) {
    QList<QByteArray> hostile = inputs(reader.crashes, test::EmptyFolder::Allowed);
    for (const QByteArray& seed : inputs(reader.seeds))
      for (qsizetype n = 0; n < seed.size(); n += 3) hostile << seed.left(n);
    int refused = 0;
    for (const QByteArray& b : hostile) {
      const NetlistRead r = readNetlist(reader.start + b);
      if (!r.ok()) {
        ++refused;
        EXPECT_TRUE(r.netlist.components.empty() && r.netlist.nets.empty()) << reader.crashes;
        continue;
      }
      // What is read is text: written in KiCad's format it reads back the same.
      const NetlistRead again = readNetlist(writeKicadNetlist(r.netlist));
      ASSERT_TRUE(again.ok()) << reader.crashes << ": " << again.error.toStdString();
      ASSERT_EQ(again.netlist.nets.size(), r.netlist.nets.size()) << reader.crashes;
      for (size_t i = 0; i < r.netlist.nets.size(); ++i)
        EXPECT_EQ(again.netlist.nets[i].name, r.netlist.nets[i].name) << reader.crashes;
    }
    EXPECT_GT(refused, 0) << reader.crashes;
  }
}
