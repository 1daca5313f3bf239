// SPDX-License-Identifier: GPL-3.0-or-later
// The Tango reader against netlists written by hand (tests/netlist/data/
// tango): components in [ ] blocks (ID, pattern, value), nets in ( )
// blocks (name, then ID-pad nodes), each variant with what it must give.

#include <gtest/gtest.h>

#include <QFile>

#include "import/Netlist.h"

namespace tracora {
namespace {

struct Expected {
  const char* file;
  std::vector<NetlistComponent> components;
  std::vector<Net> nets;
};

QByteArray fixture(const char* name) {
  QFile f(QStringLiteral(TRACORA_NETLIST_DATA "/tango/") + QLatin1String(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TangoHandWritten, EachVariantGivesItsComponentsAndNets) {
  const Expected cases[] = {
      // Full blocks, Unix lines, letters as pad names.
      {"timer.net",
       {{"R1", "10k", "R0805"}, {"U1", "NE555", "DIP-8"}, {"Q1", "BC547", "TO-92"}},
       {{"GND", {{"R1", "2"}, {"U1", "1"}, {"Q1", "E"}}},
        {"VCC", {{"U1", "8"}, {"U1", "4"}, {"R1", "1"}}},
        {"OUT", {{"U1", "3"}, {"Q1", "B"}}}}},
      // Windows lines, a component without a pattern.
      {"windows-lines.net",
       {{"J1", "CONN-2", ""}, {"D1", "1N4007", "DO-41"}},
       {{"IN", {{"J1", "1"}, {"D1", "1"}}}, {"RET", {{"J1", "2"}, {"D1", "2"}}}}},
      // Blocks cut short after the ID or the pattern; an ID holding the
      // separator of the nodes; net names with "$".
      {"short-blocks.net",
       {{"C1", "", ""}, {"U-2", "", "SOIC-8"}},
       {{"N$1", {{"C1", "1"}, {"U-2", "5"}}}, {"N$2", {{"C1", "2"}, {"U-2", "4"}, {"U-2", "8"}}}}},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.file);
    const QByteArray text = fixture(c.file);
    ASSERT_FALSE(text.isEmpty()) << "fixture missing";
    const NetlistRead r = readNetlist(text);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.netlist.format, NetlistFormat::Tango);
    ASSERT_EQ(r.netlist.components.size(), c.components.size());
    for (size_t i = 0; i < c.components.size(); ++i) {
      EXPECT_EQ(r.netlist.components[i].id, c.components[i].id);
      EXPECT_EQ(r.netlist.components[i].value, c.components[i].value) << c.components[i].id;
      EXPECT_EQ(r.netlist.components[i].footprint, c.components[i].footprint) << c.components[i].id;
    }
    ASSERT_EQ(r.netlist.nets.size(), c.nets.size());
    for (size_t i = 0; i < c.nets.size(); ++i) {
      EXPECT_EQ(r.netlist.nets[i].name, c.nets[i].name);
      EXPECT_EQ(r.netlist.nets[i].nodes, c.nets[i].nodes) << c.nets[i].name;
    }
  }
}

}  // namespace
}  // namespace tracora
