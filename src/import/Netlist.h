// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Netlists written by schematic programs: the components (ID, value,
// footprint) and the nets, each a name and the pads it joins (component ID
// and pad name). The formats read, told apart by the text itself:
// - KiCad's S-expression netlist (".net", KiCad 4 and later);
// - KiCad's older "# EESchema Netlist Version 1.1" (components with their
//   pins and nets in the component blocks), and OrCAD PCB II, which has the
//   same blocks after a "( {" comment;
// - "PROTEL NETLIST 2.0" (Protel, gEDA): "[" key/value "]" component blocks
//   and "(" net blocks;
// - Tango (the plain Protel netlist): "[" ID, pattern, value "]" and "("
//   net blocks, nodes "REF-PIN" or "REF,PIN".
// The text may be UTF-8 with or without the mark, UTF-16 with the mark, or
// Windows-1252 or Windows-1251 (told apart by their letters).
//
// The file is hostile input: its size, the number of components and of
// pads are bounded, and a file that is damaged or contradicts itself (a
// component listed twice, a net naming a component the netlist lacks, a
// pad in two nets, an entry where the format has none) gives a message,
// naming the line where there is one, and an empty netlist: a netlist is
// never taken in part.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "model/Texts.h"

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

enum class NetlistFormat { Unknown, Kicad, KicadLegacy, Protel2, Tango };

struct Netlist {
  NetlistFormat format = NetlistFormat::Unknown;
  std::vector<NetlistComponent> components;
  std::vector<Net> nets;
};

struct NetlistRead {
  QString error;  // empty when read
  bool unknownFormat = false;  // the error is that no format fits the text
  Netlist netlist;
  bool ok() const { return error.isEmpty(); }
};

inline constexpr qsizetype kMaxNetlistBytes = 32 * 1024 * 1024;
inline constexpr size_t kMaxNetlistComponents = 100000;
inline constexpr size_t kMaxNetlistNodes = 1000000;
// Names longer than a string of the board file cannot match anything.
inline constexpr size_t kMaxNetlistNameBytes = 255;

// Reads any of the formats, told apart by the text itself.
NetlistRead readNetlist(const QByteArray& text);
NetlistRead readNetlistFile(const QString& path);

// The message of a text no format fits: the formats Tracora reads.
QString unknownNetlistFormatText(Language language);

// The two writers serve tests and the conversion between the formats.
QByteArray writeKicadNetlist(const Netlist& netlist);
QByteArray writeTangoNetlist(const Netlist& netlist);

}  // namespace tracora
