// SPDX-License-Identifier: GPL-3.0-or-later
#include "GerberReader.h"

#include <QHash>
#include <cmath>
#include <numbers>
#include <optional>

#include <algorithm>

#include "model/GeometryPoints.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"
#include "model/Rounding.h"
#include "model/Units.h"

namespace tracora {
namespace {

constexpr double kUnitsPerInch = 254000.0;
constexpr double kMaxApertureSize = 5000000.0;  // 500 mm
constexpr int kMaxOutlineVertices = 10000;
constexpr int kMaxMoireRings = 100;
constexpr int kMaxExpressionDepth = 50;

// Thrown inside the reader only; readGerber turns it into a message.
struct Refusal {
  QString message;
};

[[noreturn]] void refuse(int line, const QString& what) {
  throw Refusal{QStringLiteral("line %1: %2").arg(line).arg(what)};
}

// One statement of the file: a word command ending in '*', or one
// statement of a parameter block.
struct Statement {
  QByteArray text;  // upper case, without blanks and line breaks
  int line = 0;
};
struct Block {
  bool extended = false;
  std::vector<Statement> statements;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::vector<Block> splitStatements(const QByteArray& bytes) {
  std::vector<Block> blocks;
  const qsizetype n = bytes.size();
  const char* s = bytes.constData();
  int line = 1;
  qsizetype i = 0;
  auto take = [&](char stop1, char stop2, QByteArray& out) {  // up to a stop char, blanks dropped
    while (i < n && s[i] != stop1 && s[i] != stop2) {
      if (s[i] == '\n') ++line;
      if (!isBlank(s[i])) out.append(char(std::toupper(static_cast<unsigned char>(s[i]))));
      ++i;
    }
  };
  while (i < n) {
    if (isBlank(s[i])) {
      if (s[i] == '\n') ++line;
      ++i;
      continue;
    }
    if (s[i] == '%') {
      const int start = line;
      ++i;
      Block b;
      b.extended = true;
      while (true) {
        while (i < n && isBlank(s[i])) {
          if (s[i] == '\n') ++line;
          ++i;
        }
        if (i >= n) refuse(start, QStringLiteral("parameter block without closing '%'"));
        if (s[i] == '%') {
          ++i;
          break;
        }
        Statement st;
        st.line = line;
        take('*', '%', st.text);
        if (i >= n) refuse(start, QStringLiteral("parameter block without closing '%'"));
        if (s[i] == '*') ++i;
        if (!st.text.isEmpty()) b.statements.push_back(std::move(st));
      }
      blocks.push_back(std::move(b));
      continue;
    }
    Statement st;
    st.line = line;
    // A comment keeps its text up to the '*', whatever it holds.
    if (i + 2 < n && s[i] == 'G' && s[i + 1] == '0' && s[i + 2] == '4') {
      while (i < n && s[i] != '*') {
        if (s[i] == '\n') ++line;
        ++i;
      }
      ++i;
      continue;
    }
    take('*', '%', st.text);
    if (i < n && s[i] == '*') ++i;
    if (!st.text.isEmpty()) {
      Block b;
      b.statements.push_back(std::move(st));
      blocks.push_back(std::move(b));
    }
  }
  return blocks;
}

// A decimal number: optional sign, digits, optional fraction. Any length
// is read; the result is finite or the read is refused.
std::optional<double> parseDecimal(const QByteArray& t) {
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  double v = 0;
  int digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    v = v * 10 + (t[i++] - '0');
    ++digits;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      v += (t[i++] - '0') * scale;
      scale /= 10;
      ++digits;
    }
  }
  if (i != t.size() || digits == 0 || !std::isfinite(v)) return std::nullopt;
  return negative ? -v : v;
}

// Arithmetic of macro parameters: + - x / with the usual precedence and
// parentheses, operands decimals or $n.
class Expression {
 public:
  Expression(const QByteArray& text, const std::vector<double>& vars, int line)
      : t_(text), vars_(vars), line_(line) {}
  double evaluate() {
    const double v = sum(0);
    if (i_ != t_.size()) fail();
    if (!std::isfinite(v)) refuse(line_, QStringLiteral("macro expression '%1' gives no finite number").arg(QString::fromLatin1(t_)));
    return v;
  }

 private:
  [[noreturn]] void fail() const {
    refuse(line_, QStringLiteral("macro expression '%1' cannot be read").arg(QString::fromLatin1(t_.left(80))));
  }
  bool at(char c) const { return i_ < t_.size() && t_[i_] == c; }
  double sum(int depth) {
    double v = product(depth);
    while (at('+') || at('-')) {
      const char op = t_[i_++];
      const double w = product(depth);
      v = op == '+' ? v + w : v - w;
    }
    return v;
  }
  double product(int depth) {
    double v = unary(depth);
    while (at('X') || at('/')) {
      const char op = t_[i_++];
      const double w = unary(depth);
      v = op == 'X' ? v * w : (w == 0 ? 0 : v / w);
    }
    return v;
  }
  double unary(int depth) {
    if (depth > kMaxExpressionDepth) fail();
    if (at('-')) {
      ++i_;
      return -unary(depth + 1);
    }
    if (at('+')) {
      ++i_;
      return unary(depth + 1);
    }
    if (at('(')) {
      ++i_;
      const double v = sum(depth + 1);
      if (!at(')')) fail();
      ++i_;
      return v;
    }
    if (at('$')) {
      ++i_;
      int n = 0, digits = 0;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9' && digits < 6) {
        n = n * 10 + (t_[i_++] - '0');
        ++digits;
      }
      if (digits == 0 || n < 1 || n >= kMaxMacroVariables) fail();
      return vars_[size_t(n)];
    }
    const qsizetype start = i_;
    while (i_ < t_.size() && ((t_[i_] >= '0' && t_[i_] <= '9') || t_[i_] == '.')) ++i_;
    const std::optional<double> v = parseDecimal(t_.mid(start, i_ - start));
    if (!v) fail();
    return *v;
  }
  const QByteArray& t_;
  const std::vector<double>& vars_;
  int line_;
  qsizetype i_ = 0;
};

struct MacroStatement {
  bool assignment = false;
  int variable = 0;             // for assignments
  int code = 0;                 // for primitives
  QList<QByteArray> values;     // expressions
  int line = 0;
};

