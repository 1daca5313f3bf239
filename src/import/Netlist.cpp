// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/Netlist.h"

#include <QFile>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "import/SExpression.h"

namespace tracora {

namespace {

QString utf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString inQuotes(const std::string& s) { return QStringLiteral("\"%1\"").arg(utf8(s)); }

bool tooLong(const std::string& s) { return s.size() > kMaxNetlistNameBytes; }

// What both formats must satisfy once read: unique component IDs, nets
// that name listed components only, no pad in two nets, unique net names.
// Repeated nodes of one net are kept once.
QString checkNetlist(Netlist& n) {
  if (n.components.size() > kMaxNetlistComponents)
    return QStringLiteral("more than %1 components").arg(kMaxNetlistComponents);
  std::unordered_set<std::string> ids;
  for (const NetlistComponent& c : n.components) {
    if (c.id.empty()) return QStringLiteral("a component without an ID");
    if (tooLong(c.id)) return QStringLiteral("a component ID longer than %1 bytes").arg(kMaxNetlistNameBytes);
    if (!ids.insert(c.id).second) return QStringLiteral("the component %1 is listed twice").arg(inQuotes(c.id));
  }
  std::unordered_set<std::string> netNames;
  std::unordered_map<std::string, std::unordered_map<std::string, const std::string*>> netOfPad;
  size_t nodes = 0;
  for (Net& net : n.nets) {
    if (tooLong(net.name)) return QStringLiteral("a net name longer than %1 bytes").arg(kMaxNetlistNameBytes);
    if (!netNames.insert(net.name).second) return QStringLiteral("the net %1 is listed twice").arg(inQuotes(net.name));
    std::vector<NetlistNode> unique;
    for (NetlistNode& node : net.nodes) {
      if (++nodes > kMaxNetlistNodes) return QStringLiteral("more than %1 pads in nets").arg(kMaxNetlistNodes);
      if (!ids.count(node.component))
        return QStringLiteral("the net %1 names the component %2, which the netlist does not list")
            .arg(inQuotes(net.name), inQuotes(node.component));
      if (node.pad.empty() || tooLong(node.pad))
        return QStringLiteral("the net %1 names a pad of %2 without a usable name")
            .arg(inQuotes(net.name), inQuotes(node.component));
      const std::string*& owner = netOfPad[node.component][node.pad];
      if (owner == &net.name) continue;
      if (owner)
        return QStringLiteral("the pad %1 of %2 is in two nets, %3 and %4")
            .arg(inQuotes(node.pad), inQuotes(node.component), inQuotes(*owner), inQuotes(net.name));
      owner = &net.name;
      unique.push_back(std::move(node));
    }
    net.nodes = std::move(unique);
  }
  return {};
}

// --- KiCad ---

const std::string* atomOf(const SNode& list, std::string_view head) {
  const SNode* c = list.child(head);
  return c ? c->atomAt(1) : nullptr;
}

QString readKicad(const QByteArray& text, Netlist& out) {
  // A netlist holds about a dozen items per pad.
  SExpressionLimits limits;
  limits.maxBytes = kMaxNetlistBytes;
  limits.maxNodes = int(16 * kMaxNetlistNodes);
  SParseResult parsed = parseSExpression(text, limits);
  if (!parsed.root) return parsed.error;
  const SNode& root = *parsed.root;
  if (root.head() != "export") return QStringLiteral("not a KiCad netlist (no \"export\" list)");
  if (const SNode* comps = root.child("components")) {
    for (const SNode& c : comps->children) {
      if (!c.list || c.head() != "comp") continue;
      const std::string* ref = atomOf(c, "ref");
      if (!ref) return QStringLiteral("a component without \"ref\"");
      NetlistComponent comp{*ref, {}, {}};
      if (const std::string* v = atomOf(c, "value")) comp.value = *v;
      if (const std::string* f = atomOf(c, "footprint")) comp.footprint = *f;
      out.components.push_back(std::move(comp));
    }
  }
  if (const SNode* nets = root.child("nets")) {
    for (const SNode& n : nets->children) {
      if (!n.list || n.head() != "net") continue;
      Net net;
      if (const std::string* name = atomOf(n, "name")) net.name = *name;
      else if (const std::string* code = atomOf(n, "code")) net.name = *code;
      for (const SNode& node : n.children) {
        if (!node.list || node.head() != "node") continue;
        const std::string* ref = atomOf(node, "ref");
        const std::string* pin = atomOf(node, "pin");
        if (!ref || !pin) return QStringLiteral("a node of the net %1 without \"ref\" or \"pin\"").arg(inQuotes(net.name));
        net.nodes.push_back({*ref, *pin});
      }
      out.nets.push_back(std::move(net));
    }
  }
  return {};
}

// --- Tango ---

// The lines of a block, trimmed; blank lines are kept in component blocks only.
struct TangoBlock {
  char kind;  // '[' or '('
  std::vector<std::string> lines;
  int firstLine;
};

QString tangoBlocks(const QByteArray& text, std::vector<TangoBlock>& blocks) {
  TangoBlock* open = nullptr;
  int lineNo = 0;
  size_t lines = 0;
  for (qsizetype start = 0; start < text.size();) {
    qsizetype end = text.indexOf('\n', start);
    if (end < 0) end = text.size();
    const std::string line = text.mid(start, end - start).trimmed().toStdString();
    start = end + 1;
    ++lineNo;
    // Blank lines count inside a component block (an empty pattern or value).
    if (line.empty()) {
      if (open && open->kind == '[' && open->lines.size() < 3) open->lines.push_back(line);
      continue;
    }
    if (++lines > kMaxNetlistNodes + 4 * kMaxNetlistComponents)
      return QStringLiteral("more than %1 pads in nets").arg(kMaxNetlistNodes);
    if (line == "[" || line == "(") {
      if (open) return QStringLiteral("line %1: a block opens inside another").arg(lineNo);
      open = &blocks.emplace_back(TangoBlock{line[0], {}, lineNo});
    } else if (line == "]" || line == ")") {
      if (!open || (line == "]") != (open->kind == '['))
        return QStringLiteral("line %1: \"%2\" closes no block").arg(lineNo).arg(QString::fromStdString(line));
      open = nullptr;
    } else if (!open) {
      return QStringLiteral("line %1: text outside a block").arg(lineNo);
    } else if (open->kind == '(' || open->lines.size() < 3) {
      // A component block holds ID, pattern and value; what follows is unused.
      open->lines.push_back(line);
    }
  }
  if (open) return QStringLiteral("the block of line %1 is not closed").arg(open->firstLine);
  return {};
}

// A node is "<ID>-<pad>"; the ID may itself hold "-", so the split is the
// one whose left part is a listed component, and must be the only one.
QString splitTangoNode(const std::string& text, const std::unordered_set<std::string>& ids, const std::string& net,
                       NetlistNode& out) {
  int found = 0;
  for (size_t dash = text.find('-'); dash != std::string::npos; dash = text.find('-', dash + 1)) {
    const std::string id = text.substr(0, dash);
    if (!ids.count(id)) continue;
    ++found;
    out = {id, text.substr(dash + 1)};
  }
  if (found == 1) return {};
  if (found == 0)
    return QStringLiteral("the net %1 names %2, which is no pad of a listed component").arg(inQuotes(net), inQuotes(text));
  return QStringLiteral("the net %1 names %2, which fits more than one component").arg(inQuotes(net), inQuotes(text));
}

QString readTango(const QByteArray& text, Netlist& out) {
  std::vector<TangoBlock> blocks;
  if (QString e = tangoBlocks(text, blocks); !e.isEmpty()) return e;
  std::unordered_set<std::string> ids;
  for (const TangoBlock& b : blocks) {
    if (b.kind != '[') continue;
    if (b.lines.empty() || b.lines[0].empty())
      return QStringLiteral("line %1: a component without an ID").arg(b.firstLine);
    if (out.components.size() >= kMaxNetlistComponents)
      return QStringLiteral("more than %1 components").arg(kMaxNetlistComponents);
    NetlistComponent c{b.lines[0], b.lines.size() > 1 ? b.lines[1] : std::string(),
                       b.lines.size() > 2 ? b.lines[2] : std::string()};
    std::swap(c.value, c.footprint);  // Tango: ID, pattern, value
    ids.insert(c.id);
    out.components.push_back(std::move(c));
  }
  for (const TangoBlock& b : blocks) {
    if (b.kind != '(') continue;
    if (b.lines.empty()) return QStringLiteral("line %1: a net without a name").arg(b.firstLine);
    Net net{b.lines[0], {}};
    for (size_t i = 1; i < b.lines.size(); ++i) {
      NetlistNode node;
      if (QString e = splitTangoNode(b.lines[i], ids, net.name, node); !e.isEmpty()) return e;
      net.nodes.push_back(std::move(node));
    }
    out.nets.push_back(std::move(net));
  }
  return {};
}

NetlistFormat formatOf(const QByteArray& text) {
  qsizetype i = 0;
  while (i < text.size() && QChar::isSpace(uchar(text[i]))) ++i;
  qsizetype lineEnd = text.indexOf('\n', i);
  if (lineEnd < 0) lineEnd = text.size();
  const QByteArray firstLine = text.mid(i, lineEnd - i).trimmed();
  if (firstLine == "[" || firstLine == "(") return NetlistFormat::Tango;
  // Any other list is read as KiCad's, which then says what it lacks.
  if (firstLine.startsWith('(')) return NetlistFormat::Kicad;
  return NetlistFormat::Unknown;
}

}  // namespace

NetlistRead readNetlist(const QByteArray& text) {
  NetlistRead r;
  if (text.size() > kMaxNetlistBytes) {
    r.error = QStringLiteral("the file is larger than %1 MB").arg(kMaxNetlistBytes / (1024 * 1024));
    return r;
  }
  if (text.contains('\0')) {
    r.error = QStringLiteral("the file holds binary data, not a netlist");
    return r;
  }
  // Windows programs may start their text with a UTF-8 byte order mark.
  const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
  Netlist n;
  n.format = formatOf(body);
  switch (n.format) {
    case NetlistFormat::Kicad: r.error = readKicad(body, n); break;
    case NetlistFormat::Tango: r.error = readTango(body, n); break;
    case NetlistFormat::Unknown:
      r.error = QStringLiteral("unknown format: neither a KiCad netlist nor a Tango netlist");
      break;
  }
  if (r.error.isEmpty()) r.error = checkNetlist(n);
  if (r.error.isEmpty()) r.netlist = std::move(n);
  return r;
}

NetlistRead readNetlistFile(const QString& path) {
  QFile f(path);
  NetlistRead r;
  if (!f.open(QIODevice::ReadOnly)) {
    r.error = QStringLiteral("cannot open %1: %2").arg(path, f.errorString());
    return r;
  }
  if (f.size() > kMaxNetlistBytes) {
    r.error = QStringLiteral("the file is larger than %1 MB").arg(kMaxNetlistBytes / (1024 * 1024));
    return r;
  }
  return readNetlist(f.readAll());
}

namespace {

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
