// SPDX-License-Identifier: GPL-3.0-or-later
// Tango (the plain Protel netlist) and "PROTEL NETLIST 2.0": "[ ... ]"
// component blocks and "( ... )" net blocks, one entry a line.
//
// Tango's component block holds the ID, the pattern and the value, in that
// order; Protel 2.0's holds key and value lines ("DESIGNATOR", "U1",
// "FOOTPRINT", "DIP8", "PARTTYPE", "NE555", ...). A net block holds the
// net's name, then one node a line: "U1-3" or "U1,3" (Tango), "U1-3 NE555-3
// PASSIVE" (Protel 2.0: the node is the first word).
#include "import/NetlistFormats.h"

namespace tracora {

namespace {

// The lines of a block, trimmed; blank lines are kept in component blocks
// only (an empty pattern or value).
struct Block {
  char kind;  // '[' or '('
  std::vector<std::string> lines;
  std::vector<int> lineNumbers;
  int firstLine;
};

QString blocksOf(const QByteArray& text, bool protel2, std::vector<Block>& blocks) {
  Block* open = nullptr;
  int lineNo = 0;
  size_t lines = 0;
  // A component block of Tango holds ID, pattern and value; what follows is
  // unused. Protel 2.0 has about 60 lines of keys and values.
  const size_t componentLines = protel2 ? 200 : 3;
  for (qsizetype start = 0; start < text.size();) {
    qsizetype end = text.indexOf('\n', start);
    if (end < 0) end = text.size();
    const std::string line = text.mid(start, end - start).trimmed().toStdString();
    start = end + 1;
    ++lineNo;
    if (line.empty()) {
      if (open && open->kind == '[' && open->lines.size() < componentLines) {
        open->lines.push_back(line);
        open->lineNumbers.push_back(lineNo);
      }
      continue;
    }
    if (protel2 && lines == 0 && !open) {  // the format's name, which formatOf found
      ++lines;
      continue;
    }
    if (++lines > kMaxNetlistNodes + 4 * kMaxNetlistComponents)
      return QStringLiteral("more than %1 pads in nets").arg(kMaxNetlistNodes);
    if (line == "[" || line == "(") {
      if (open)
        return QStringLiteral("line %1: a block opens inside the block of line %2, which is not closed")
            .arg(lineNo)
            .arg(open->firstLine);
      open = &blocks.emplace_back(Block{line[0], {}, {}, lineNo});
    } else if (line == "]" || line == ")") {
      if (!open || (line == "]") != (open->kind == '['))
        return QStringLiteral("line %1: \"%2\" closes no block").arg(lineNo).arg(QString::fromStdString(line));
      open = nullptr;
    } else if (!open) {
      return QStringLiteral("line %1: text outside a block").arg(lineNo);
    } else if (open->kind == '(' || open->lines.size() < componentLines) {
      open->lines.push_back(line);
      open->lineNumbers.push_back(lineNo);
    } else if (protel2) {
      return QStringLiteral("line %1: a component block longer than %2 lines").arg(lineNo).arg(componentLines);
    }
  }
  if (open) return QStringLiteral("the block of line %1 is not closed").arg(open->firstLine);
  return {};
}

// A node is "<ID>-<pad>" or "<ID>,<pad>"; the ID may itself hold "-", so
// the split is the one whose left part is a listed component, and must be
// the only one.
QString splitNode(const std::string& text, const std::unordered_set<std::string>& ids, const std::string& net,
                  int line, NetlistNode& out) {
  int found = 0;
  for (size_t at = text.find_first_of("-,"); at != std::string::npos; at = text.find_first_of("-,", at + 1)) {
    const std::string id = text.substr(0, at);
    if (!ids.count(id)) continue;
    ++found;
    out = {id, text.substr(at + 1)};
  }
  if (found == 1) return {};
  if (found == 0)
    return QStringLiteral("line %1: the net %2 names %3, which is no pad of a listed component")
        .arg(line)
        .arg(quotedName(net), quotedName(text));
  return QStringLiteral("line %1: the net %2 names %3, which fits more than one component")
      .arg(line)
      .arg(quotedName(net), quotedName(text));
}

QString tangoComponent(const Block& b, NetlistComponent& c) {
  if (b.lines.empty() || b.lines[0].empty()) return QStringLiteral("line %1: a component without an ID").arg(b.firstLine);
  c = {b.lines[0], b.lines.size() > 2 ? b.lines[2] : std::string(), b.lines.size() > 1 ? b.lines[1] : std::string()};
  return {};
}

QString protel2Component(const Block& b, NetlistComponent& c) {
  bool designator = false;
  for (size_t i = 0; i + 1 < b.lines.size(); i += 2) {
    const std::string& key = b.lines[i];
    const std::string& value = b.lines[i + 1];
    if (key == "DESIGNATOR") c.id = value, designator = true;
    else if (key == "FOOTPRINT") c.footprint = value;
    else if (key == "PARTTYPE") c.value = value;
  }
  if (b.lines.size() % 2 != 0)
    return QStringLiteral("line %1: the key %2 has no value line").arg(b.lineNumbers.back()).arg(quotedName(b.lines.back()));
  if (!designator || c.id.empty())
    return QStringLiteral("line %1: a component without a \"DESIGNATOR\"").arg(b.firstLine);
  return {};
}

}  // namespace

QString readTangoNetlist(const QByteArray& text, bool protel2, Netlist& out) {
  std::vector<Block> blocks;
  if (QString e = blocksOf(text, protel2, blocks); !e.isEmpty()) return e;
  std::unordered_set<std::string> ids;
  for (const Block& b : blocks) {
    if (b.kind != '[') continue;
    if (out.components.size() >= kMaxNetlistComponents)
      return QStringLiteral("more than %1 components").arg(kMaxNetlistComponents);
    NetlistComponent c;
    if (QString e = protel2 ? protel2Component(b, c) : tangoComponent(b, c); !e.isEmpty()) return e;
    ids.insert(c.id);
    out.components.push_back(std::move(c));
  }
  for (const Block& b : blocks) {
    if (b.kind != '(') continue;
    if (b.lines.empty()) return QStringLiteral("line %1: a net without a name").arg(b.firstLine);
    Net net{b.lines[0], {}};
    for (size_t i = 1; i < b.lines.size(); ++i) {
      const std::string& line = b.lines[i];
      const std::string node = protel2 ? line.substr(0, line.find_first_of(" \t")) : line;
      NetlistNode n;
      if (QString e = splitNode(node, ids, net.name, b.lineNumbers[i], n); !e.isEmpty()) return e;
      net.nodes.push_back(std::move(n));
    }
    out.nets.push_back(std::move(net));
  }
  return {};
}

}  // namespace tracora