struct Primitive {
  int code = 0;
  std::vector<double> v;  // evaluated values, file units
  int line = 0;
};

struct Aperture {
  char type = 0;  // 'C', 'R', 'O', 'P' or 'M' (macro)
  std::vector<double> p;  // file units
  std::vector<Primitive> primitives;
};

PointF pt(double x, double y) { return {float(x), float(y)}; }

class GerberParser {
 public:
  GerberParser(std::uint8_t layer) : layer_(layer) {}

  std::vector<LayoutObject> run(const QByteArray& bytes) {
    if (bytes.size() >= kMaxGerberBytes) throw Refusal{QStringLiteral("the file is larger than 9 000 000 bytes")};
    const std::vector<Block> blocks = splitStatements(bytes);
    // Without a format statement the file is not read at all.
    haveFormat_ = false;
    for (const Block& b : blocks)
      for (const Statement& s : b.statements)
        if (b.extended && s.text.startsWith("FS")) haveFormat_ = true;
    if (!haveFormat_) throw Refusal{QStringLiteral("the file has no format statement (%FS)")};
    // The unit may be given by G70/G71 anywhere when %MO is missing.
    for (const Block& b : blocks) {
      for (const Statement& s : b.statements) {
        if (b.extended && s.text.startsWith("MO")) hasMO_ = true;
      }
    }
    for (const Block& b : blocks) {
      if (ended_) break;
      if (b.statements.empty()) continue;  // "%%" holds nothing
      if (b.extended)
        parameters(b);
      else
        command(b.statements.front());
    }
    if (!haveFormat_) throw Refusal{QStringLiteral("the file has no format statement (%FS)")};
    if (regionOn_) closeRegion(lastLine_);
    return std::move(out_);
  }

 private:
  double scale() const { return mm_ ? kUnitsPerMm : kUnitsPerInch; }

  // --- parameters ---
  void parameters(const Block& b) {
    const Statement& first = b.statements.front();
    const QByteArray& t = first.text;
    const int line = first.line;
    const QByteArray code = t.left(2);
    if (code == "AM") {
      macro(b);
      return;
    }
    for (const Statement& s : b.statements) parameter(s.text, s.line);
    (void)line;
  }

  void parameter(const QByteArray& t, int line) {
    lastLine_ = line;
    const QByteArray code = t.left(2);
    const QByteArray rest = t.mid(2);
    if (code == "FS") {
      format(rest, line);
    } else if (code == "MO") {
      if (rest == "MM")
        mm_ = true;
      else if (rest == "IN")
        mm_ = false;
      else
        refuse(line, QStringLiteral("unknown unit '%1' (%MO)").arg(QString::fromLatin1(rest.left(20))));
    } else if (code == "AD") {
      aperture(rest, line);
    } else if (code == "LP") {
      if (rest == "D")
        clear_ = false;
      else if (rest == "C")
        clear_ = true;
      else
        refuse(line, QStringLiteral("unknown polarity (%LP)"));
    } else if (code == "SR") {
      // One copy is no repetition.
      if (!(rest.isEmpty() || (valueAfter(rest, 'X', 1) == 1 && valueAfter(rest, 'Y', 1) == 1)))
        refuse(line, QStringLiteral("step and repeat (%SR) is not supported"));
    } else if (code == "IR") {
      if (!rest.isEmpty() && parseDecimal(rest).value_or(1) != 0)
        refuse(line, QStringLiteral("image rotation (%IR) is not supported"));
    } else if (code == "IP") {
      if (rest != "POS") refuse(line, QStringLiteral("negative image polarity (%IP) is not supported"));
    } else if (code == "OF") {
      if (valueAfter(rest, 'A', 0) != 0 || valueAfter(rest, 'B', 0) != 0)
        refuse(line, QStringLiteral("image offset (%OF) is not supported"));
    } else if (code == "SF") {
      if (valueAfter(rest, 'A', 1) != 1 || valueAfter(rest, 'B', 1) != 1)
        refuse(line, QStringLiteral("scale factor (%SF) is not supported"));
    } else if (code == "MI") {
      if (valueAfter(rest, 'A', 0) != 0 || valueAfter(rest, 'B', 0) != 0)
        refuse(line, QStringLiteral("mirror image (%MI) is not supported"));
    } else if (code == "AS") {
      if (rest != "AXBY") refuse(line, QStringLiteral("axis select (%AS) is not supported"));
    } else if (code == "IJ" || code == "IO") {
      refuse(line, QStringLiteral("image justify or offset (%%1) is not supported").arg(QString::fromLatin1(code)));
    } else if (code == "KO") {
      refuse(line, QStringLiteral("knockout (%KO) is not supported"));
    } else if (code == "IF") {
      refuse(line, QStringLiteral("include file (%IF) is not supported"));
    } else if (code == "AB") {
      refuse(line, QStringLiteral("aperture block (%AB) is not supported"));
    } else if (code == "LM") {
      if (rest != "N") refuse(line, QStringLiteral("load mirroring (%LM) is not supported"));
    } else if (code == "LR") {
      if (parseDecimal(rest).value_or(1) != 0) refuse(line, QStringLiteral("load rotation (%LR) is not supported"));
    } else if (code == "LS") {
      if (parseDecimal(rest).value_or(0) != 1) refuse(line, QStringLiteral("load scaling (%LS) is not supported"));
    } else if (code == "IN" || code == "LN" || code == "IC" || code == "TF" || code == "TA" || code == "TO" ||
               code == "TD" || code == "G0" || code.startsWith('G') || code == "MO") {
      // Names and attributes do not change the image.
    } else {
      refuse(line, QStringLiteral("unknown parameter '%%1'").arg(QString::fromLatin1(code)));
    }
  }

  // The decimal after `letter` in a parameter such as "A1.0B2.0"; `absent`
  // when the letter is missing.
  double valueAfter(const QByteArray& t, char letter, double absent) {
    const qsizetype at = t.indexOf(letter);
    if (at < 0) return absent;
    qsizetype e = at + 1;
    while (e < t.size() && (std::isdigit(static_cast<unsigned char>(t[e])) || t[e] == '.' || t[e] == '-' || t[e] == '+'))
      ++e;
    return parseDecimal(t.mid(at + 1, e - at - 1)).value_or(std::nan(""));
  }

