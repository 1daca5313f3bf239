// SPDX-License-Identifier: GPL-3.0-or-later
// The netlist readers: what schematic programs write in each format and
// encoding, and a table of broken inputs that each end in a message (naming
// the line where the damage is) and an empty netlist.
#include <gtest/gtest.h>

#include "import/Netlist.h"

namespace tracora {
namespace {

// The S-expression sample has two components, one with an ID "U-2" that holds a dash and one with
// extra fields, library parts and libraries around the lists the reader uses. Its second net has a
// name with escaped quotes and lists the same R1 pin twice.
const char* kKicad = R"((export (version "E")
  (design (source "demo.kicad_sch") (tool "Eeschema 7"))
  (components
    (comp (ref "R1") (value "10k") (footprint "Resistor_SMD:R_0805")
      (description "Resistor") (fields (field (name "Tolerance") "1%"))
      (libsource (lib "Device") (part "R") (description "Resistor"))
      (property (name "Sheetname") (value "Root")) (sheetpath (names "/") (tstamps "/"))
      (tstamps "6f1d2a3c"))
    (comp (ref "U-2") (value "LM358") (footprint "Package_SO:SOIC-8")))
  (libparts (libpart (lib "Device") (part "R") (pins (pin (num "1") (name "~") (type "passive")))))
  (libraries (library (logical "Device") (uri "/usr/share/kicad/symbols/Device.kicad_sym")))
  (nets
    (net (code "1") (name "GND") (class "Default")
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
  // Nodes keep the order in which they appear inside their net.
  EXPECT_EQ(r.netlist.nets[0].nodes, (std::vector<NetlistNode>{{"R1", "1"}, {"U-2", "4"}}));
  // The escaped quotes in the source come out as plain quote characters in the name.
  EXPECT_EQ(r.netlist.nets[1].name, "/out \"A\"");
  EXPECT_EQ(r.netlist.nets[1].nodes.size(), 1u);  // the repeated node counts once
}

TEST(NetlistReader, TangoRewritingGivesTheSameNetlist) {
  // The ID "U-2" holds the separator of Tango's nodes; only one split names
  // a listed component.
  const Netlist kicad = readNetlist(kKicad).netlist;
  // Writing the read netlist in block form and reading it back must keep footprints, values and
  // node order. The node "U-2-4" must resolve to "U-2" pin "4" and not to "U" pin "2-4", because
  // only "U-2" is a listed ID.
  const QByteArray tango = writeTangoNetlist(kicad);
  const NetlistRead r = readNetlist(tango);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.netlist.format, NetlistFormat::Tango);
  ASSERT_EQ(r.netlist.components.size(), 2u);
  EXPECT_EQ(r.netlist.components[0].footprint, "Resistor_SMD:R_0805");
  EXPECT_EQ(r.netlist.components[0].value, "10k");
  ASSERT_EQ(r.netlist.nets.size(), 2u);
  EXPECT_EQ(r.netlist.nets[0].nodes, kicad.nets[0].nodes);
  // A second trip, from block form back to the S-expression writer and reader, must escape and
  // unescape the quoted net name unchanged.
  EXPECT_EQ(readNetlist(writeKicadNetlist(r.netlist)).netlist.nets[1].name, "/out \"A\"");
}

TEST(NetlistReader, AByteOrderMarkIsSkippedInEitherFormat) {
  // The UTF-8 byte order mark is put before both the S-expression sample and its block-form
  // rewrite, so format detection has to look past the mark in both.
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
  // Every line ends in CR LF. The footprint line is empty and is kept as an empty field, so "CONN"
  // lands in the value. The two extra empty lines before "]" must not cause an error.
  const NetlistRead r = readNetlist("[\r\nJ1\r\n\r\nCONN\r\n\r\n\r\n]\r\n(\r\nVCC\r\nJ1-1\r\n)\r\n");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.netlist.components[0].footprint, "");
  EXPECT_EQ(r.netlist.components[0].value, "CONN");
  EXPECT_EQ(r.netlist.nets[0].nodes, (std::vector<NetlistNode>{{"J1", "1"}}));
}

// The older line-based format starts with a header line, then has a component list. Each component
// line gives a stamp, the footprint, the ID and the value, followed by pin lines of pin number and
// net name. Footprint-list and pin-list sections come afterwards and must be accepted.
const char* kLegacy = R"(# EESchema Netlist Version 1.1 created  15/5/2008-12:09:21
(
 ( /32568D1E DIP-8  U-2 NE555 {Lib=NE555}
  (    1 GND )
  (    2 ? )
  (    3 OUT )
 )
 ( /32568D1F $noname  R1 10k {Lib=R}
  (    1 OUT )
  (    2 GND )
 )
)
*
{ Allowed footprints by component:
$component R1
 R?
$endlist
$endfootprintlist
}
{ Pin List by Nets
Net 1 "GND" "GND"
 U-2 1
 R1 2
}
#End
)";

