// SPDX-License-Identifier: GPL-3.0-or-later
// KiCad's older netlist ("# EESchema Netlist Version 1.1", KiCad 4 and
// earlier): one "(" list of component blocks, each naming its pins and the
// net of each pin; then optional "{ ... }" sections (footprint filters, the
// pins by net, both derived from the blocks) and "#End". The OrCAD PCB II
// netlist (KiCad's and Cvpcb's "( { comment }" start) has the same blocks.
//
//   # EESchema Netlist Version 1.1 created  ...
//   (
//    ( /4A3C7B1F DIP-8  U1 NE555 {Lib=NE555}
//     (    1 GND )
//     (    2 ? )            <- "?": the pin is on no net
//    )
//   )
//   *
//   { Pin List by Nets ... }
//   #End
#include <QList>
#include <unordered_map>
#include <vector>

#include "import/NetlistFormats.h"

namespace tracora {

namespace {

std::vector<QByteArray> words(const QByteArray& line) {
  const QList<QByteArray> w = line.simplified().split(' ');
  return {w.begin(), w.end()};
}

QByteArray joined(const std::vector<QByteArray>& w, size_t from, size_t to) {
  QByteArray out;
  for (size_t i = from; i < to; ++i) out += (i > from ? " " : "") + w[i];
  return out;
}

QString atLine(int line, const QString& what) { return QStringLiteral("line %1: %2").arg(line).arg(what); }

}  // namespace

QString readKicadLegacyNetlist(const QByteArray& text, Netlist& out) {
  enum class Place { Header, HeaderComment, BeforeList, InList, InComponent, AfterList, InSection, Ended };
  Place place = Place::Header;
  std::unordered_map<std::string, size_t> netIndex;
  std::string ref;
  size_t pins = 0;
  int lineNo = 0;
  for (qsizetype start = 0; start < text.size();) {
    qsizetype end = text.indexOf('\n', start);
    if (end < 0) end = text.size();
    const QByteArray line = text.mid(start, end - start).trimmed();
    start = end + 1;
    ++lineNo;
    if (line.isEmpty()) continue;
    switch (place) {
      case Place::Header:
        // formatOf found the name on this line, or the list opening with a comment.
        if (!line.startsWith('(')) place = Place::BeforeList;
        else place = line.contains('}') ? Place::InList : Place::HeaderComment;
        continue;
      case Place::HeaderComment:
        if (line.contains('}')) place = Place::InList;
        continue;
      case Place::BeforeList:
        if (line != "(") return atLine(lineNo, QStringLiteral("the list of components should start here with \"(\""));
        place = Place::InList;
        continue;
      case Place::InList: {
        if (line == ")") {
          place = Place::AfterList;
          continue;
        }
        // ( <time stamp> <footprint> <ref> <value> [{Lib=...}]
        const std::vector<QByteArray> w = words(line);
        size_t valueEnd = w.size();
        while (valueEnd > 4 && w[valueEnd - 1].startsWith('{')) --valueEnd;
        if (w[0] != "(" || valueEnd < 4)
          return atLine(lineNo, QStringLiteral("a component should start here with \"( <time stamp> <footprint> <ID>\""));
        if (out.components.size() >= kMaxNetlistComponents)
          return QStringLiteral("more than %1 components").arg(kMaxNetlistComponents);
        const QByteArray footprint = w[2] == "$noname" ? QByteArray() : w[2];
        ref = w[3].toStdString();
        out.components.push_back({ref, joined(w, 4, valueEnd).toStdString(), footprint.toStdString()});
        place = Place::InComponent;
        continue;
      }
      case Place::InComponent: {
        if (line == ")") {
          place = Place::InList;
          continue;
        }
        // ( <pin> <net> )
        const std::vector<QByteArray> w = words(line);
        if (w.size() < 4 || w.front() != "(" || w.back() != ")")
          return atLine(lineNo, QStringLiteral("a pin of %1 should stand here as \"( <pin> <net> )\"")
                                    .arg(quotedName(ref)));
        if (++pins > kMaxNetlistNodes) return QStringLiteral("more than %1 pads in nets").arg(kMaxNetlistNodes);
        const std::string net = joined(w, 2, w.size() - 1).toStdString();
        if (net == "?") continue;
        auto [it, added] = netIndex.emplace(net, out.nets.size());
        if (added) out.nets.push_back({net, {}});
        out.nets[it->second].nodes.push_back({ref, w[1].toStdString()});
        continue;
      }
      case Place::AfterList:
        if (line == "*") continue;
        if (line.startsWith('{')) {
          if (!line.endsWith('}')) place = Place::InSection;
          continue;
        }
        if (line.startsWith("#End")) {
          place = Place::Ended;
          continue;
        }
        return atLine(lineNo, QStringLiteral("text after the list of components"));
      case Place::InSection:
        if (line == "}") place = Place::AfterList;
        continue;
      case Place::Ended:
        return atLine(lineNo, QStringLiteral("text after \"#End\""));
    }
  }
  switch (place) {
    case Place::Header:
    case Place::BeforeList: return QStringLiteral("the netlist holds no list of components");
    case Place::HeaderComment: return QStringLiteral("the file ends inside its \"{\" comment, a \"}\" is missing");
    case Place::InList:
    case Place::InComponent: return QStringLiteral("the file ends inside the list of components, a \")\" is missing");
    case Place::InSection: return QStringLiteral("the file ends inside a \"{\" section, a \"}\" is missing");
    default: return {};
  }
}

}  // namespace tracora