  void format(const QByteArray& t, int line) {
    if (t.size() < 2) refuse(line, QStringLiteral("format statement (%FS) cannot be read"));
    qsizetype k = 0;
    if (t[0] == 'L' || t[0] == 'D')  // D: decimal point given in every number
      trailing_ = false, ++k;
    else if (t[0] == 'T')
      trailing_ = true, ++k;
    // Without the letter, leading zeros are omitted.
    if (t[k] == 'I') refuse(line, QStringLiteral("incremental coordinates (%FS...I) are not supported"));
    if (t[k] != 'A') refuse(line, QStringLiteral("format statement (%FS) cannot be read"));
    auto digits = [&](char axis, int& integer, int& decimal) {
      const qsizetype at = t.indexOf(axis);
      if (at < 0 || at + 2 >= t.size() || !std::isdigit(static_cast<unsigned char>(t[at + 1])) ||
          !std::isdigit(static_cast<unsigned char>(t[at + 2])))
        refuse(line, QStringLiteral("format statement (%FS) cannot be read"));
      integer = t[at + 1] - '0';
      decimal = t[at + 2] - '0';
    };
    digits('X', xInt_, xDec_);
    digits('Y', yInt_, yDec_);
    haveFormat_ = true;
  }

  // --- apertures and macros ---
  void aperture(const QByteArray& t, int line) {
    if (!t.startsWith('D')) refuse(line, QStringLiteral("aperture definition (%AD) cannot be read"));
    qsizetype i = 1;
    int number = 0, digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && digits < 5) {
      number = number * 10 + (t[i++] - '0');
      ++digits;
    }
    if (number < 10 || number > 9999)
      refuse(line, QStringLiteral("aperture number D%1 is outside 10 to 9999").arg(number));
    const QByteArray rest = t.mid(i);
    const qsizetype comma = rest.indexOf(',');
    const QByteArray name = comma < 0 ? rest : rest.left(comma);
    const QByteArray params = comma < 0 ? QByteArray() : rest.mid(comma + 1);
    if (name.isEmpty()) refuse(line, QStringLiteral("aperture D%1 has no type").arg(number));
    std::vector<double> p;
    if (!params.isEmpty()) {
      QList<QByteArray> parts = params.split('X');
      // Some writers end the list with a separator.
      if (parts.size() > 1 && parts.back().isEmpty()) parts.removeLast();
      if (parts.size() > kMaxApertureParameters)
        refuse(line, QStringLiteral("aperture D%1 has more than %2 parameters").arg(number).arg(kMaxApertureParameters));
      for (const QByteArray& part : parts) {
        const std::optional<double> v = parseDecimal(part);
        if (!v) refuse(line, QStringLiteral("aperture D%1 has a parameter that is no number").arg(number));
        p.push_back(*v);
      }
    }
    Aperture a;
    if (name == "C" || name == "R" || name == "O" || name == "P") {
      a.type = name[0];
      // A rectangle or oblong given by one size is square.
      if ((a.type == 'R' || a.type == 'O') && p.size() == 1) p.push_back(p[0]);
      const size_t needed = a.type == 'C' ? 1 : 2;
      if (p.size() < needed) refuse(line, QStringLiteral("aperture D%1 lacks its size").arg(number));
      const size_t sizes = a.type == 'C' ? 1 : a.type == 'P' ? 1 : 2;
      for (size_t k = 0; k < p.size(); ++k) {
        const bool isSize = k < sizes || (a.type != 'P' && k == sizes) || (a.type == 'P' && k >= 3);
        if (a.type == 'P' && (k == 1 || k == 2)) continue;  // vertex count and rotation
        if (isSize && (p[k] < 0 || p[k] * scale() > kMaxApertureSize))
          refuse(line, QStringLiteral("aperture D%1 is larger than 500 mm or negative").arg(number));
      }
      if (a.type == 'P' && (p[1] < 3 || p[1] > 199 || p[1] != std::floor(p[1])))
        refuse(line, QStringLiteral("polygon aperture D%1 needs 3 to 199 vertices").arg(number));
      a.p = std::move(p);
    } else {
      const auto m = macros_.constFind(name);
      if (m == macros_.cend())
        refuse(line, QStringLiteral("aperture D%1 uses the undefined macro '%2'").arg(number).arg(QString::fromLatin1(name.left(kMaxMacroNameLength))));
      a.type = 'M';
      a.p = p;
      instantiate(*m, p, a, line);
    }
    apertures_.insert(number, std::move(a));
  }

  void macro(const Block& b) {
    const Statement& head = b.statements.front();
    const QByteArray name = head.text.mid(2);
    if (name.isEmpty() || name.size() > kMaxMacroNameLength)
      refuse(head.line, QStringLiteral("macro name empty or longer than %1 characters").arg(kMaxMacroNameLength));
    if (macros_.size() >= kMaxMacros && !macros_.contains(name))
      refuse(head.line, QStringLiteral("more than %1 macros").arg(kMaxMacros));
    if (b.statements.size() > size_t(kMaxMacroPrimitives) + 1)
      refuse(head.line, QStringLiteral("macro '%1' has more than %2 statements").arg(QString::fromLatin1(name)).arg(kMaxMacroPrimitives));
    std::vector<MacroStatement> list;
    for (size_t k = 1; k < b.statements.size(); ++k) {
      const Statement& s = b.statements[k];
      if (s.text.startsWith('0')) continue;  // comment
      MacroStatement m;
      m.line = s.line;
      if (s.text.startsWith('$')) {
        const qsizetype eq = s.text.indexOf('=');
        bool ok = false;
        const int var = eq > 1 ? s.text.mid(1, eq - 1).toInt(&ok) : 0;
        if (!ok || var < 1 || var >= kMaxMacroVariables)
          refuse(s.line, QStringLiteral("macro variable assignment cannot be read"));
        m.assignment = true;
        m.variable = var;
        m.values = {s.text.mid(eq + 1)};
      } else {
        m.values = s.text.split(',');
        bool ok = false;
        m.code = m.values.front().toInt(&ok);
        if (!ok) refuse(s.line, QStringLiteral("macro primitive code cannot be read"));
        m.values.removeFirst();
        if (m.values.size() > 2 * kMaxOutlineVertices + 6)
          refuse(s.line, QStringLiteral("macro primitive with too many values"));
      }
      list.push_back(std::move(m));
    }
    macros_.insert(name, std::move(list));
  }

  void instantiate(const std::vector<MacroStatement>& macro, const std::vector<double>& params, Aperture& a,
                   int adLine) {
    std::vector<double> vars(size_t(kMaxMacroVariables), 0.0);
    for (size_t k = 0; k < params.size(); ++k) vars[k + 1] = params[k];
    for (const MacroStatement& m : macro) {
      if (m.assignment) {
        vars[size_t(m.variable)] = Expression(m.values.front(), vars, m.line).evaluate();
        continue;
      }
      Primitive p;
      p.code = m.code;
      p.line = m.line;
      for (const QByteArray& v : m.values) p.v.push_back(Expression(v, vars, m.line).evaluate());
      a.primitives.push_back(std::move(p));
    }
    (void)adLine;
  }

  // --- word commands ---
  struct Words {
    std::vector<int> g;
    std::optional<int> d, m;
    std::optional<double> x, y, i, j;
  };

  double coordinate(const QByteArray& digitsText, bool isX, int line) {
    const int integer = isX ? xInt_ : yInt_;
    const int decimal = isX ? xDec_ : yDec_;
    qsizetype k = 0;
    bool negative = false;
    if (k < digitsText.size() && (digitsText[k] == '+' || digitsText[k] == '-')) negative = digitsText[k++] == '-';
    double v = 0;
    if (digitsText.indexOf('.') >= 0) {
      const std::optional<double> d = parseDecimal(digitsText.mid(k));
      if (!d) refuse(line, QStringLiteral("coordinate '%1' cannot be read").arg(QString::fromLatin1(digitsText.left(30))));
      v = *d;
    } else {
      int count = 0;
      for (; k < digitsText.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(digitsText[k])))
          refuse(line, QStringLiteral("coordinate '%1' cannot be read").arg(QString::fromLatin1(digitsText.left(30))));
        v = v * 10 + (digitsText[k] - '0');
        ++count;
        if (v > 1e300) refuse(line, QStringLiteral("coordinate out of range"));
      }
      if (count == 0) refuse(line, QStringLiteral("coordinate without digits"));
      if (trailing_ && count < integer + decimal) v *= std::pow(10.0, integer + decimal - count);
      v /= std::pow(10.0, decimal);
    }
    v *= scale();
    if (negative) v = -v;
    if (!std::isfinite(v) || std::fabs(v) > kMaxImportCoordinate)
      refuse(line, QStringLiteral("coordinate beyond 1 m"));
    return v;
  }

  Words words(const Statement& s) {
    Words w;
    const QByteArray& t = s.text;
    qsizetype i = 0;
    while (i < t.size()) {
      const char letter = t[i++];
      const qsizetype start = i;
      while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '+' || t[i] == '-' || t[i] == '.'))
        ++i;
      const QByteArray value = t.mid(start, i - start);
      auto integer = [&]() {
        bool ok = false;
        const int n = value.size() <= 6 ? value.toInt(&ok) : 0;
        if (!ok || n < 0) refuse(s.line, QStringLiteral("code '%1%2' cannot be read").arg(letter).arg(QString::fromLatin1(value.left(20))));
        return n;
      };
      switch (letter) {
        case 'G': w.g.push_back(integer()); break;
        case 'D': w.d = integer(); break;
        case 'M': w.m = integer(); break;
        case 'N': break;  // sequence number
        case 'X': w.x = coordinate(value, true, s.line); break;
        case 'Y': w.y = coordinate(value, false, s.line); break;
        case 'I': w.i = coordinate(value, true, s.line); break;
        case 'J': w.j = coordinate(value, false, s.line); break;
        default:
          refuse(s.line, QStringLiteral("unknown command '%1'").arg(QString::fromLatin1(t.left(30))));
      }
    }
    return w;
  }

  void command(const Statement& s) {
    lastLine_ = s.line;
    Words w = words(s);
    bool lineModeHere = false;
    for (int g : w.g) {
      switch (g) {
        case 1: lineModeHere = true; break;
        case 2: interpolation_ = 2; break;
        case 3: interpolation_ = 3; break;
        case 36:
          if (!regionOn_) {
            regionOn_ = true;
            region_.clear();
            regionStarted_ = false;
          }
          break;
        case 37: closeRegion(s.line); regionOn_ = false; break;
        case 54: case 55: case 90: break;
        case 70: if (!hasMO_) mm_ = false; break;
        case 71: if (!hasMO_) mm_ = true; break;
        case 74: multiQuadrant_ = false; break;
        case 75: multiQuadrant_ = true; break;
        case 91: refuse(s.line, QStringLiteral("incremental coordinates (G91) are not supported"));
        default: refuse(s.line, QStringLiteral("unsupported code G%1").arg(g));
      }
    }
    if (w.m) {
      if (*w.m == 2 || *w.m == 0 || *w.m == 30) ended_ = true;
      else if (*w.m != 1) refuse(s.line, QStringLiteral("unsupported code M%1").arg(*w.m));
    }
    bool flash = false;
    if (w.d) {
      const int d = *w.d;
      if (d == 1) draw_ = true;
      else if (d == 2) {
        draw_ = false;
        if (regionOn_) closeRegion(s.line);
      } else if (d == 3) flash = true;
      else if (d >= 10 && d <= 9999) current_ = d;
      else refuse(s.line, QStringLiteral("unsupported code D%1").arg(d));
    }
    const bool moves = w.x || w.y;
    const bool arcOffsets = w.i || w.j;
    const double nx = w.x.value_or(cx_), ny = w.y.value_or(cy_);
    // A line is an arc when it says so or gives a centre offset; the arc
    // direction stays from the last G02 or G03.
    bool arcCodeHere = false;
    for (int g : w.g) arcCodeHere |= g == 2 || g == 3;
    const bool isArc = (arcCodeHere || arcOffsets) && !lineModeHere && !flash;
    if (moves || (arcOffsets && !flash)) {
      const bool drawing = w.d ? *w.d == 1 : draw_;
      if (regionOn_) {
        if (drawing && !flash) {
          if (region_.empty()) region_.push_back({cx_, cy_});
          if (isArc)
            arcPoints(nx, ny, w.i.value_or(0), w.j.value_or(0), s.line);
          else
            region_.push_back({nx, ny});
          if (region_.size() > size_t(kMaxRegionVertices))
            refuse(s.line, QStringLiteral("region with more than 99 999 vertices"));
        } else if (!flash) {
          closeRegion(s.line);
          region_.clear();
          region_.push_back({nx, ny});
        }
      } else if (drawing && !flash) {
        checkDark(s.line);
        if (isArc)
          arcObject(nx, ny, w.i.value_or(0), w.j.value_or(0), s.line);
        else
          drawObject(nx, ny, s.line);
      }
    }
    if (flash) {
      checkDark(s.line);
      flashAt(nx, ny, s.line);
    }
    cx_ = nx;
    cy_ = ny;
  }

  void checkDark(int line) {
    if (clear_) refuse(line, QStringLiteral("clear polarity (%LPC) is not supported"));
  }

  const Aperture& currentAperture(int line) {
    if (current_ == 0) refuse(line, QStringLiteral("drawing without a selected aperture"));
    const auto a = apertures_.constFind(current_);
    if (a == apertures_.cend()) refuse(line, QStringLiteral("aperture D%1 is not defined").arg(current_));
    return *a;
  }

  LayoutObject& add(LayoutObject o) {
    o.clearance = kDefaultClearance;
    out_.push_back(std::move(o));
    return out_.back();
  }

  void zone(std::vector<PointF> points) {
    LayoutObject z = LayoutObject::makeZone(0, layer_);
    z.points = std::move(points);
    add(std::move(z));
  }

  // Rectangle from a to b of the given width, butt ends.
  std::vector<PointF> sweptRect(double ax, double ay, double bx, double by, double width) {
    const double len = std::hypot(bx - ax, by - ay);
    double nx = 0, ny = width / 2;
    if (len > 0) {
      nx = -(by - ay) / len * width / 2;
      ny = (bx - ax) / len * width / 2;
    }
    return {pt(ax + nx, ay + ny), pt(bx + nx, by + ny), pt(bx - nx, by - ny), pt(ax - nx, ay - ny)};
  }

  void drawObject(double bx, double by, int line) {
    const Aperture& a = currentAperture(line);
    if ((a.type == 'C' && a.p.size() > 1 && a.p[1] > 0) || (a.type == 'R' && a.p.size() > 2 && a.p[2] > 0))
      refuse(line, QStringLiteral("drawing with an aperture that has a hole is not supported"));
    const double s = scale();
    const double ax = cx_, ay = cy_;
    if (a.type == 'R') {
      const double w = a.p[0] * s, h = a.p[1] * s;
      if (roundHalfEven(ax) == roundHalfEven(bx) || roundHalfEven(ay) == roundHalfEven(by)) {
        add(LayoutObject::makeSmd(pt((ax + bx) / 2, (ay + by) / 2), float(std::fabs(bx - ax) + w), layer_,
                                  float(std::fabs(by - ay) + h)));
        return;
      }
      // The rectangle swept along the segment: its outer corners.
      const double sx = bx > ax ? 1 : -1, sy = by > ay ? 1 : -1;
      const double hw = w / 2 * sx, hh = h / 2 * sy;
      zone({pt(ax - hw, ay - hh), pt(ax + hw, ay - hh), pt(bx + hw, by - hh), pt(bx + hw, by + hh),
            pt(bx - hw, by + hh), pt(ax - hw, ay + hh)});
      return;
    }
    if (a.type == 'M') refuse(line, QStringLiteral("drawing with a macro aperture is not supported"));
    LayoutObject t = LayoutObject::makeTrack(roundToInt32(a.p[0] * s), layer_);
    t.points = {pt(ax, ay), pt(bx, by)};
    add(std::move(t));
  }

  // The centre of an arc from the current point to (bx, by).
  PointD arcCentre(double bx, double by, double i, double j) const {
    const double ax = cx_, ay = cy_;
    if (multiQuadrant_) return {ax + i, ay + j};
    i = std::fabs(i);
    j = std::fabs(j);
    // Of the four centres the signs allow, the one that gives an arc of at
    // most a quarter turn in the given direction with both ends nearest to
    // one circle; the table below decides between equally good ones.
    std::optional<PointD> best;
    double bestMismatch = 0;
    for (const double si : {-1.0, 1.0})
      for (const double sj : {-1.0, 1.0}) {
        const PointD c{ax + si * i, ay + sj * j};
        const double a0 = std::atan2(ay - c.y, ax - c.x), a1 = std::atan2(by - c.y, bx - c.x);
        double sweep = interpolation_ == 2 ? a0 - a1 : a1 - a0;
        while (sweep < 0) sweep += 2 * std::numbers::pi;
        while (sweep >= 2 * std::numbers::pi) sweep -= 2 * std::numbers::pi;
        if (sweep > std::numbers::pi / 2 + 1e-6) continue;
        const double mismatch = std::fabs(std::hypot(ax - c.x, ay - c.y) - std::hypot(bx - c.x, by - c.y));
        if (!best || mismatch < bestMismatch - 1e-6) {
          best = c;
          bestMismatch = mismatch;
        }
      }
    if (best) return *best;
    if (interpolation_ == 2) {  // clockwise
      if (bx >= ax && by < ay) return {ax - i, ay - j};
      if (bx > ax && by >= ay) return {ax + i, ay - j};
      if (bx <= ax && by >= ay) return {ax + i, ay + j};
      return {ax - i, ay + j};
    }
    if (bx <= ax && by > ay) return {ax - i, ay - j};
    if (bx < ax && by <= ay) return {ax + i, ay - j};
    if (bx >= ax && by <= ay) return {ax + i, ay + j};
    return {ax - i, ay + j};
  }

  // Start and sweep (radians, counterclockwise positive) of the arc.
  void arcAngles(PointD c, double bx, double by, double& a0, double& sweep) const {
    a0 = std::atan2(cy_ - c.y, cx_ - c.x);
    const double a1 = std::atan2(by - c.y, bx - c.x);
    const bool ccw = interpolation_ != 2;
    sweep = ccw ? a1 - a0 : a0 - a1;
    while (sweep < 0) sweep += 2 * std::numbers::pi;
    const bool samePoint = std::fabs(bx - cx_) < 0.5 && std::fabs(by - cy_) < 0.5;
    if (sweep < 1e-9 && samePoint && multiQuadrant_) sweep = 2 * std::numbers::pi;
    if (!ccw) sweep = -sweep;
  }

  // In single-quadrant mode the centre is one of four; when none of them
  // puts both ends on one circle the arc has no one reading, and readers
  // draw different shapes for it. (A multi-quadrant arc has its centre.)
  void checkArcEnds(PointD c, double bx, double by, int line) const {
    if (multiQuadrant_) return;
    const double r0 = std::hypot(cx_ - c.x, cy_ - c.y), r1 = std::hypot(bx - c.x, by - c.y);
    if (std::fabs(r0 - r1) > std::max(2500.0, 0.1 * std::max(r0, r1)))
      refuse(line, QStringLiteral("arc whose end point is not on its circle (%1 mm off)").arg(std::fabs(r0 - r1) / 10000, 0, 'f', 3));
  }

  void arcPoints(double bx, double by, double i, double j, int line) {
    const PointD c = arcCentre(bx, by, i, j);
    checkArcEnds(c, bx, by, line);
    double a0 = 0, sweep = 0;
    arcAngles(c, bx, by, a0, sweep);
    const double r = std::hypot(cx_ - c.x, cy_ - c.y);
    // Chord error at most 1 µm, at most 720 segments per turn.
    const double step = r > 10 ? std::max(2 * std::acos(std::max(-1.0, 1 - 10.0 / r)), std::numbers::pi / 360) : std::numbers::pi / 4;
    const int n = std::clamp(int(std::ceil(std::fabs(sweep) / step)), 1, 720);
    for (int k = 1; k < n; ++k) {
      const double a = a0 + sweep * k / n;
      region_.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    region_.push_back({bx, by});
    (void)line;
  }

  void arcObject(double bx, double by, double i, double j, int line) {
    const Aperture& a = currentAperture(line);
    if (a.type != 'C') refuse(line, QStringLiteral("an arc drawn with a non-circular aperture is not supported"));
    const double w = a.p[0] * scale();
    const PointD c = arcCentre(bx, by, i, j);
    checkArcEnds(c, bx, by, line);
    double a0 = 0, sweep = 0;
    arcAngles(c, bx, by, a0, sweep);
    if (sweep == 0) return;  // nothing to draw
    const double r = std::hypot(cx_ - c.x, cy_ - c.y);
    LayoutObject o = LayoutObject::makeCircle(pt(c.x, c.y), float(r + w / 2), layer_, float(std::max(0.0, r - w / 2)));
    const double start = sweep > 0 ? a0 : a0 + sweep;
    const double full = std::fabs(sweep) >= 2 * std::numbers::pi - 1e-9;
    auto thousandths = [](double rad) {
      double deg = rad * 180 / std::numbers::pi;
      deg = std::fmod(deg, 360.0);
      if (deg < 0) deg += 360;
      return std::int32_t(roundToInt64(deg * 1000)) % 360000;
    };
    o.spokes = full ? 0 : thousandths(start);
    o.width = full ? 0 : thousandths(start + std::fabs(sweep));
    if (!full && o.spokes == o.width) return;  // too short to show
    add(std::move(o));
  }

  void closeRegion(int line) {
    if (region_.size() >= 3) {
      checkDark(line);
      std::vector<PointF> points;
      points.reserve(region_.size());
      for (const PointD& p : region_) points.push_back(pt(p.x, p.y));
      // The closing vertex repeats the first one.
      if (points.size() > 3 && std::fabs(points.back().x - points.front().x) < 0.5 &&
          std::fabs(points.back().y - points.front().y) < 0.5)
        points.pop_back();
      zone(std::move(points));
    }
    region_.clear();
  }

  // Points on a circle, the first at `rotation` degrees.
  static std::vector<PointF> polygon(double x, double y, double radius, int vertices, double rotationDeg) {
    std::vector<PointF> pts;
    for (int k = 0; k < vertices; ++k) {
      const double a = (rotationDeg + 360.0 * k / vertices) * std::numbers::pi / 180;
      pts.push_back(pt(x + radius * std::cos(a), y + radius * std::sin(a)));
    }
    return pts;
  }

  void flashAt(double x, double y, int line) {
    const Aperture& a = currentAperture(line);
    const double s = scale();
    auto p = [&](size_t k) { return k < a.p.size() ? a.p[k] * s : 0.0; };
    if (a.type == 'C' || a.type == 'R' || a.type == 'O') {
      const size_t sizes = a.type == 'C' ? 1 : 2;
      const bool hole = a.p.size() > sizes && a.p[sizes] > 0;
      const bool roundHole = hole && a.p.size() == sizes + 1;
      const bool padShape = a.type == 'C' || (a.type == 'R' && roundHalfEven(p(0)) == roundHalfEven(p(1))) ||
                            (a.type == 'O' && roundHalfEven(std::max(p(0), p(1))) == roundHalfEven(2 * std::min(p(0), p(1))));
      if (hole && !(roundHole && padShape)) {
        holedFlash(a, x, y);
        return;
      }
    }
    switch (a.type) {
      case 'C':
        add(LayoutObject::makePad(pt(x, y), layer_, 1, float(p(1) / 2), float(p(0) / 2)));
        return;
      case 'R':
        if (roundHalfEven(p(0)) == roundHalfEven(p(1)))
          add(LayoutObject::makePad(pt(x, y), layer_, 3, float(p(2) / 2), float(p(0) / 2)));
        else
          add(LayoutObject::makeSmd(pt(x, y), float(p(0)), layer_, float(p(1))));
        return;
      case 'O': {
        const double w = p(0), h = p(1);
        const double shorter = std::min(w, h), longer = std::max(w, h);
        if (roundHalfEven(longer) == roundHalfEven(2 * shorter) && shorter > 0) {
          add(LayoutObject::makePad(pt(x, y), layer_, w > h ? 4 : 7, float(p(2) / 2), float(shorter / 2)));
          return;
        }
        const double half = (longer - shorter) / 2;
        LayoutObject t = LayoutObject::makeTrack(roundToInt32(shorter), layer_);
        if (w >= h)
          t.points = {pt(x - half, y), pt(x + half, y)};
        else
          t.points = {pt(x, y - half), pt(x, y + half)};
        add(std::move(t));
        return;
      }
      case 'P': {
        const int n = int(a.p[1]);
        std::vector<PointF> outline = polygon(x, y, p(0) / 2, n, a.p.size() > 2 ? a.p[2] : 0);
        if (a.p.size() > 3) {
          // The hole joined to the outline by a cut of no width: the zone is
          // filled by the even-odd rule, so the hole stays open.
          std::vector<PointF> hole = a.p.size() > 4
                                         ? std::vector<PointF>{pt(x - p(3) / 2, y - p(4) / 2), pt(x - p(3) / 2, y + p(4) / 2),
                                                               pt(x + p(3) / 2, y + p(4) / 2), pt(x + p(3) / 2, y - p(4) / 2)}
                                         : polygon(x, y, p(3) / 2, 64, 0);
          const PointF start = outline.front();
          outline.push_back(start);
          outline.insert(outline.end(), hole.begin(), hole.end());
          outline.push_back(hole.front());
        }
        zone(std::move(outline));
        return;
      }
      case 'M':
        for (const Primitive& prim : a.primitives) primitive(prim, x, y);
        return;
      default: return;
    }
  }

  // The outline of a standard aperture with its hole, as one zone joined by
  // a cut of no width; the even-odd fill leaves the hole open.
  void holedFlash(const Aperture& a, double x, double y) {
    const double s = scale();
    auto p = [&](size_t k) { return k < a.p.size() ? a.p[k] * s : 0.0; };
    std::vector<PointF> outline;
    if (a.type == 'C') {
      outline = polygon(x, y, p(0) / 2, 64, 0);
    } else if (a.type == 'R') {
      outline = {pt(x - p(0) / 2, y - p(1) / 2), pt(x + p(0) / 2, y - p(1) / 2), pt(x + p(0) / 2, y + p(1) / 2),
                 pt(x - p(0) / 2, y + p(1) / 2)};
    } else {
      const double r = std::min(p(0), p(1)) / 2, half = std::max(p(0), p(1)) / 2 - r;
      const bool wide = p(0) >= p(1);
      for (int k = 0; k <= 32; ++k) {  // the end caps, each half a circle
        const double a0 = (wide ? -90.0 : 0.0) + 180.0 * k / 32;
        const double c = std::cos(a0 * std::numbers::pi / 180), sn = std::sin(a0 * std::numbers::pi / 180);
        outline.push_back(wide ? pt(x + half + r * c, y + r * sn) : pt(x + r * c, y + half + r * sn));
      }
      for (int k = 0; k <= 32; ++k) {
        const double a0 = (wide ? 90.0 : 180.0) + 180.0 * k / 32;
        const double c = std::cos(a0 * std::numbers::pi / 180), sn = std::sin(a0 * std::numbers::pi / 180);
        outline.push_back(wide ? pt(x - half + r * c, y + r * sn) : pt(x + r * c, y - half + r * sn));
      }
    }
    const size_t sizes = a.type == 'C' ? 1 : 2;
    const double hx = p(sizes), hy = a.p.size() > sizes + 1 ? p(sizes + 1) : -1;
    std::vector<PointF> hole = hy >= 0 ? std::vector<PointF>{pt(x - hx / 2, y - hy / 2), pt(x - hx / 2, y + hy / 2),
                                                             pt(x + hx / 2, y + hy / 2), pt(x + hx / 2, y - hy / 2)}
                                       : polygon(x, y, hx / 2, 64, 0);
    const PointF start = outline.front();
    outline.push_back(start);
    outline.insert(outline.end(), hole.begin(), hole.end());
    outline.push_back(hole.front());
    zone(std::move(outline));
  }

  // Rotated about the macro origin, then moved to the flash point.
  static PointF placed(double px, double py, double rotationDeg, double fx, double fy) {
    const double a = rotationDeg * std::numbers::pi / 180;
    const double c = std::cos(a), sn = std::sin(a);
    return pt(fx + px * c - py * sn, fy + px * sn + py * c);
  }

  void primitive(const Primitive& prim, double fx, double fy) {
    const double s = scale();
    const std::vector<double>& v = prim.v;
    auto need = [&](size_t n) {
      if (v.size() < n) refuse(prim.line, QStringLiteral("macro primitive %1 lacks values").arg(prim.code));
    };
    auto exposure = [&]() {
      need(1);
      if (v[0] == 0) refuse(prim.line, QStringLiteral("macro primitive with exposure off is not supported"));
    };
    auto size = [&](double value) {
      const double u = value * s;
      if (!std::isfinite(u) || std::fabs(u) > kMaxApertureSize)
        refuse(prim.line, QStringLiteral("macro primitive larger than 500 mm"));
      return u;
    };
    auto rotated = [&](const std::vector<PointF>& local, double rot) {
      std::vector<PointF> out;
      out.reserve(local.size());
      for (PointF q : local) out.push_back(placed(q.x, q.y, rot, fx, fy));
      return out;
    };
    switch (prim.code) {
      case 1: {
        exposure();
        need(4);
        const double d = size(v[1]);
        const PointF c = placed(size(v[2]), size(v[3]), v.size() > 4 ? v[4] : 0, fx, fy);
        if (d / 2 < 101) return;  // below what a circle object shows
        LayoutObject o = LayoutObject::makeCircle(c, float(d / 2), layer_, float(d / 2));
        o.option = 1;  // filled
        add(std::move(o));
        return;
      }
      case 2:
      case 20: {
        exposure();
        need(6);
        const double w = size(v[1]);
        zone(rotated(sweptRect(size(v[2]), size(v[3]), size(v[4]), size(v[5]), w), v.size() > 6 ? v[6] : 0));
        return;
      }
      case 4: {
        exposure();
        need(2);
        const double n = v[1];
        if (n < 1 || n > kMaxOutlineVertices || n != std::floor(n))
          refuse(prim.line, QStringLiteral("macro outline with %1 vertices").arg(n));
        const size_t count = size_t(n);
        need(2 + 2 * (count + 1));
        std::vector<PointF> local;
        for (size_t k = 0; k < count; ++k) local.push_back(pt(size(v[2 + 2 * k]), size(v[3 + 2 * k])));
        const double rot = v.size() > 2 + 2 * (count + 1) ? v[2 + 2 * (count + 1)] : 0;
        if (local.size() >= 3) zone(rotated(local, rot));
        return;
      }
      case 5: {
        exposure();
        need(5);
        const double n = v[1];
        if (n < 3 || n > 199 || n != std::floor(n))
          refuse(prim.line, QStringLiteral("macro polygon with %1 vertices").arg(n));
        const double rot = v.size() > 5 ? v[5] : 0;
        const PointF c = placed(size(v[2]), size(v[3]), rot, fx, fy);
        zone(polygon(c.x, c.y, size(v[4]) / 2, int(n), rot));
        return;
      }
      case 6: {
        need(8);
        const double rot = v.size() > 8 ? v[8] : 0;
        const PointF c = placed(size(v[0]), size(v[1]), rot, fx, fy);
        const double outer = size(v[2]), thick = size(v[3]), gap = size(v[4]);
        const int rings = int(std::clamp(v[5], 0.0, double(kMaxMoireRings)));
        for (int k = 0; k < rings; ++k) {
          const double ro = roundHalfEven(outer / 2 - k * (thick + gap));
          const double ri = ro - thick;
          if (ro <= 0) break;
          add(LayoutObject::makeCircle(c, float(ro), layer_, float(std::max(0.0, ri))));
        }
        const double cw = size(v[6]), cl = size(v[7]);
        if (cw > 0 && cl > 0) {
          zone(rotated(sweptRect(-cl / 2 + size(v[0]), size(v[1]), cl / 2 + size(v[0]), size(v[1]), cw), rot));
          zone(rotated(sweptRect(size(v[0]), -cl / 2 + size(v[1]), size(v[0]), cl / 2 + size(v[1]), cw), rot));
        }
        return;
      }
      case 21: {
        exposure();
        need(5);
        const double w = size(v[1]), h = size(v[2]), x = size(v[3]), y = size(v[4]);
        zone(rotated({pt(x - w / 2, y - h / 2), pt(x + w / 2, y - h / 2), pt(x + w / 2, y + h / 2), pt(x - w / 2, y + h / 2)},
                     v.size() > 5 ? v[5] : 0));
        return;
      }
      case 22: {
        exposure();
        need(5);
        const double w = size(v[1]), h = size(v[2]), x = size(v[3]), y = size(v[4]);
        zone(rotated({pt(x, y), pt(x + w, y), pt(x + w, y + h), pt(x, y + h)}, v.size() > 5 ? v[5] : 0));
        return;
      }
      case 7:
        refuse(prim.line, QStringLiteral("macro primitive 7 (thermal) is not supported"));
      default:
        refuse(prim.line, QStringLiteral("macro primitive %1 is not supported").arg(prim.code));
    }
  }

  std::uint8_t layer_;
  bool haveFormat_ = false;
  bool trailing_ = false;
  int xInt_ = 3, xDec_ = 4, yInt_ = 3, yDec_ = 4;
  bool mm_ = false;
  bool hasMO_ = false;
  bool clear_ = false;
  bool draw_ = false;
  int interpolation_ = 3;  // arc direction: 2 clockwise, 3 counterclockwise
  bool multiQuadrant_ = false;
  bool regionOn_ = false;
  bool regionStarted_ = false;
  bool ended_ = false;
  int current_ = 0;
  int lastLine_ = 0;
  double cx_ = 0, cy_ = 0;
  std::vector<PointD> region_;
  QHash<int, Aperture> apertures_;
  QHash<QByteArray, std::vector<MacroStatement>> macros_;
  std::vector<LayoutObject> out_;
};

}  // namespace