// The keyword format starts with its header line. Component blocks hold key and value line pairs,
// where an empty line is an empty value and unknown keys may occur. Net node lines carry ID-pin
// and then extra words; one line ends in a trailing space.
const char* kProtel2 = R"(PROTEL NETLIST 2.0
[
DESIGNATOR
U-2
FOOTPRINT
DIP8
PARTTYPE
NE555
DESCRIPTION
Timer
Part Field 1
*
LIBRARYFIELD1

]
[
DESIGNATOR
R1
FOOTPRINT

PARTTYPE
10k
]
(
GND
U-2-1 NE555-1 PASSIVE
R1-2 RESISTOR-2 PASSIVE 
)
(
OUT
U-2-3 NE555-3 OUTPUT
R1-1 RESISTOR-1 PASSIVE
)
)";

TEST(NetlistReader, ReadsKicadsOlderFormat) {
  const NetlistRead r = readNetlist(kLegacy);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.netlist.format, NetlistFormat::KicadLegacy);
  ASSERT_EQ(r.netlist.components.size(), 2u);
  EXPECT_EQ(r.netlist.components[0].footprint, "DIP-8");
  EXPECT_EQ(r.netlist.components[0].value, "NE555");
  EXPECT_EQ(r.netlist.components[1].footprint, "");  // "$noname"
  ASSERT_EQ(r.netlist.nets.size(), 2u);  // the pin on "?" is on no net
  EXPECT_EQ(r.netlist.nets[0].name, "GND");
  // Nets are built from the component pins in order of appearance: U-2 is listed first, so each
  // net gives its U-2 pin before its R1 pin, and GND comes before OUT.
  EXPECT_EQ(r.netlist.nets[0].nodes, (std::vector<NetlistNode>{{"U-2", "1"}, {"R1", "2"}}));
  EXPECT_EQ(r.netlist.nets[1].nodes, (std::vector<NetlistNode>{{"U-2", "3"}, {"R1", "1"}}));
}

TEST(NetlistReader, ReadsProtel2) {
  // Empty CR LF lines before the header line must not keep the format from being detected.
  const NetlistRead r = readNetlist(QByteArray("\r\n\r\n") + kProtel2);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.netlist.format, NetlistFormat::Protel2);
  ASSERT_EQ(r.netlist.components.size(), 2u);
  // The DESIGNATOR value is taken as written, dash included. The node "U-2-1" then resolves to it
  // the same way as in the block format.
  EXPECT_EQ(r.netlist.components[0].id, "U-2");
  EXPECT_EQ(r.netlist.components[0].footprint, "DIP8");
  EXPECT_EQ(r.netlist.components[0].value, "NE555");
  EXPECT_EQ(r.netlist.components[1].footprint, "");
  ASSERT_EQ(r.netlist.nets.size(), 2u);
  EXPECT_EQ(r.netlist.nets[0].nodes, (std::vector<NetlistNode>{{"U-2", "1"}, {"R1", "2"}}));
  EXPECT_EQ(r.netlist.nets[1].nodes, (std::vector<NetlistNode>{{"U-2", "3"}, {"R1", "1"}}));
}

TEST(NetlistReader, TangoNodesWithACommaOrADash) {
  // A node may split ID and pin at a comma or at a dash. "U-2,4" splits at the comma. "U-2-8"
  // resolves to "U-2" pin "8", since "U" is not a listed ID.
  const NetlistRead r = readNetlist("[\nC38\nC0805\n100n\n]\n[\nU-2\nSO8\n\n]\n(\nVCC\nC38,2\nU-2-8\nU-2,4\n)\n");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.netlist.nets[0].nodes, (std::vector<NetlistNode>{{"C38", "2"}, {"U-2", "8"}, {"U-2", "4"}}));
}

// Builds little-endian UTF-16 text behind its FF FE mark, writing the low byte of each UTF-16 code
// unit first.
QByteArray utf16WithMark(const QString& s) {
  QByteArray out("\xFF\xFE", 2);
  for (QChar c : s) out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  return out;
}

