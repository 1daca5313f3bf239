// SPDX-License-Identifier: GPL-3.0-or-later
// Netlists written by other programs (tests/netlist/corpus, sources in its
// NOTICE): each reads, in the format its own text names, to as many
// components, nets and pads in nets as a short script counts from the
// format's blocks.
#include <gtest/gtest.h>

#include <QProcess>
#include <set>

#include "import/Netlist.h"

namespace tracora {
namespace {

NetlistFormat formatNamed(const QString& name) {
  if (name == "kicad") return NetlistFormat::Kicad;
  if (name == "legacy") return NetlistFormat::KicadLegacy;
  if (name == "protel2") return NetlistFormat::Protel2;
  if (name == "tango") return NetlistFormat::Tango;
  return NetlistFormat::Unknown;
}

TEST(NetlistCorpus, EachFileReadsToTheCountsOfItsOwnBlocks) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(TRACORA_COUNT_NETLIST_SCRIPT), QStringLiteral(TRACORA_NETLIST_CORPUS)});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  std::set<NetlistFormat> formats;
  for (const QString& line : lines) {
    const QStringList f = line.split('\t');
    ASSERT_EQ(f.size(), 5) << line.toStdString();
    SCOPED_TRACE(f[0].toStdString());
    const NetlistRead r = readNetlistFile(QStringLiteral(TRACORA_NETLIST_CORPUS "/") + f[0]);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.netlist.format, formatNamed(f[1]));
    formats.insert(r.netlist.format);
    size_t pads = 0;
    for (const Net& n : r.netlist.nets) pads += n.nodes.size();
    EXPECT_EQ(r.netlist.components.size(), f[2].toULongLong());
    EXPECT_EQ(r.netlist.nets.size(), f[3].toULongLong());
    EXPECT_EQ(pads, f[4].toULongLong());
  }
  // Every format read has real files.
  EXPECT_EQ(formats, (std::set<NetlistFormat>{NetlistFormat::Kicad, NetlistFormat::KicadLegacy,
                                              NetlistFormat::Protel2, NetlistFormat::Tango}));
}

}  // namespace
}  // namespace tracora
