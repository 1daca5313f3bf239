// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/Netlist.h"

#include <QFile>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "import/NetlistFormats.h"
#include "import/NetlistText.h"

namespace tracora {

// The name goes inside double quotes as it stands; quotes within it are not escaped.
QString quotedName(const std::string& s) {
  return QStringLiteral("\"%1\"").arg(QString::fromUtf8(s.data(), qsizetype(s.size())));
}

namespace {

bool tooLong(const std::string& s) { return s.size() > kMaxNetlistNameBytes; }

// What both formats must satisfy once read: unique component IDs, nets
// that name listed components only, no pad in two nets, unique net names.
// Repeated nodes of one net are kept once.
QString checkNetlist(Netlist& n) {
  if (n.components.size() > kMaxNetlistComponents)
    return QStringLiteral("more than %1 components").arg(kMaxNetlistComponents);
  // The set of IDs also serves the net loop below, which refuses nodes naming an unlisted
  // component.
  std::unordered_set<std::string> ids;
  for (const NetlistComponent& c : n.components) {
    if (c.id.empty()) return QStringLiteral("a component without an ID");
    if (tooLong(c.id)) return QStringLiteral("a component ID longer than %1 bytes").arg(kMaxNetlistNameBytes);
    if (!ids.insert(c.id).second) return QStringLiteral("the component %1 is listed twice").arg(quotedName(c.id));
  }
  std::unordered_set<std::string> netNames;
  // Maps a component ID and pad name to the address of the name of the net that first claimed the
  // pad. Addresses stay valid because n.nets is not resized in this loop.
  std::unordered_map<std::string, std::unordered_map<std::string, const std::string*>> netOfPad;
  size_t nodes = 0;
  for (Net& net : n.nets) {
    if (tooLong(net.name)) return QStringLiteral("a net name longer than %1 bytes").arg(kMaxNetlistNameBytes);
    if (!netNames.insert(net.name).second) return QStringLiteral("the net %1 is listed twice").arg(quotedName(net.name));
    std::vector<NetlistNode> unique;
    for (NetlistNode& node : net.nodes) {
      // Repeated nodes count towards the limit too, since counting comes before they are dropped.
      if (++nodes > kMaxNetlistNodes) return QStringLiteral("more than %1 pads in nets").arg(kMaxNetlistNodes);
      if (!ids.count(node.component))
        return QStringLiteral("the net %1 names the component %2, which the netlist does not list")
            .arg(quotedName(net.name), quotedName(node.component));
      if (node.pad.empty() || tooLong(node.pad))
        return QStringLiteral("the net %1 names a pad of %2 without a usable name")
            .arg(quotedName(net.name), quotedName(node.component));
      const std::string*& owner = netOfPad[node.component][node.pad];
      // A repeat within the same net is skipped, so each pad is kept once. Comparing addresses is
      // enough because duplicate net names were already refused above.
      if (owner == &net.name) continue;
      if (owner)
        return QStringLiteral("the pad %1 of %2 is in two nets, %3 and %4")
            .arg(quotedName(node.pad), quotedName(node.component), quotedName(*owner), quotedName(net.name));
      owner = &net.name;
      // Moving the node out is harmless, since net.nodes is replaced by `unique` after the loop.
      unique.push_back(std::move(node));
    }
    net.nodes = std::move(unique);
  }
  return {};
}

// Only the first non-blank line decides the format. The order of tests matters: "( {" must be
// caught before the exact "(" of Tango, and both before any other '(' line, which falls to KiCad.
// Example: "(export (version E)" gives Kicad, while a line of just "(" gives Tango.
NetlistFormat formatOf(const QByteArray& text) {
  qsizetype i = 0;
  while (i < text.size() && QChar::isSpace(uchar(text[i]))) ++i;
  qsizetype lineEnd = text.indexOf('\n', i);
  if (lineEnd < 0) lineEnd = text.size();
  const QByteArray firstLine = text.mid(i, lineEnd - i).trimmed();
  if (firstLine.startsWith("# EESchema Netlist Version")) return NetlistFormat::KicadLegacy;
  // OrCAD PCB II: the list opens with a "{ ... }" comment.
  if (firstLine.startsWith('(') && firstLine.mid(1).trimmed().startsWith('{')) return NetlistFormat::KicadLegacy;
  // The format name is matched without regard to case.
  if (firstLine.toUpper() == "PROTEL NETLIST 2.0") return NetlistFormat::Protel2;
  if (firstLine == "[" || firstLine == "(") return NetlistFormat::Tango;
  // Any other list is read as KiCad's, which then says what it lacks.
  if (firstLine.startsWith('(')) return NetlistFormat::Kicad;
  return NetlistFormat::Unknown;
}

}  // namespace

NetlistRead readNetlist(const QByteArray& text) {
  NetlistRead r;
  // readNetlist can be called without readNetlistFile, so the size limit is checked here as well.
  if (text.size() > kMaxNetlistBytes) {
    r.error = QStringLiteral("the file is larger than %1 MB").arg(kMaxNetlistBytes / (1024 * 1024));
    return r;
  }
  // Before the format is told: the text as UTF-8, without a byte order mark.
  const QByteArray body = netlistTextAsUtf8(text).utf8;
  // The check comes after the conversion, since UTF-16 text holds zero bytes before it.
  if (body.contains('\0')) {
    r.error = QStringLiteral("the file holds binary data, not a netlist");
    return r;
  }
  Netlist n;
  n.format = formatOf(body);
  switch (n.format) {
    case NetlistFormat::Kicad: r.error = readKicadNetlist(body, n); break;
    case NetlistFormat::KicadLegacy: r.error = readKicadLegacyNetlist(body, n); break;
    case NetlistFormat::Protel2: r.error = readTangoNetlist(body, true, n); break;
    case NetlistFormat::Tango: r.error = readTangoNetlist(body, false, n); break;
    case NetlistFormat::Unknown:
      // Here the message is always in English; unknownFormat lets callers show it in another
      // language.
      r.error = unknownNetlistFormatText(Language::English);
      r.unknownFormat = true;
      break;
  }
  // checkNetlist runs only after the reader has succeeded. The netlist is moved into the result
  // only when both steps pass, so a partly read netlist is never returned.
  if (r.error.isEmpty()) r.error = checkNetlist(n);
  if (r.error.isEmpty()) r.netlist = std::move(n);
  return r;
}

QString unknownNetlistFormatText(Language language) {
  return textIn(language,
                "unbekanntes Format. Tracora liest Netzlisten von KiCad (S-Expression und das ältere \"EESchema "
                "Netlist Version 1.1\"), OrCAD PCB II, \"PROTEL NETLIST 2.0\" und Tango (Protel, Knoten \"REF-PIN\" oder "
                "\"REF,PIN\").",
                "unknown format. Tracora reads netlists of KiCad (S-expression and the older \"EESchema Netlist "
                "Version 1.1\"), OrCAD PCB II, \"PROTEL NETLIST 2.0\" and Tango (Protel, nodes \"REF-PIN\" or \"REF,PIN\").",
                "format inconnu. Tracora lit les netlistes de KiCad (S-expression et l'ancien \"EESchema Netlist "
                "Version 1.1\"), OrCAD PCB II, \"PROTEL NETLIST 2.0\" et Tango (Protel, nœuds \"REF-PIN\" ou \"REF,PIN\").");
}

NetlistRead readNetlistFile(const QString& path) {
  QFile f(path);
  NetlistRead r;
  if (!f.open(QIODevice::ReadOnly)) {
    r.error = QStringLiteral("cannot open %1: %2").arg(path, f.errorString());
    return r;
  }
  // The size is checked before readAll, so an oversized file is not loaded into memory.
  if (f.size() > kMaxNetlistBytes) {
    r.error = QStringLiteral("the file is larger than %1 MB").arg(kMaxNetlistBytes / (1024 * 1024));
    return r;
  }
  return readNetlist(f.readAll());
}

namespace {

// Quotes and backslashes are escaped with a backslash.
QByteArray kicadString(const std::string& s) {
  QByteArray out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

}  // namespace

QByteArray writeKicadNetlist(const Netlist& netlist) {
  QByteArray out = "(export (version \"E\")\n  (components\n";
  for (const NetlistComponent& c : netlist.components)
    out += "    (comp (ref " + kicadString(c.id) + ") (value " + kicadString(c.value) + ") (footprint " +
           kicadString(c.footprint) + "))\n";
  out += "  )\n  (nets\n";
  // Net codes are numbered from 1 in the order of the nets.
  int code = 0;
  for (const Net& n : netlist.nets) {
    out += "    (net (code \"" + QByteArray::number(++code) + "\") (name " + kicadString(n.name) + ")";
    for (const NetlistNode& node : n.nodes)
      out += "\n      (node (ref " + kicadString(node.component) + ") (pin " + kicadString(node.pad) + "))";
    out += ")\n";
  }
  return out + "  )\n)\n";
}

QByteArray writeTangoNetlist(const Netlist& netlist) {
  QByteArray out;
  // Each component block lists ID, footprint and value in that order, one per line. Nodes below
  // are written in the "REF-PIN" form.
  for (const NetlistComponent& c : netlist.components)
    out += "[\n" + QByteArray::fromStdString(c.id) + "\n" + QByteArray::fromStdString(c.footprint) + "\n" +
           QByteArray::fromStdString(c.value) + "\n]\n";
  for (const Net& n : netlist.nets) {
    out += "(\n" + QByteArray::fromStdString(n.name) + "\n";
    for (const NetlistNode& node : n.nodes)
      out += QByteArray::fromStdString(node.component) + "-" + QByteArray::fromStdString(node.pad) + "\n";
    out += ")\n";
  }
  return out;
}

}  // namespace tracora