// In every case the value and the net name must come out as the UTF-8 text given in the case,
// whatever encoding the input used.
TEST(NetlistReader, CodePagesOfOlderProgramsAreShownRight) {
  // The same netlist, its value and net name in UTF-8 with and without the
  // mark, in UTF-16, and in the Windows code page of its language.
  struct Case {
    const char* what;
    QByteArray text;
    const char* value;  // UTF-8
    const char* net;
  };
  // The single-byte code page cases are not valid UTF-8. The reader has to recognise this and
  // choose a code page that yields the expected text, even where two high bytes stand next to each
  // other.
  const Case cases[] = {
      {"UTF-8", "[\nR1\n\nWiderst\xC3\xA4nde 4,7 \xC2\xB5\x46\n]\n(\nK\xC3\xBChler\nR1-1\n)\n",
       "Widerst\xC3\xA4nde 4,7 \xC2\xB5\x46", "K\xC3\xBChler"},
      {"UTF-8 with the mark", "\xEF\xBB\xBF[\nR1\n\n\xC3\xA9t\xC3\xA9\n]\n(\nN\nR1-1\n)\n", "\xC3\xA9t\xC3\xA9", "N"},
      {"Windows-1252", "[\nR1\n\nWiderst\xE4nde 4,7 \xB5\x46\n]\n(\nK\xFChler \x80\nR1-1\n)\n",
       "Widerst\xC3\xA4nde 4,7 \xC2\xB5\x46", "K\xC3\xBChler \xE2\x82\xAC"},
      {"Windows-1252, two accents in a row", "[\nR1\n\ncr\xE9\xE9" "e\n]\n(\nN\nR1-1\n)\n", "cr\xC3\xA9\xC3\xA9" "e", "N"},
      {"Windows-1251", "[\nR1\n\n\xD0\xE5\xE7\xE8\xF1\xF2\xEE\xF0 10\xEA\n]\n(\n\xCF\xE8\xF2\xE0\xED\xE8\xE5\nR1-1\n)\n",
       "\xD0\xA0\xD0\xB5\xD0\xB7\xD0\xB8\xD1\x81\xD1\x82\xD0\xBE\xD1\x80 10\xD0\xBA",
       "\xD0\x9F\xD0\xB8\xD1\x82\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5"},
      {"UTF-16", utf16WithMark(QString::fromUtf8("[\nR1\n\n\xC3\xA9t\xC3\xA9\n]\n(\nN\nR1-1\n)\n")),
       "\xC3\xA9t\xC3\xA9", "N"},
  };
  for (const Case& c : cases) {
    const NetlistRead r = readNetlist(c.text);
    ASSERT_TRUE(r.ok()) << c.what << ": " << r.error.toStdString();
    EXPECT_EQ(r.netlist.components[0].value, c.value) << c.what;
    EXPECT_EQ(r.netlist.nets[0].name, c.net) << c.what;
  }
}

TEST(NetlistReader, AnUnknownFormatIsRefusedNamingTheFormatsRead) {
  // An input with a header the reader does not know sets unknownFormat. The message must name
  // every format the reader accepts.
  const NetlistRead r = readNetlist("*PADS-PCB*\n*PART*\nR1 R0805\n");
  EXPECT_TRUE(r.unknownFormat);
  for (const char* format : {"KiCad", "EESchema Netlist Version 1.1", "PROTEL NETLIST 2.0", "Tango"})
    EXPECT_TRUE(r.error.contains(QLatin1String(format))) << r.error.toStdString();
  // The message exists in each language, and each version must contain the format header verbatim.
  // The German and French versions must differ, which shows the text is translated.
  for (Language l : {Language::German, Language::English, Language::French})
    EXPECT_TRUE(unknownNetlistFormatText(l).contains(QLatin1String("PROTEL NETLIST 2.0")));
  EXPECT_NE(unknownNetlistFormatText(Language::German), unknownNetlistFormatText(Language::French));
}

// A rejected input together with a part that its error message must contain.
struct Broken {
  const char* what;
  QByteArray text;
  const char* message;  // a part of the message
};

