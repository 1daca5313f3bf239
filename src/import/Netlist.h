// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Netlists written by schematic programs: the components (ID, value,
// footprint) and the nets, each a name and the pads it joins (component ID
// and pad name). Two formats are read: KiCad's S-expression netlist (".net")
// and the Tango (Protel) text netlist of "[ ... ]" component blocks and
// "( ... )" net blocks.
//
// The file is hostile input: its size, the number of components and of
// pads are bounded, and a file that is damaged or contradicts itself (a
// component listed twice, a net naming a component the netlist lacks, a
// pad in two nets) gives a message and an empty netlist.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace tracora {

// Strings are UTF-8, as the formats carry them.
struct NetlistComponent {
  std::string id;
  std::string value;
  std::string footprint;  // KiCad "Library:Footprint", or the Tango pattern
};

struct NetlistNode {
  std::string component;  // its ID
  std::string pad;        // the pad name (number) on the footprint
  friend bool operator==(const NetlistNode&, const NetlistNode&) = default;
};

struct Net {
  std::string name;
  std::vector<NetlistNode> nodes;  // each pad once
};

enum class NetlistFormat { Unknown, Kicad, Tango };

struct Netlist {
  NetlistFormat format = NetlistFormat::Unknown;
  std::vector<NetlistComponent> components;
  std::vector<Net> nets;
};

struct NetlistRead {
  QString error;  // empty when read
  Netlist netlist;
  bool ok() const { return error.isEmpty(); }
};

inline constexpr qsizetype kMaxNetlistBytes = 32 * 1024 * 1024;
inline constexpr size_t kMaxNetlistComponents = 100000;
inline constexpr size_t kMaxNetlistNodes = 1000000;
// Names longer than a string of the board file cannot match anything.
inline constexpr size_t kMaxNetlistNameBytes = 255;

// Reads either format, told apart by the text itself.
NetlistRead readNetlist(const QByteArray& text);
NetlistRead readNetlistFile(const QString& path);

// The two writers serve tests and the conversion between the formats.
QByteArray writeKicadNetlist(const Netlist& netlist);
QByteArray writeTangoNetlist(const Netlist& netlist);

}  // namespace tracora