bool looksLikeGerber(const QByteArray& bytes) {
  if (bytes.size() >= kMaxGerberBytes) return false;
  try {
    for (const Block& b : splitStatements(bytes))
      if (b.extended)
        for (const Statement& s : b.statements)
          if (s.text.startsWith("FS")) return true;
  } catch (const Refusal&) {
  }
  return false;
}

GerberReadResult readGerber(const QByteArray& bytes, std::uint8_t layer) {
  GerberReadResult result;
  try {
    GerberParser parser(layer);
    result.objects = parser.run(bytes);
    tidyImportedZones(result.objects);
  } catch (const Refusal& r) {
    result.objects.clear();
    result.error = r.message;
  } catch (const std::bad_alloc&) {
    result.objects.clear();
    result.error = QStringLiteral("the file needs more memory than is available");
  }
  return result;
}

void tidyImportedZones(std::vector<LayoutObject>& objects) {
  for (LayoutObject& o : objects) {
    if (o.type != Kind::Zone || o.points.empty()) continue;
    std::vector<PointF> kept;
    kept.reserve(o.points.size());
    for (PointF p : o.points) {
      if (!kept.empty() && std::fabs(p.x - kept.back().x) < 50 && std::fabs(p.y - kept.back().y) < 50) continue;
      kept.push_back(p);
    }
    if (kept.size() > 1 && std::fabs(kept.back().x - kept.front().x) < 50 &&
        std::fabs(kept.back().y - kept.front().y) < 50)
      kept.pop_back();
    o.points = std::move(kept);
    if (o.points.size() != 8) continue;
    // A regular octagon is how octagonal pads are written.
    auto edge = [&](size_t k) {
      const PointF a = o.points[k], b = o.points[(k + 1) % 8];
      return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    };
    const double first = edge(0);
    if (first <= 0 || first > 900000) continue;
    bool regular = true;
    for (size_t k = 1; k < 8 && regular; ++k) regular = std::fabs(edge(k) - first) <= first * 0.01;
    if (!regular) continue;
    double minX = o.points[0].x, maxX = minX, minY = o.points[0].y, maxY = minY;
    for (PointF p : o.points) {
      minX = std::min(minX, double(p.x));
      maxX = std::max(maxX, double(p.x));
      minY = std::min(minY, double(p.y));
      maxY = std::max(maxY, double(p.y));
    }
    const double apothem =
        std::hypot(double(o.points[5].x) - o.points[0].x, double(o.points[5].y) - o.points[0].y) / 2;
    const PointF centre = pt((minX + maxX) / 2, (minY + maxY) / 2);
    // The unrotated octagon has edges along the axes and diagonals.
    const double dir = std::atan2(double(o.points[1].y) - o.points[0].y, double(o.points[1].x) - o.points[0].x) *
                       180 / std::numbers::pi;
    double turn = std::fmod(dir, 45.0);
    if (turn < 0) turn += 45;
    LayoutObject pad = LayoutObject::makePad(centre, o.layer, 2, 0, float(apothem));
    pad.clearance = o.clearance;
    if (std::fabs(turn) > 0.01 && std::fabs(turn - 45) > 0.01) rotate(pad, centre, -turn);
    o = std::move(pad);
  }
}

}  // namespace tracora