// Builds "(export " followed by depth opening and depth closing brackets. The brackets are
// balanced, so at 100000 levels only the depth limit can reject the input.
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
      {"Tango node of no component", "[\nR1\n]\n(\nN\nR2-1\n)\n", "line 6: the net \"N\" names \"R2-1\", which is no pad"},
      {"Tango ambiguous node", "[\nA\n]\n[\nA-B\n]\n(\nN\nA-B-1\n)\n", "more than one"},
      {"Tango text outside", "[\nR1\n]\nstray\n", "outside a block"},
      {"Tango unclosed", "[\nR1\n", "not closed"},
      {"Tango crossed blocks", "[\nR1\n)\n", "closes no block"},
      {"Tango nested blocks", "(\nN\n[\n", "opens inside"},
      {"Tango nameless component", "[\n\nX\n]\n", "without an ID"},
      // KiCad, strictly: one list, each entry in its place.
      {"text after the list", QByteArray(kKicad) + "(nets)\n", "line 19: text after the end"},
      {"a \")\" closes (nets early",
       "(export (version \"E\")\n  (components (comp (ref \"R1\")) (comp (ref \"R2\")))\n  (nets\n"
       "    (net (code \"1\") (name \"A\") (node (ref \"R1\") (pin \"1\"))))\n"
       "    (net (code \"2\") (name \"B\") (node (ref \"R2\") (pin \"1\")))\n  )\n)\n",
       "line 5: \"(net\" inside \"(export\""},
      {"net outside (nets)", "(export (components (comp (ref R1)))\n(net (name A) (node (ref R1) (pin 1))))",
       "line 2: \"(net\" inside \"(export\""},
      {"node directly in (nets)", "(export (components (comp (ref R1)))\n(nets\n(node (ref R1) (pin 1))))",
       "line 3: \"(node\" inside \"(nets\""},
      {"net inside a component", "(export (components\n(comp (ref R1)\n(net (name A)))))",
       "line 3: \"(net\" inside \"(comp\""},
      {"unknown entry in a net", "(export (components (comp (ref R1))) (nets\n(net (name A)\n(nod (ref R1) (pin 1)))))",
       "line 3: \"(nod\" inside \"(net\""},
      {"unknown entry in a node", "(export (components (comp (ref R1))) (nets (net (name A)\n(node (ref R1) (pin 1) (pad 2)))))",
       "line 2: \"(pad\" inside \"(node\""},
      {"unknown list at the top", "(export (version E)\n(netz))", "line 2: \"(netz\" inside \"(export\""},
      {"a word in (nets)", "(export (nets\nGND))", "line 2: the word \"GND\""},
      {"a word in (export)", "(export E)", "line 1: the word \"E\""},
      {"two (nets) lists", "(export (nets)\n(nets))", "line 2: a second \"(nets\""},
      {"a comp in (nets)", "(export (nets\n(comp (ref R1))))", "line 2: \"(comp\" inside \"(nets\""},
      {"net without name or code", "(export (nets\n(net (node (ref R1) (pin 1)))))", "line 2: a net without"},
      // KiCad's older format.
      {"old KiCad, unclosed", "# EESchema Netlist Version 1.1\n(\n ( /1 $noname R1 1k\n  ( 1 A )\n )\n", "\")\" is missing"},
      {"old KiCad, bad pin line", "# EESchema Netlist Version 1.1\n(\n ( /1 $noname R1 1k\n  ( 1 A\n )\n)\n",
       "line 4: a pin of \"R1\""},
      {"old KiCad, bad component line", "# EESchema Netlist Version 1.1\n(\n ( /1 R1\n )\n)\n", "line 3: a component"},
      {"old KiCad, no list", "# EESchema Netlist Version 1.1\nR1 1k\n", "line 2: the list of components"},
      {"old KiCad, text after the list", "# EESchema Netlist Version 1.1\n(\n)\n( /1 $noname R1 1k\n",
       "line 4: text after the list"},
      {"old KiCad, text after #End", "# EESchema Netlist Version 1.1\n(\n)\n#End\nR1\n", "line 5: text after"},
      {"old KiCad, open section", "# EESchema Netlist Version 1.1\n(\n)\n{ Pin List by Nets\n", "\"}\" is missing"},
      // Protel 2.0.
      {"Protel 2.0 key without value", "PROTEL NETLIST 2.0\n[\nDESIGNATOR\nR1\nFOOTPRINT\n]\n",
       "line 5: the key \"FOOTPRINT\" has no value"},
      {"Protel 2.0 without designator", "PROTEL NETLIST 2.0\n[\nFOOTPRINT\nR0805\n]\n",
       "line 2: a component without a \"DESIGNATOR\""},
      {"Protel 2.0 node of no component", "PROTEL NETLIST 2.0\n[\nDESIGNATOR\nR1\n]\n(\nN\nR2-1 R-1 PASSIVE\n)\n",
       "line 8: the net \"N\" names \"R2-1\""},
  };
  // "cut short" keeps only the first 300 bytes of the sample, which leaves lists open. "huge file"
  // is kMaxNetlistBytes spaces plus the export wrapper, so it is just over the size limit.
  for (const Broken& c : cases) {
    const NetlistRead r = readNetlist(c.text);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(r.error.contains(QLatin1String(c.message))) << c.what << ": " << r.error.toStdString();
    // Nothing read before the damage may be returned: both lists must be empty, even when the
    // error is found after complete components or nets.
    EXPECT_TRUE(r.netlist.components.empty() && r.netlist.nets.empty()) << c.what;
  }
}

TEST(NetlistReader, ManyPadsAreRefusedBeforeTheyFillMemory) {
  // One net of kMaxNetlistNodes + 1 lines, all naming the same pad "R1-1". The limit must be
  // reached by the lines as they are read, even though every line names the same pad.
  QByteArray tango = "[\nR1\n]\n(\nN\n";
  for (size_t i = 0; i <= kMaxNetlistNodes; ++i) tango += "R1-1\n";
  tango += ")\n";
  const NetlistRead r = readNetlist(tango);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(QLatin1String("more than"))) << r.error.toStdString();
}

}  // namespace
}  // namespace tracora
