// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/SExpression.h"

namespace tracora {

// The result is empty for atoms, for empty lists and for lists whose first child is itself a list.
std::string_view SNode::head() const {
  if (!list || children.empty() || children.front().list) return {};
  return children.front().atom;
}

// Only child lists are matched, and the first match wins.
const SNode* SNode::child(std::string_view name) const {
  for (const SNode& c : children)
    if (c.list && c.head() == name) return &c;
  return nullptr;
}

const std::string* SNode::atomAt(size_t i) const {
  if (!list || i >= children.size() || children[i].list) return nullptr;
  return &children[i].atom;
}

// Index 0 is skipped so the head word never counts. An atom node has no children and so gives
// false.
bool SNode::hasAtom(std::string_view word) const {
  for (size_t i = 1; i < children.size(); ++i)
    if (!children[i].list && children[i].atom == word) return true;
  return false;
}

namespace {

class Parser {
 public:
  Parser(const QByteArray& text, const SExpressionLimits& limits)
      : p_(text.constData()), end_(text.constData() + text.size()), limits_(limits) {}

  // Only the first top-level list is read. Text after it is recorded by its line rather than
  // treated as an error.
  SParseResult run() {
    SParseResult result;
    skipBlanks();
    if (p_ == end_ || *p_ != '(') {
      result.error = QStringLiteral("the file does not start with \"(\"");
      return result;
    }
    SNode root;
    if (!readList(root, 1)) {
      result.error = error_;
      return result;
    }
    result.root = std::move(root);
    skipBlanks();
    if (p_ != end_) result.trailingLine = line_;
    return result;
  }

 private:
  static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

  void skipBlanks() {
    for (; p_ != end_ && isBlank(*p_); ++p_)
      if (*p_ == '\n') ++line_;
  }

  // Only the first error is kept. Returning false lets each caller unwind at once.
  bool fail(const char* what) {
    if (error_.isEmpty()) error_ = QStringLiteral("%1 (line %2)").arg(QString::fromLatin1(what)).arg(line_);
    return false;
  }

  // At "(": reads up to the matching ")".
  bool readList(SNode& node, int depth) {
    // The root is depth 1, so with a limit of 64 there are 64 levels of lists in all.
    if (depth > limits_.maxDepth) return fail("nested too deeply");
    node.list = true;
    node.line = line_;
    ++p_;
    for (;;) {
      skipBlanks();
      if (p_ == end_) return fail("unexpected end of file, a \")\" is missing");
      const char c = *p_;
      if (c == ')') {
        ++p_;
        return true;
      }
      // Every item, atom or list, counts toward one total for the whole file; the root is not
      // counted.
      if (++nodes_ > limits_.maxNodes) return fail("too many items");
      SNode& item = node.children.emplace_back();
      item.line = line_;
      if (c == '(') {
        if (!readList(item, depth + 1)) return false;
      } else if (c == '"') {
        if (!readQuoted(item.atom)) return false;
      } else {
        // A bare atom ends at a blank, a parenthesis or a quote. For example, abc"d" gives the
        // atom abc and then the quoted string d.
        const char* start = p_;
        while (p_ != end_ && !isBlank(*p_) && *p_ != '(' && *p_ != ')' && *p_ != '"') ++p_;
        item.atom.assign(start, size_t(p_ - start));
      }
    }
  }

  bool readQuoted(std::string& out) {
    ++p_;
    for (;;) {
      if (p_ == end_) return fail("unexpected end of file inside a quoted string");
      const char c = *p_++;
      if (c == '"') return true;
      if (c == '\n') ++line_;
      if (c == '\\' && p_ != end_) {
        const char e = *p_++;
        if (e == '\n') ++line_;
        out.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
      } else {
        out.push_back(c);
      }
    }
  }

  const char* p_;
  const char* end_;
  int line_ = 1;
  SExpressionLimits limits_;
  QString error_;
  int nodes_ = 0;
};

}  // namespace

// The size is checked before parsing. The message uses whole megabytes, so 4 MiB is reported as "4
// MB".
SParseResult parseSExpression(const QByteArray& text, const SExpressionLimits& limits) {
  if (text.size() > limits.maxBytes) {
    SParseResult r;
    r.error = QStringLiteral("the file is larger than %1 MB").arg(limits.maxBytes / (1024 * 1024));
    return r;
  }
  return Parser(text, limits).run();
}

}  // namespace tracora
