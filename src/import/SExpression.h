// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bounded reader of S-expressions (the KiCad text formats): lists in
// parentheses holding atoms and quoted strings.
//
// Input is hostile: the size, the nesting depth and the node count are
// limited, so a huge or deeply nested file is refused with a message
// instead of exhausting memory or the stack.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracora {

// The largest footprint of the KiCad library is about 0.3 MB.
inline constexpr qsizetype kMaxSExpressionBytes = 4 * 1024 * 1024;
inline constexpr int kMaxSExpressionDepth = 64;
inline constexpr int kMaxSExpressionNodes = 500000;

// Limits of one reading; the defaults suit a footprint.
struct SExpressionLimits {
  qsizetype maxBytes = kMaxSExpressionBytes;
  int maxDepth = kMaxSExpressionDepth;
  int maxNodes = kMaxSExpressionNodes;
};

struct SNode {
  bool list = false;
  int line = 0;                 // where it starts, from 1
  std::string atom;             // atoms and quoted strings, unescaped
  std::vector<SNode> children;  // lists

  // The list's head word ("pad" in (pad 1 smd ...)); empty for atoms.
  std::string_view head() const;
  // The first child list with this head, or nullptr.
  const SNode* child(std::string_view head) const;
  // The atom at position i of a list (0 is the head), or nullptr.
  const std::string* atomAt(size_t i) const;
  // Whether the list holds the bare atom `word` after its head ("hide").
  bool hasAtom(std::string_view word) const;
};

struct SParseResult {
  std::optional<SNode> root;  // the first top-level list
  QString error;              // the reason when root is empty
  int trailingLine = 0;       // the line of the first text after the root, 0 if none
};

SParseResult parseSExpression(const QByteArray& text, const SExpressionLimits& limits = {});

}  // namespace tracora
