// SPDX-License-Identifier: GPL-3.0-or-later
// Both netlist readers: what a schematic program writes, and a table of
// broken inputs that each end in a message and an empty netlist.
#include <gtest/gtest.h>

#include "import/Netlist.h"

namespace tracora {
namespace {

const char* kKicad = R"((export (version "E")
  (design (source "demo.kicad_sch") (tool "Eeschema 7"))
  (components
    (comp (ref "R1") (value "10k") (footprint "Resistor_SMD:R_0805")
      (libsource (lib "Device") (part "R")))
    (comp (ref "U-2") (value "LM358") (footprint "Package_SO:SOIC-8")))
  (libparts (libpart (lib "Device") (part "R")))
  (nets
    (net (code "1") (name "GND")
      (node (ref "R1") (pin "1") (pintype "passive"))
      (node (ref "U-2") (pin "4") (pinfunction "V-") (pintype "power_in")))
    (net (code "2") (name "/out \"A\"")
      (node (ref "R1") (pin "2"))
      (node (ref "R1") (pin "2")))))
)";

TEST(NetlistReader, ReadsKicadComponentsAndNets) {
  const NetlistRead r = readNetlist(kKicad);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.netlist.format, NetlistFormat::Kicad);
  ASSERT_EQ(r.netlist.components.size(), 2u);
  EXPECT_EQ(r.netlist.components[0].value, "10k");
  EXPECT_EQ(r.netlist.components[1].footprint, "Package_SO:SOIC-8");
  ASSERT_EQ(r.netlist.nets.size(), 2u);
  EXPECT_EQ(r.netlist.nets[0].nodes, (std::vector<NetlistNode>{{"R1", "1"}, {"U-2", "4"}}));
  EXPECT_EQ(r.netlist.nets[1].name, "/out \"A\"");
  EXPECT_EQ(r.netlist.nets[1].nodes.size(), 1u);  // the repeated node counts once
}

TEST(NetlistReader, TangoRewritingGivesTheSameNetlist) {
  // The ID "U-2" holds the separator of Tango's nodes; only one split names
  // a listed component.
  const Netlist kicad = readNetlist(kKicad).netlist;
  const QByteArray tango = writeTangoNetlist(kicad);
  const NetlistRead r = readNetlist(tango);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.netlist.format, NetlistFormat::Tango);
  ASSERT_EQ(r.netlist.components.size(), 2u);
  EXPECT_EQ(r.netlist.components[0].footprint, "Resistor_SMD:R_0805");
  EXPECT_EQ(r.netlist.components[0].value, "10k");
  ASSERT_EQ(r.netlist.nets.size(), 2u);
  EXPECT_EQ(r.netlist.nets[0].nodes, kicad.nets[0].nodes);
  EXPECT_EQ(readNetlist(writeKicadNetlist(r.netlist)).netlist.nets[1].name, "/out \"A\"");
}

TEST(NetlistReader, AByteOrderMarkIsSkippedInEitherFormat) {
  const QByteArray bom = "\xEF\xBB\xBF";
  const QByteArray texts[] = {bom + kKicad, bom + writeTangoNetlist(readNetlist(kKicad).netlist)};
  for (const QByteArray& text : texts) {
    const NetlistRead r = readNetlist(text);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.netlist.components.size(), 2u);
    EXPECT_EQ(r.netlist.nets.size(), 2u);
  }
}

TEST(NetlistReader, TangoWithEmptyFieldsAndWindowsLines) {
  const NetlistRead r = readNetlist("[\r\nJ1\r\n\r\nCONN\r\n\r\n\r\n]\r\n(\r\nVCC\r\nJ1-1\r\n)\r\n");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.netlist.components[0].footprint, "");
  EXPECT_EQ(r.netlist.components[0].value, "CONN");
  EXPECT_EQ(r.netlist.nets[0].nodes, (std::vector<NetlistNode>{{"J1", "1"}}));
}

struct Broken {
  const char* what;
  QByteArray text;
  const char* message;  // a part of the message
};

QByteArray nested(int depth) { return "(export " + QByteArray(depth, '(') + QByteArray(depth, ')') + ")"; }

TEST(NetlistReader, BrokenInputsGiveAMessageAndNothingElse) {
  const Broken cases[] = {
      {"empty", "", "unknown format"},
      {"unknown format", "*PADS-PCB*\n*PART*\nR1 R0805\n", "unknown format"},
      {"binary", QByteArray("(export\0x", 9), "binary"},
      {"cut short", QByteArray(kKicad).left(300), "unexpected end"},
      {"open quote", "(export (components (comp (ref \"R1)))", "quoted string"},
      {"not an export", "(kicad_pcb (version 1))", "not a KiCad netlist"},
      {"duplicate ID", "(export (components (comp (ref R1)) (comp (ref R1))))", "listed twice"},
      {"duplicate ID, Tango", "[\nR1\n]\n[\nR1\n]\n", "listed twice"},
      {"net names a missing component",
       "(export (components (comp (ref R1))) (nets (net (name N) (node (ref R2) (pin 1)))))", "does not list"},
      {"pad in two nets",
       "(export (components (comp (ref R1))) (nets (net (name A) (node (ref R1) (pin 1))) "
       "(net (name B) (node (ref R1) (pin 1)))))",
       "two nets"},
      {"duplicate net", "(export (nets (net (name A)) (net (name A))))", "listed twice"},
      {"node without pin", "(export (components (comp (ref R1))) (nets (net (name A) (node (ref R1)))))",
       "without \"ref\" or \"pin\""},
      {"component without ref", "(export (components (comp (value 1))))", "without \"ref\""},
      {"ID too long", "(export (components (comp (ref " + QByteArray(300, 'R') + "))))", "longer than"},
      {"deep nesting", nested(100000), "nested too deeply"},
      {"huge file", "(export " + QByteArray(kMaxNetlistBytes, ' ') + ")", "larger than"},
      {"Tango node of no component", "[\nR1\n]\n(\nN\nR2-1\n)\n", "no pad of a listed component"},
      {"Tango ambiguous node", "[\nA\n]\n[\nA-B\n]\n(\nN\nA-B-1\n)\n", "more than one"},
      {"Tango text outside", "[\nR1\n]\nstray\n", "outside a block"},
      {"Tango unclosed", "[\nR1\n", "not closed"},
      {"Tango crossed blocks", "[\nR1\n)\n", "closes no block"},
      {"Tango nested blocks", "(\nN\n[\n", "opens inside"},
      {"Tango nameless component", "[\n\nX\n]\n", "without an ID"},
  };
  for (const Broken& c : cases) {
    const NetlistRead r = readNetlist(c.text);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(r.error.contains(QLatin1String(c.message))) << c.what << ": " << r.error.toStdString();
    EXPECT_TRUE(r.netlist.components.empty() && r.netlist.nets.empty()) << c.what;
  }
}

TEST(NetlistReader, ManyPadsAreRefusedBeforeTheyFillMemory) {
  QByteArray tango = "[\nR1\n]\n(\nN\n";
  for (size_t i = 0; i <= kMaxNetlistNodes; ++i) tango += "R1-1\n";
  tango += ")\n";
  const NetlistRead r = readNetlist(tango);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(QLatin1String("more than"))) << r.error.toStdString();
}

}  // namespace
}  // namespace tracora
