// SPDX-License-Identifier: GPL-3.0-or-later
// KiCad's S-expression netlist, read strictly: the whole file is the one
// "(export" list, and every list stands where the format puts it. Only a
// component's own entries are open to what newer KiCad versions add
// (fields, properties, sheet paths, units, classes): there an unknown list
// is skipped, while a list of another place ("net", "node", ...) is refused.
// Version "E" (KiCad 5 to 9) and its predecessors share this layout.
#include <array>
#include <string_view>

#include "import/NetlistFormats.h"
#include "import/SExpression.h"

namespace tracora {

namespace {

QString atLine(const SNode& n, const QString& what) { return QStringLiteral("line %1: %2").arg(n.line).arg(what); }

QString listName(std::string_view head) { return QStringLiteral("\"(%1\"").arg(QString::fromUtf8(head.data(), qsizetype(head.size()))); }

template <size_t N>
bool oneOf(std::string_view head, const std::array<std::string_view, N>& heads) {
  for (std::string_view h : heads)
    if (h == head) return true;
  return false;
}

// The entries of a list other than its head: each a list whose head is one
// of `allowed`, or the message naming the first that is not.
template <size_t N>
QString onlyLists(const SNode& list, std::string_view where, const std::array<std::string_view, N>& allowed) {
  for (size_t i = 1; i < list.children.size(); ++i) {
    const SNode& c = list.children[i];
    if (!c.list)
      return atLine(c, QStringLiteral("the word \"%1\" inside %2, where only lists stand")
                           .arg(QString::fromUtf8(c.atom), listName(where)));
    if (c.head().empty()) return atLine(c, QStringLiteral("a list without a name inside %1").arg(listName(where)));
    if (!oneOf(c.head(), allowed))
      return atLine(c, QStringLiteral("%1 inside %2, where it has no place").arg(listName(c.head()), listName(where)));
  }
  return {};
}

// The one atom after the head of a list such as (ref "R1").
const std::string* valueOf(const SNode& list, std::string_view head) {
  const SNode* c = list.child(head);
  return c ? c->atomAt(1) : nullptr;
}

// KiCad 10 adds "groups" and "variants".
constexpr std::array<std::string_view, 8> kExport = {"version",  "design",    "components", "groups",
                                                     "variants", "libparts", "libraries",  "nets"};
// Lists of other places: inside a component they mean a damaged file.
constexpr std::array<std::string_view, 8> kNotInComponent = {"export",     "components", "comp", "nets", "net",
                                                             "node",       "libparts",   "libraries"};
constexpr std::array<std::string_view, 1> kComponents = {"comp"};
constexpr std::array<std::string_view, 1> kNets = {"net"};
constexpr std::array<std::string_view, 4> kNet = {"code", "name", "class", "node"};
constexpr std::array<std::string_view, 4> kNode = {"ref", "pin", "pintype", "pinfunction"};

QString readComponent(const SNode& c, Netlist& out) {
  for (size_t i = 1; i < c.children.size(); ++i) {
    const SNode& e = c.children[i];
    if (!e.list) return atLine(e, QStringLiteral("the word \"%1\" inside \"(comp\"").arg(QString::fromUtf8(e.atom)));
    if (oneOf(e.head(), kNotInComponent))
      return atLine(e, QStringLiteral("%1 inside \"(comp\", where it has no place").arg(listName(e.head())));
  }
  const std::string* ref = valueOf(c, "ref");
  if (!ref) return atLine(c, QStringLiteral("a component without \"ref\""));
  NetlistComponent comp{*ref, {}, {}};
  if (const std::string* v = valueOf(c, "value")) comp.value = *v;
  if (const std::string* f = valueOf(c, "footprint")) comp.footprint = *f;
  out.components.push_back(std::move(comp));
  return {};
}

QString readNet(const SNode& n, Netlist& out) {
  if (QString e = onlyLists(n, "net", kNet); !e.isEmpty()) return e;
  Net net;
  if (const std::string* name = valueOf(n, "name")) net.name = *name;
  else if (const std::string* code = valueOf(n, "code")) net.name = *code;
  else return atLine(n, QStringLiteral("a net without \"name\" or \"code\""));
  for (const SNode& node : n.children) {
    if (!node.list || node.head() != "node") continue;
    if (QString e = onlyLists(node, "node", kNode); !e.isEmpty()) return e;
    const std::string* ref = valueOf(node, "ref");
    const std::string* pin = valueOf(node, "pin");
    if (!ref || !pin)
      return atLine(node, QStringLiteral("a node of the net %1 without \"ref\" or \"pin\"").arg(quotedName(net.name)));
    net.nodes.push_back({*ref, *pin});
  }
  out.nets.push_back(std::move(net));
  return {};
}

}  // namespace

QString readKicadNetlist(const QByteArray& text, Netlist& out) {
  // A netlist holds about a dozen items per pad.
  SExpressionLimits limits;
  limits.maxBytes = kMaxNetlistBytes;
  limits.maxNodes = int(16 * kMaxNetlistNodes);
  SParseResult parsed = parseSExpression(text, limits);
  if (!parsed.root) return parsed.error;
  const SNode& root = *parsed.root;
  if (root.head() != "export") return QStringLiteral("not a KiCad netlist (no \"export\" list)");
  // A ")" too many closes a list early: what follows then stands in the
  // wrong place, which names its line better than the text after the end.
  if (QString e = onlyLists(root, "export", kExport); !e.isEmpty()) return e;
  const SNode* components = nullptr;
  const SNode* nets = nullptr;
  for (size_t i = 1; i < root.children.size(); ++i) {
    const SNode& c = root.children[i];
    const SNode** seen = c.head() == "components" ? &components : c.head() == "nets" ? &nets : nullptr;
    if (!seen) continue;
    if (*seen) return atLine(c, QStringLiteral("a second %1 list").arg(listName(c.head())));
    *seen = &c;
  }
  if (components) {
    if (QString e = onlyLists(*components, "components", kComponents); !e.isEmpty()) return e;
    for (size_t i = 1; i < components->children.size(); ++i)
      if (QString e = readComponent(components->children[i], out); !e.isEmpty()) return e;
  }
  if (nets) {
    if (QString e = onlyLists(*nets, "nets", kNets); !e.isEmpty()) return e;
    for (size_t i = 1; i < nets->children.size(); ++i)
      if (QString e = readNet(nets->children[i], out); !e.isEmpty()) return e;
  }
  if (parsed.trailingLine > 0)
    return QStringLiteral("line %1: text after the end of the netlist (a \")\" too many before it?)")
        .arg(parsed.trailingLine);
  return {};
}

}  // namespace tracora
