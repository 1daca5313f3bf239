// SPDX-License-Identifier: GPL-3.0-or-later
#include "GerberReader.h"

#include <QHash>
#include <cmath>
#include <numbers>
#include <optional>

#include <algorithm>

#include "import/FlashShapes.h"
#include "import/GerberImage.h"
#include "model/GeometryPoints.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"
#include "model/Rounding.h"
#include "model/Units.h"

namespace tracora {
namespace {

// Internal units: 254000 per inch, hence 10000 per millimetre; every coordinate and size is in
// these units once read.
constexpr double kUnitsPerInch = 254000.0;
constexpr double kMaxApertureSize = 5000000.0;  // 500 mm
// Limits on one file: outline vertices per macro primitive, moiré rings, expression nesting,
// copies of one step and repeat (nx × ny), and objects made by repeats and block flashes.
constexpr int kMaxOutlineVertices = 10000;
constexpr int kMaxMoireRings = 100;
constexpr int kMaxExpressionDepth = 50;
constexpr int kMaxRepeats = 10000;
constexpr size_t kMaxRepeatedObjects = 2000000;

// Thrown inside the reader only. A statement that cannot be read is left
// out and named; a fatal refusal (the numbers or the unit cannot be known)
// refuses the whole file.
struct Refusal {
  QString message;
  // A fatal refusal passes through run()'s per-statement handling and makes readGerber return no
  // objects.
  bool fatal = false;
};

// Non-fatal: raised inside a statement, run() drops what the statement drew and lists the message
// among the skipped ones.
[[noreturn]] void refuse(int line, const QString& what) {
  throw Refusal{QStringLiteral("line %1: %2").arg(line).arg(what)};
}

[[noreturn]] void refuseFile(int line, const QString& what) {
  throw Refusal{QStringLiteral("line %1: %2").arg(line).arg(what), true};
}

// Beyond this many statements left out the file is taken for no Gerber file.
constexpr int kMaxSkippedStatements = 1000;

// One statement of the file: a word command ending in '*', or one
// statement of a parameter block.
struct Statement {
  QByteArray text;  // upper case, without blanks and line breaks
  // The line where the statement starts, for messages.
  int line = 0;
};
// extended is true for a %...% parameter block, which may hold several statements; a word command
// forms a block of one statement.
struct Block {
  bool extended = false;
  std::vector<Statement> statements;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Splits the file in one pass, counting lines at every line break, also inside statements. An
// unclosed parameter block throws before run()'s per-statement handling, so it refuses the whole
// file and makes looksLikeGerber false.
std::vector<Block> splitStatements(const QByteArray& bytes) {
  std::vector<Block> blocks;
  const qsizetype n = bytes.size();
  const char* s = bytes.constData();
  int line = 1;
  qsizetype i = 0;
  // Stops before the stop character without consuming it; the caller decides what that character
  // means.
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
        // A statement ended by '%' without '*' leaves the '%' for the next turn, which closes the
        // block; empty statements such as those in "**" are dropped.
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
    // A word command stops at '*' or at '%'; a '%' with no '*' before it thus opens a parameter
    // block on the next turn.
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
  // Text and variables are held by reference, so an Expression must not outlive them; callers
  // evaluate it at once.
  Expression(const QByteArray& text, const std::vector<double>& vars, int line)
      : t_(text), vars_(vars), line_(line) {}
  double evaluate() {
    const double v = sum(0);
    // Characters left over, as in "1)", make the expression unreadable.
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
    // Depth grows only through signs and parentheses; beyond 50 levels the expression is refused,
    // which keeps the recursion bounded.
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
      // At most six digits are read; $0 and numbers from kMaxMacroVariables up are refused.
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9' && digits < 6) {
        n = n * 10 + (t_[i_++] - '0');
        ++digits;
      }
      if (digits == 0 || n < 1 || n >= kMaxMacroVariables) fail();
      // A variable never given is 0.
      return size_t(n) < vars_.size() ? vars_[size_t(n)] : 0.0;
    }
    // Numbers are digits and dots only, signs having been taken above; "1.2.3" is refused by
    // parseDecimal.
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
  // For an assignment the single expression after '=', for a primitive the expressions after its
  // code.
  QList<QByteArray> values;     // expressions
  int line = 0;
};

struct Primitive {
  int code = 0;
  // v[0] is the exposure for primitives that have one; values are multiplied by sizeScale() only
  // when flashed.
  std::vector<double> v;  // evaluated values, file units
  int line = 0;
};

// A failed definition is still stored, carrying its error, so only its uses are refused and a
// later definition of the same number replaces it.
struct Aperture {
  char type = 0;  // 'C', 'R', 'O', 'P' or 'M' (macro)
  std::vector<double> p;  // file units
  std::vector<Primitive> primitives;
  double unit = 0;  // units per inch or mm, as %MO said where it was defined
  QString error;  // why the definition cannot be used
  std::vector<LayoutObject> block;  // 'B': the image of an aperture block
  FlashRole role = FlashRole::Guess;  // from its .AperFunction
};

PointF pt(double x, double y) { return {float(x), float(y)}; }

class GerberParser {
 public:
  GerberParser(std::uint8_t layer) : layer_(layer) {}

  // The size check and the split run before any per-statement handling, so a failure of either
  // refuses the whole file.
  std::vector<LayoutObject> run(const QByteArray& bytes) {
    if (bytes.size() >= kMaxGerberBytes) throw Refusal{QStringLiteral("the file is larger than 9 000 000 bytes")};
    const std::vector<Block> blocks = splitStatements(bytes);
    // Without a format statement the file is not read at all.
    haveFormat_ = false;
    for (const Block& b : blocks)
      for (const Statement& s : b.statements)
        if (b.extended && s.text.startsWith("FS")) haveFormat_ = true;
    if (!haveFormat_) throw Refusal{QStringLiteral("the file has no format statement (%FS)")};
    // Without %MO a G71 anywhere makes the whole file millimetres.
    bool hasMO = false, hasG71 = false;
    for (const Block& b : blocks)
      for (const Statement& s : b.statements) {
        hasMO |= b.extended && s.text.startsWith("MO");
        hasG71 |= !b.extended && s.text.startsWith("G71");
      }
    // A G71 anywhere sets millimetres from the start, so coordinates before it are millimetres
    // too; any %MO, G70 or G71 still changes the unit when it is read.
    mm_ = !hasMO && hasG71;
    for (const Block& b : blocks) {
      // After M00, M02 or M30 the remaining blocks are not read.
      if (ended_) break;
      if (b.statements.empty()) continue;  // "%%" holds nothing
      // A macro block is read as a whole; its statements are not parameters.
      if (b.extended && b.statements.front().text.startsWith("AM")) {
        macro(b);
        continue;
      }
      for (const Statement& st : b.statements) {
        // mark and depth let a refused statement be undone; when the statement opened or closed an
        // aperture block, out_ was swapped for another list and must not be truncated.
        const size_t mark = out_.size(), depth = blocks_.size();
        try {
          if (b.extended)
            parameter(st.text, st.line);
          else
            command(st);
        } catch (const Refusal& r) {
          if (r.fatal) throw;
          // A statement left out leaves nothing behind.
          if (blocks_.size() == depth && out_.size() > mark) out_.resize(mark);
          skip(r.message);
        }
      }
    }
    if (!haveFormat_) throw Refusal{QStringLiteral("the file has no format statement (%FS)")};
    // An unended aperture block drops everything drawn since the outermost open block began, and
    // the output and repeat from before it come back.
    if (!blocks_.empty()) {
      skip(QStringLiteral("line %1: aperture block D%2 (%AB) without its end").arg(lastLine_).arg(blocks_.front().number));
      out_ = std::move(blocks_.front().outside);
      repeat_ = blocks_.front().repeat;
      blocks_.clear();
    }
    // A region or step and repeat still open at the end is finished as if closed.
    if (regionOn_) closeRegion(lastLine_);
    closeRepeat(lastLine_);
    return negative_ ? negativeLayerImage(std::move(out_), layer_) : layerImage(std::move(out_), layer_);
  }

 private:
  // File values times this give units, following the unit in force now.
  double scale() const { return mm_ ? kUnitsPerMm : kUnitsPerInch; }
  // Aperture sizes in units, scaled by %LS and by an even %SF.
  double sizeScale() const { return apertureUnit_ * loadScale_ * (scaleA_ == scaleB_ ? scaleA_ : 1.0); }
  // An uneven %SF stretches a round aperture to an ellipse: a line drawn with
  // it is as wide as the ellipse across the line.
  double strokeScale(double dx, double dy) const {
    // Example: %SF A2 B1 and a horizontal line give hypot(0, 1) = 1, the ellipse's height; a
    // vertical line gets 2. A line of no length takes the geometric mean.
    if (scaleA_ == scaleB_) return 1;
    const double len = std::hypot(dx, dy);
    if (len == 0) return std::sqrt(scaleA_ * scaleB_);
    return std::hypot(scaleA_ * dy / len, scaleB_ * dx / len);
  }

  // The 1001st skipped statement refuses the whole file.
  void skip(const QString& message) {
    if (skipped_.size() >= kMaxSkippedStatements)
      throw Refusal{QStringLiteral("more than %1 statements cannot be read").arg(kMaxSkippedStatements), true};
    skipped_ << message;
  }

 public:
  // Read by readGerber after run() to report what was left out.
  QStringList skipped_;

 private:
  // --- parameters ---
  void parameter(const QByteArray& t, int line) {
    // Kept for messages about what run() finishes after the last statement.
    lastLine_ = line;
    const QByteArray code = t.left(2);
    const QByteArray rest = t.mid(2);
    // Apertures and transforms may change: the pads found for apertures
    // are found again.
    if (code != "TA" && code != "TO" && code != "TD" && code != "TF") padOfAperture_.clear();
    if (code == "FS") {
      format(rest, line);
    } else if (code == "MO") {
      if (rest == "MM")
        mm_ = true;
      else if (rest == "IN")
        mm_ = false;
      else
        refuseFile(line, QStringLiteral("unknown unit '%1' (%MO)").arg(QString::fromLatin1(rest.left(20))));
    } else if (code == "AD") {
      aperture(rest, line);
    } else if (code == "LP") {
      // add() reads clear_ for every object that follows.
      if (rest == "D")
        clear_ = false;
      else if (rest == "C")
        clear_ = true;
      else
        refuse(line, QStringLiteral("unknown polarity (%LP)"));
    } else if (code == "SR") {
      stepAndRepeat(rest, line);
    } else if (code == "IR") {
      // Only an empty value or 0 is accepted; an unreadable angle counts as 1 and is refused.
      if (!rest.isEmpty() && parseDecimal(rest).value_or(1) != 0)
        refuse(line, QStringLiteral("image rotation (%IR) is not supported"));
    } else if (code == "IP") {
      if (rest != "POS" && rest != "NEG") refuse(line, QStringLiteral("image polarity (%IP) cannot be read"));
      negative_ = rest == "NEG";
    } else if (code == "OF") {
      // Offsets are in file units, turned into units with the unit in force when each coordinate
      // is placed, and limited to ±100. A missing letter gives 0; an unreadable value gives NaN,
      // which checkedFactor refuses.
      offsetA_ = checkedFactor(valueAfter(rest, 'A', 0), -100, 100, "image offset (%OF)", line);
      offsetB_ = checkedFactor(valueAfter(rest, 'B', 0), -100, 100, "image offset (%OF)", line);
    } else if (code == "SF") {
      // A missing letter gives 1; each factor must lie from 0.001 to 1000.
      scaleA_ = checkedFactor(valueAfter(rest, 'A', 1), 1e-3, 1e3, "scale factor (%SF)", line);
      scaleB_ = checkedFactor(valueAfter(rest, 'B', 1), 1e-3, 1e3, "scale factor (%SF)", line);
    } else if (code == "MI") {
      // Only the value 1 mirrors an axis; any other value, an unreadable one included, leaves it
      // unmirrored.
      mirrorA_ = valueAfter(rest, 'A', 0) == 1;
      mirrorB_ = valueAfter(rest, 'B', 0) == 1;
    } else if (code == "AS") {
      if (rest != "AXBY") refuse(line, QStringLiteral("axis select (%AS) is not supported"));
    } else if (code == "IJ" || code == "IO") {
      refuse(line, QStringLiteral("image justify or offset (%%1) is not supported").arg(QString::fromLatin1(code)));
    } else if (code == "KO") {
      refuse(line, QStringLiteral("knockout (%KO) is not supported"));
    } else if (code == "IF") {
      refuse(line, QStringLiteral("include file (%IF) is not supported"));
    } else if (code == "AB") {
      apertureBlock(rest, line);
    } else if (code == "LM") {
      if (rest != "N" && rest != "X" && rest != "Y" && rest != "XY")
        refuse(line, QStringLiteral("load mirroring (%LM) cannot be read"));
      // Kept apart from %MI and combined with it per flash in transformFlash.
      loadMirrorX_ = rest.contains('X');
      loadMirrorY_ = rest.contains('Y');
    } else if (code == "LR") {
      // Degrees; magnitudes above 1e6 are refused.
      const std::optional<double> r = parseDecimal(rest);
      if (!r || std::fabs(*r) > 1e6) refuse(line, QStringLiteral("load rotation (%LR) cannot be read"));
      loadRotation_ = *r;
    } else if (code == "LS") {
      // A missing or unreadable factor becomes NaN and is refused.
      loadScale_ = checkedFactor(parseDecimal(rest).value_or(std::nan("")), 1e-3, 1e3, "load scaling (%LS)", line);
    } else if (code == "TA" || code == "TO" || code == "TD") {
      attribute(code, rest);
    } else if (code == "IN" || code == "LN" || code == "IC" || code == "TF" || code == "G0" || code.startsWith('G') ||
               code == "MO") {
      // Names and attributes do not change the image.
    } else {
      // An unknown parameter skips only itself.
      refuse(line, QStringLiteral("unknown parameter '%%1'").arg(QString::fromLatin1(code)));
    }
  }

  // Of the attributes only the aperture function is read: it tells pads
  // from area copper. %TA sets it for the apertures defined after it (and
  // for regions), %TO for the objects drawn after it, %TD deletes.
  void attribute(const QByteArray& code, const QByteArray& rest) {
    // Example: "TA.APERFUNCTION,SMDPAD,CUDEF" keeps "SMDPAD". %TD with no name or with
    // .APERFUNCTION clears both functions; %TD of any other attribute does nothing.
    const qsizetype comma = rest.indexOf(',');
    const QByteArray name = comma < 0 ? rest : rest.left(comma);
    if (code == "TD") {
      if (rest.isEmpty() || name == ".APERFUNCTION") apertureFunction_.clear(), objectFunction_.clear();
      return;
    }
    if (name != ".APERFUNCTION") return;
    const QByteArray value = comma < 0 ? QByteArray() : rest.mid(comma + 1).split(',').front();
    (code == "TA" ? apertureFunction_ : objectFunction_) = value;
  }

  // A %TO object function wins; next the role stored with the aperture at its definition; with no
  // aperture, as for regions, the current %TA function.
  FlashRole roleOf(const Aperture* a) const {
    if (!objectFunction_.isEmpty()) return roleOfFunction(objectFunction_);
    if (a) return a->role;
    return roleOfFunction(apertureFunction_);
  }

  // "%ABD10*%" starts collecting the block's image apart from the layer;
  // "%AB*%" ends it and defines the aperture as that image.
  void apertureBlock(const QByteArray& rest, int line) {
    // At the end, a region and a step and repeat opened inside the block are finished first so
    // they belong to it. layerImage then resolves the block's clear shapes, the outer output and
    // repeat come back, and the aperture takes the current %TA role.
    if (rest.isEmpty()) {
      if (blocks_.empty()) refuse(line, QStringLiteral("aperture block end (%AB) without a start"));
      if (regionOn_) closeRegion(line);
      closeRepeat(line);
      OpenBlock b = std::move(blocks_.back());
      blocks_.pop_back();
      Aperture a;
      a.type = 'B';
      a.role = roleOfFunction(apertureFunction_);
      a.block = layerImage(std::move(out_), layer_);
      out_ = std::move(b.outside);
      repeat_ = b.repeat;
      apertures_.insert(b.number, std::move(a));
      return;
    }
    bool ok = false;
    const int number = rest.startsWith('D') ? rest.mid(1).toInt(&ok) : 0;
    // The number and the saved outer output and repeat go on the stack; a fresh list collects the
    // block.
    if (!ok || number < 10 || number > 9999) refuse(line, QStringLiteral("aperture block (%AB) without a number from D10 to D9999"));
    if (blocks_.size() >= 20) refuse(line, QStringLiteral("aperture blocks nested deeper than 20"));
    blocks_.push_back({number, std::move(out_), repeat_});
    // The moved-from list is cleared so it is surely empty.
    out_.clear();
    repeat_ = Repeat{};
  }

  static double checkedFactor(double v, double low, double high, const char* what, int line) {
    // The negated test also refuses NaN, which unreadable values yield.
    if (!(v >= low && v <= high))
      refuse(line, QStringLiteral("%1 outside %2 to %3").arg(QLatin1String(what)).arg(low).arg(high));
    return v;
  }

  // Opens a block repeated on a grid (closing the one before); "%SR*%" only closes.
  void stepAndRepeat(const QByteArray& rest, int line) {
    // The previous block is copied first, so each %SR copies only what is drawn after it.
    closeRepeat(line);
    const double nx = valueAfter(rest, 'X', 1), ny = valueAfter(rest, 'Y', 1);
    // Counts must be whole, at least 1, with nx × ny ≤ 10000; %SR with no letters gives 1 × 1,
    // which only closes.
    if (!(nx >= 1 && ny >= 1 && nx == std::floor(nx) && ny == std::floor(ny) && nx * ny <= kMaxRepeats))
      refuse(line, QStringLiteral("step and repeat (%SR) needs 1 to %1 copies").arg(kMaxRepeats));
    // Steps are converted with the current unit, and the whole grid must stay within
    // kMaxImportCoordinate on each axis.
    const double i = valueAfter(rest, 'I', 0) * scale(), j = valueAfter(rest, 'J', 0) * scale();
    if (!(std::fabs(i) * nx <= kMaxImportCoordinate && std::fabs(j) * ny <= kMaxImportCoordinate))
      refuse(line, QStringLiteral("step and repeat (%SR) reaches beyond 1 m"));
    // start marks the first object the block copies.
    repeat_ = {int(nx), int(ny), i, j, out_.size()};
  }

  // The objects of the open block, copied to every place of its grid.
  void closeRepeat(int line) {
    const Repeat r = repeat_;
    // Reset before any refusal, so a refused copy leaves no open block.
    repeat_ = Repeat{};
    if (r.nx * r.ny <= 1) return;
    const size_t end = out_.size();
    // Example: 500 objects in a 100 × 50 grid would make 2 500 000 and are refused.
    if ((end - r.start) * size_t(r.nx * r.ny) > kMaxRepeatedObjects)
      refuse(line, QStringLiteral("step and repeat (%SR) makes more than %1 objects").arg(kMaxRepeatedObjects));
    // Copies in the order they are drawn: row by row.
    for (int iy = 0; iy < r.ny; ++iy)
      for (int ix = 0; ix < r.nx; ++ix) {
        // The cell (0, 0) holds the objects already drawn. Example: a 2 × 2 grid adds three copies
        // moved by (stepX, 0), (0, stepY) and (stepX, stepY), each keeping its polarity.
        if (ix == 0 && iy == 0) continue;
        for (size_t k = r.start; k < end; ++k) {
          ImageShape copy = out_[k];
          translate(copy.object, ix * r.stepX, iy * r.stepY);
          out_.push_back(std::move(copy));
        }
      }
  }

  // The file's coordinate on an axis, placed by %OF, %SF and %MI.
  double placeX(double v) const { return (mirrorA_ ? -1 : 1) * (v * scaleA_ + offsetA_ * scale()); }
  double placeY(double v) const { return (mirrorB_ ? -1 : 1) * (v * scaleB_ + offsetB_ * scale()); }
  // Arcs turn the other way in an image mirrored on one axis.
  bool clockwise() const { return (interpolation_ == 2) != (mirrorA_ != mirrorB_); }

  // The flash's objects (from `first` on) turned as %LM, %LR and %MI say,
  // about the flash point.
  void transformFlash(size_t first, double x, double y) {
    // A load mirror and an image mirror on the same axis cancel. The flash was built at its placed
    // point without either, so it is mirrored about that point; rotation follows the mirroring.
    const bool mx = loadMirrorX_ != mirrorA_, my = loadMirrorY_ != mirrorB_;
    if (!mx && !my && loadRotation_ == 0) return;
    for (size_t k = first; k < out_.size(); ++k) {
      LayoutObject& o = out_[k].object;
      if (mx) mirrorFlashObject(o, true, x);
      if (my) mirrorFlashObject(o, false, y);
      if (loadRotation_ != 0) rotate(o, pt(x, y), -loadRotation_);
    }
  }

  // Mirrors an object of a flash across the line through the flash point
  // (vertical for X). Pads and SMD pads of a flash are not rotated yet, so
  // their shapes are symmetric and only their centres move.
  static void mirrorFlashObject(LayoutObject& o, bool alongX, double at) {
    // Reflection across the line at `at`: v becomes 2·at − v.
    auto flip = [&](float& v) { v = float(2 * at - v); };
    for (PointF& p : o.points) flip(alongX ? p.x : p.y);
    flip(alongX ? o.x : o.y);
    // A full circle has both angles 0 and needs no change. Example: an arc from 0 to 90000 becomes
    // 90000 to 180000 across a vertical line, and 270000 to 0 across a horizontal one.
    if (o.type == Kind::Circle && !(o.spokes == 0 && o.width == 0)) {
      // Start and stop angles (thousandths of a degree) mirror and swap.
      const std::int32_t start = o.spokes, stop = o.width;
      auto wrap = [](std::int32_t a) { return ((a % 360000) + 360000) % 360000; };
      o.spokes = wrap(alongX ? 180000 - stop : -stop);
      o.width = wrap(alongX ? 180000 - start : -start);
    }
  }

  // The decimal after `letter` in a parameter such as "A1.0B2.0"; `absent`
  // when the letter is missing.
  double valueAfter(const QByteArray& t, char letter, double absent) {
    // Only the first occurrence of the letter is read; a letter with no readable number gives NaN,
    // which range checks refuse and which equals no value.
    const qsizetype at = t.indexOf(letter);
    if (at < 0) return absent;
    qsizetype e = at + 1;
    while (e < t.size() && (std::isdigit(static_cast<unsigned char>(t[e])) || t[e] == '.' || t[e] == '-' || t[e] == '+'))
      ++e;
    return parseDecimal(t.mid(at + 1, e - at - 1)).value_or(std::nan(""));
  }

  void format(const QByteArray& t, int line) {
    // Every failure in the format is fatal, since no coordinate could be read without it.
    if (t.size() < 2) refuseFile(line, QStringLiteral("format statement (%FS) cannot be read"));
    qsizetype k = 0;
    // With no zero letter, trailing_ stays as it was: false unless an earlier %FS said T.
    if (t[0] == 'L' || t[0] == 'D')  // D: decimal point given in every number
      trailing_ = false, ++k;
    else if (t[0] == 'T')
      trailing_ = true, ++k;
    // Without the letter, leading zeros are omitted.
    if (t[k] == 'I') refuseFile(line, QStringLiteral("incremental coordinates (%FS...I) are not supported"));
    if (t[k] != 'A') refuseFile(line, QStringLiteral("format statement (%FS) cannot be read"));
    // Each axis gives two single digits, the integer and decimal counts: "LAX24Y24" gives 2 and 4
    // for both axes. The first X or Y anywhere in the text is used.
    auto digits = [&](char axis, int& integer, int& decimal) {
      const qsizetype at = t.indexOf(axis);
      if (at < 0 || at + 2 >= t.size() || !std::isdigit(static_cast<unsigned char>(t[at + 1])) ||
          !std::isdigit(static_cast<unsigned char>(t[at + 2])))
        refuseFile(line, QStringLiteral("format statement (%FS) cannot be read"));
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
    // At most five digits are read; numbers outside 10 to 9999 are ignored without a message.
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && digits < 5) {
      number = number * 10 + (t[i++] - '0');
      ++digits;
    }
    // No draw or flash can select a number outside 10 to 9999.
    if (number < 10 || number > 9999) return;
    Aperture a;
    try {
      // A failed definition still stores an aperture, empty but for its error, replacing any
      // earlier one with that number.
      define(a, number, t.mid(i), line);
    } catch (const Refusal& r) {
      a = Aperture{};
      a.error = r.message;
    }
    // The role comes from the %TA function in force at definition.
    a.role = roleOfFunction(apertureFunction_);
    apertures_.insert(number, std::move(a));
  }

  void define(Aperture& a, int number, const QByteArray& rest, int line) {
    // The unit in force now stays with the aperture, so a later %MO does not rescale it.
    a.unit = scale();
    const qsizetype comma = rest.indexOf(',');
    // Example: "C,0.5X0.2" is a circle of diameter 0.5 with a hole of 0.2, in file units.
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
    if (name == "C" || name == "R" || name == "O" || name == "P") {
      a.type = name[0];
      // A rectangle or oblong given by one size is square.
      if ((a.type == 'R' || a.type == 'O') && p.size() == 1) p.push_back(p[0]);
      const size_t needed = a.type == 'C' ? 1 : 2;
      if (p.size() < needed) refuse(line, QStringLiteral("aperture D%1 lacks its size").arg(number));
      // Checked as sizes, not negative and at most 500 mm: the circle's diameter, the two sides of
      // a rectangle or oblong, the first hole value after them, and for a polygon its diameter and
      // every hole value from index 3 on.
      const size_t sizes = a.type == 'C' ? 1 : a.type == 'P' ? 1 : 2;
      for (size_t k = 0; k < p.size(); ++k) {
        const bool isSize = k < sizes || (a.type != 'P' && k == sizes) || (a.type == 'P' && k >= 3);
        if (a.type == 'P' && (k == 1 || k == 2)) continue;  // vertex count and rotation
        if (isSize && (p[k] < 0 || p[k] * scale() > kMaxApertureSize))
          refuse(line, QStringLiteral("aperture D%1 is larger than 500 mm or negative").arg(number));
      }
      // The vertex count must be a whole number from 3 to 199.
      if (a.type == 'P' && (p[1] < 3 || p[1] > 199 || p[1] != std::floor(p[1])))
        refuse(line, QStringLiteral("polygon aperture D%1 needs 3 to 199 vertices").arg(number));
      a.p = std::move(p);
    } else {
      // A macro that failed to define refuses every aperture using it, giving the macro's reason.
      if (const auto broken = brokenMacros_.constFind(name); broken != brokenMacros_.cend())
        refuse(line, QStringLiteral("aperture D%1 uses the macro '%2', which cannot be read (%3)")
                         .arg(number).arg(QString::fromLatin1(name)).arg(*broken));
      const auto m = macros_.constFind(name);
      if (m == macros_.cend())
        refuse(line, QStringLiteral("aperture D%1 uses the undefined macro '%2'").arg(number).arg(QString::fromLatin1(name.left(kMaxMacroNameLength))));
      a.type = 'M';
      a.p = p;
      // The macro's expressions are evaluated now with these parameters; the primitives keep file
      // units.
      instantiate(*m, p, a, line);
    }
  }

  // A macro that cannot be read refuses only the apertures that use it.
  void macro(const Block& b) {
    const Statement& head = b.statements.front();
    const QByteArray name = head.text.mid(2);
    // An empty or overlong name is ignored without a message.
    if (name.isEmpty() || name.size() > kMaxMacroNameLength) return;  // no aperture can name it
    try {
      // A successful definition replaces an earlier one and clears its failure; a failed one
      // removes any earlier good definition of that name.
      brokenMacros_.remove(name);
      defineMacro(b, name);
    } catch (const Refusal& r) {
      macros_.remove(name);
      brokenMacros_.insert(name, r.message);
    }
  }

  void defineMacro(const Block& b, const QByteArray& name) {
    const Statement& head = b.statements.front();
    // Redefining a known name is allowed at the limit; the +1 counts the AM head statement.
    if (macros_.size() >= kMaxMacros && !macros_.contains(name))
      refuse(head.line, QStringLiteral("more than %1 macros").arg(kMaxMacros));
    if (b.statements.size() > size_t(kMaxMacroPrimitives) + 1)
      refuse(head.line, QStringLiteral("macro '%1' has more than %2 statements").arg(QString::fromLatin1(name)).arg(kMaxMacroPrimitives));
    std::vector<MacroStatement> list;
    for (size_t k = 1; k < b.statements.size(); ++k) {
      const Statement& s = b.statements[k];
      // Primitive code 0 is a comment.
      if (s.text.startsWith('0')) continue;  // comment
      MacroStatement m;
      m.line = s.line;
      if (s.text.startsWith('$')) {
        // Example: "$3=$1X2" assigns "$1X2" to variable 3; the number must be from 1 to below
        // kMaxMacroVariables.
        const qsizetype eq = s.text.indexOf('=');
        bool ok = false;
        const int var = eq > 1 ? s.text.mid(1, eq - 1).toInt(&ok) : 0;
        if (!ok || var < 1 || var >= kMaxMacroVariables)
          refuse(s.line, QStringLiteral("macro variable assignment cannot be read"));
        m.assignment = true;
        m.variable = var;
        m.values = {s.text.mid(eq + 1)};
      } else {
        // Example: "1,1,$1,0,0" gives code 1 and four expressions.
        m.values = s.text.split(',');
        bool ok = false;
        m.code = m.values.front().toInt(&ok);
        if (!ok) refuse(s.line, QStringLiteral("macro primitive code cannot be read"));
        m.values.removeFirst();
        // The limit leaves room for an outline of kMaxOutlineVertices vertices and its other
        // values.
        if (m.values.size() > 2 * kMaxOutlineVertices + 6)
          refuse(s.line, QStringLiteral("macro primitive with too many values"));
      }
      list.push_back(std::move(m));
    }
    macros_.insert(name, std::move(list));
  }

  void instantiate(const std::vector<MacroStatement>& macro, const std::vector<double>& params, Aperture& a,
                   int adLine) {
    // vars[0] stays unused so $n indexes vars directly. Statements run in order, so an assignment
    // reaches only the primitives after it, and assigning past the end extends the list with
    // zeros.
    std::vector<double> vars(params.size() + 1, 0.0);
    for (size_t k = 0; k < params.size(); ++k) vars[k + 1] = params[k];
    for (const MacroStatement& m : macro) {
      if (m.assignment) {
        const double value = Expression(m.values.front(), vars, m.line).evaluate();
        if (size_t(m.variable) >= vars.size()) vars.resize(size_t(m.variable) + 1, 0.0);
        vars[size_t(m.variable)] = value;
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
    // Every G code of the statement in order; the other words keep the last value given.
    std::vector<int> g;
    std::optional<int> d, m;
    std::optional<double> x, y, i, j;
  };

  // With a decimal point the text is read as a number in file units. Otherwise the counts place
  // the point: leading zeros omitted puts it `decimal` digits from the right, and trailing zeros
  // omitted first pads on the right. Example with format 2.4: "123" gives 0.0123 for leading, 12.3
  // for trailing omission.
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
        // Keeps the value finite for very long digit runs.
        if (v > 1e300) refuse(line, QStringLiteral("coordinate out of range"));
      }
      if (count == 0) refuse(line, QStringLiteral("coordinate without digits"));
      if (trailing_ && count < integer + decimal) v *= std::pow(10.0, integer + decimal - count);
      v /= std::pow(10.0, decimal);
    }
    // The sign is applied after scaling; the result must be finite and within
    // kMaxImportCoordinate.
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
      // A word's value is the run of digits, signs and dots after its letter.
      while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '+' || t[i] == '-' || t[i] == '.'))
        ++i;
      const QByteArray value = t.mid(start, i - start);
      auto integer = [&]() {
        bool ok = false;
        // Integers are at most six characters and never negative.
        const int n = value.size() <= 6 ? value.toInt(&ok) : 0;
        if (!ok || n < 0) refuse(s.line, QStringLiteral("code '%1%2' cannot be read").arg(letter).arg(QString::fromLatin1(value.left(20))));
        return n;
      };
      switch (letter) {
        case 'G': w.g.push_back(integer()); break;
        case 'D': w.d = integer(); break;
        case 'M': w.m = integer(); break;
        case 'N': break;  // sequence number
        case 'X': w.x = placeX(coordinate(value, true, s.line)); break;
        case 'Y': w.y = placeY(coordinate(value, false, s.line)); break;
        case 'I': w.i = (mirrorA_ ? -scaleA_ : scaleA_) * coordinate(value, true, s.line); break;
        case 'J': w.j = (mirrorB_ ? -scaleB_ : scaleB_) * coordinate(value, false, s.line); break;
        default:
          // Any other letter makes the whole statement unreadable.
          refuse(s.line, QStringLiteral("unknown command '%1'").arg(QString::fromLatin1(t.left(30))));
      }
    }
    return w;
  }

  void command(const Statement& s) {
    lastLine_ = s.line;
    // Words are read first, so this statement's coordinates use the unit from before any G70 or
    // G71 in it; then come G codes, M codes, the D code and the move.
    Words w = words(s);
    bool lineModeHere = false;
    for (int g : w.g) {
      switch (g) {
        // G01 marks only this statement as straight; the arc direction in interpolation_ stays for
        // later statements with centre offsets.
        case 1: lineModeHere = true; break;
        case 2: interpolation_ = 2; break;
        case 3: interpolation_ = 3; break;
        case 36:
          // A second G36 while a region is open keeps the open one.
          if (!regionOn_) {
            regionOn_ = true;
            region_.clear();
            regionStarted_ = false;
          }
          break;
        case 37: closeRegion(s.line); regionOn_ = false; break;
        case 54: case 55: case 90: break;
        // Coordinates follow the last unit given, by %MO or by these.
        case 70: mm_ = false; break;
        case 71: mm_ = true; break;
        case 74: multiQuadrant_ = false; break;
        case 75: multiQuadrant_ = true; break;
        case 91: refuseFile(s.line, QStringLiteral("incremental coordinates (G91) are not supported"));
        default: refuse(s.line, QStringLiteral("unsupported code G%1").arg(g));
      }
    }
    if (w.m) {
      // M00, M02 and M30 end the file; M01 does nothing.
      if (*w.m == 2 || *w.m == 0 || *w.m == 30) {
        ended_ = true;
        closeRepeat(s.line);
      }
      else if (*w.m != 1) refuse(s.line, QStringLiteral("unsupported code M%1").arg(*w.m));
    }
    bool flash = false;
    if (w.d) {
      const int d = *w.d;
      // D01 and D02 set the draw mode, D02 also finishing a region contour; D03 flashes; D10 to
      // D9999 select an aperture without checking that it exists.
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
    // Missing coordinates keep the current point.
    const double nx = w.x.value_or(cx_), ny = w.y.value_or(cy_);
    // The point moves even when what the statement draws is left out.
    struct MoveOnExit {
      double& x;
      double& y;
      double nx, ny;
      // The destructor moves the current point on every exit, also when a refusal leaves the
      // statement.
      ~MoveOnExit() { x = nx, y = ny; }
    } move{cx_, cy_, nx, ny};
    // A line is an arc when it says so or gives a centre offset; the arc
    // direction stays from the last G02 or G03.
    bool arcCodeHere = false;
    for (int g : w.g) arcCodeHere |= g == 2 || g == 3;
    // A statement with G01 or a flash is never an arc.
    const bool isArc = (arcCodeHere || arcOffsets) && !lineModeHere && !flash;
    if (moves || (arcOffsets && !flash)) {
      // A D code in this statement decides; otherwise the mode of the last D01 or D02.
      const bool drawing = w.d ? *w.d == 1 : draw_;
      if (regionOn_) {
        if (drawing && !flash) {
          // The first drawn segment of a contour starts at the current point.
          if (region_.empty()) region_.push_back({cx_, cy_});
          if (isArc)
            arcPoints(nx, ny, w.i.value_or(0), w.j.value_or(0), s.line);
          else
            region_.push_back({nx, ny});
          // Checked after each segment, arcs included.
          if (region_.size() > size_t(kMaxRegionVertices))
            refuse(s.line, QStringLiteral("region with more than 99 999 vertices"));
        } else if (!flash) {
          // A move without drawing inside a region closes the contour and starts the next one at
          // the new point.
          closeRegion(s.line);
          region_.clear();
          region_.push_back({nx, ny});
        }
      } else if (drawing && !flash) {
        if (isArc)
          arcObject(nx, ny, w.i.value_or(0), w.j.value_or(0), s.line);
        else
          drawObject(nx, ny, s.line);
      }
    }
    if (flash) {
      // A flash uses the new point; inside a region it is drawn as a separate flash, not added to
      // the contour.
      flashAt(nx, ny, s.line);
    }
  }

  // Refuses when no aperture is selected, the number is undefined or its definition failed. It
  // also sets apertureUnit_, so it must run before sizeScale() is read.
  const Aperture& currentAperture(int line) {
    if (current_ == 0) refuse(line, QStringLiteral("drawing without a selected aperture"));
    const auto a = apertures_.constFind(current_);
    if (a == apertures_.cend()) refuse(line, QStringLiteral("aperture D%1 is not defined").arg(current_));
    if (!a->error.isEmpty()) refuse(line, QStringLiteral("aperture D%1 cannot be used: %2").arg(current_).arg(a->error));
    apertureUnit_ = a->unit;
    return *a;
  }

  void add(LayoutObject o) {
    o.clearance = kDefaultClearance;
    // Inside a macro with exposure-off primitives polarity is the primitive's.
    out_.push_back({std::move(o), inCuttingMacro_ ? primitiveOff_ : clear_});
  }

  void zone(std::vector<PointF> points) {
    LayoutObject z = LayoutObject::makeZone(0, layer_);
    z.points = std::move(points);
    add(std::move(z));
  }

  // Rectangle from a to b of the given width, butt ends.
  std::vector<PointF> sweptRect(double ax, double ay, double bx, double by, double width) {
    // The offset is half the width across the segment; a zero-length segment gives four points on
    // one vertical line, an outline of no area.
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
    // A draw sweeps the aperture's outline; its hole leaves no trace.
    const double s = sizeScale();
    const double ax = cx_, ay = cy_;
    // When the ends share x or y after rounding, one SMD covers segment and aperture. Example: (0,
    // 0) to (1000, 0) with 200 × 100 gives an SMD of 1200 × 100 at (500, 0).
    if (a.type == 'R') {
      const double w = a.p[0] * s, h = a.p[1] * s;
      if (roundHalfEven(ax) == roundHalfEven(bx) || roundHalfEven(ay) == roundHalfEven(by)) {
        const size_t first = out_.size();
        add(LayoutObject::makeSmd(pt((ax + bx) / 2, (ay + by) / 2), float(std::fabs(bx - ax) + w), layer_,
                                  float(std::fabs(by - ay) + h)));
        // A conductor drawn with a rectangle is no pad.
        if (roleOf(&a) == FlashRole::Area) settle(first, FlashRole::Area);
        return;
      }
      // The rectangle swept along the segment: its outer corners.
      const double sx = bx > ax ? 1 : -1, sy = by > ay ? 1 : -1;
      const double hw = w / 2 * sx, hh = h / 2 * sy;
      zone({pt(ax - hw, ay - hh), pt(ax + hw, ay - hh), pt(bx + hw, by - hh), pt(bx + hw, by + hh),
            pt(bx - hw, by + hh), pt(ax - hw, ay + hh)});
      return;
    }
    if (a.type == 'M' || a.type == 'B')
      refuse(line, QStringLiteral("drawing with a macro or block aperture is not supported"));
    // Circle, oblong and polygon draws become a track as wide as the first size, widened by
    // strokeScale for an uneven %SF.
    LayoutObject t = LayoutObject::makeTrack(roundToInt32(a.p[0] * s * strokeScale(bx - ax, by - ay)), layer_);
    t.points = {pt(ax, ay), pt(bx, by)};
    add(std::move(t));
  }

  // The centre of an arc from the current point to (bx, by).
  PointD arcCentre(double bx, double by, double i, double j) const {
    const double ax = cx_, ay = cy_;
    // Multi-quadrant offsets are signed and give the centre directly.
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
        double sweep = clockwise() ? a0 - a1 : a1 - a0;
        while (sweep < 0) sweep += 2 * std::numbers::pi;
        while (sweep >= 2 * std::numbers::pi) sweep -= 2 * std::numbers::pi;
        // Candidates turning more than a quarter turn are dropped; of the rest the smallest
        // difference of radii at the two ends wins, and a later one that is only equal does not
        // replace it.
        if (sweep > std::numbers::pi / 2 + 1e-6) continue;
        const double mismatch = std::fabs(std::hypot(ax - c.x, ay - c.y) - std::hypot(bx - c.x, by - c.y));
        if (!best || mismatch < bestMismatch - 1e-6) {
          best = c;
          bestMismatch = mismatch;
        }
      }
    if (best) return *best;
    // With no candidate left, the end's quadrant relative to the start picks the signs.
    if (clockwise()) {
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
    const bool ccw = !clockwise();
    sweep = ccw ? a1 - a0 : a0 - a1;
    while (sweep < 0) sweep += 2 * std::numbers::pi;
    // Ends within half a unit count as one point: a full circle in multi-quadrant mode, a sweep of
    // 0 in single-quadrant mode.
    const bool samePoint = std::fabs(bx - cx_) < 0.5 && std::fabs(by - cy_) < 0.5;
    if (sweep < 1e-9 && samePoint && multiQuadrant_) sweep = 2 * std::numbers::pi;
    // Clockwise arcs get a negative sweep.
    if (!ccw) sweep = -sweep;
  }

  // In single-quadrant mode the centre is one of four; when none of them
  // puts both ends on one circle the arc has no one reading, and readers
  // draw different shapes for it. (A multi-quadrant arc has its centre.)
  void checkArcEnds(PointD c, double bx, double by, int line) const {
    if (multiQuadrant_) return;
    const double r0 = std::hypot(cx_ - c.x, cy_ - c.y), r1 = std::hypot(bx - c.x, by - c.y);
    // 2500 units is 0.25 mm. Example: for a radius of 10 mm (100000 units) the two ends may differ
    // by up to 1 mm.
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
    // Only the points between the ends are computed: the start is already in the contour, and the
    // end is appended as read.
    for (int k = 1; k < n; ++k) {
      const double a = a0 + sweep * k / n;
      region_.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    region_.push_back({bx, by});
    (void)line;
  }

  void arcObject(double bx, double by, double i, double j, int line) {
    const Aperture& a = currentAperture(line);
    // Only circular apertures draw arcs; the arc becomes a ring segment from radius r − w/2 (not
    // below 0) out to r + w/2.
    if (a.type != 'C') refuse(line, QStringLiteral("an arc drawn with a non-circular aperture is not supported"));
    const double w = a.p[0] * sizeScale();
    const PointD c = arcCentre(bx, by, i, j);
    checkArcEnds(c, bx, by, line);
    double a0 = 0, sweep = 0;
    arcAngles(c, bx, by, a0, sweep);
    if (sweep == 0) return;  // nothing to draw
    const double r = std::hypot(cx_ - c.x, cy_ - c.y);
    LayoutObject o = LayoutObject::makeCircle(pt(c.x, c.y), float(r + w / 2), layer_, float(std::max(0.0, r - w / 2)));
    // The stored start is the counterclockwise-first end, so a clockwise arc starts at a0 + sweep.
    // Example: a0 = 0 and sweep = −π/2 give start 270000 and stop 0.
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
    // An arc whose rounded ends are equal is dropped, as a sweep of 0 was above.
    if (!full && o.spokes == o.width) return;  // too short to show
    add(std::move(o));
  }

  void closeRegion(int) {
    // Fewer than three points make no zone; the contour is cleared either way.
    if (region_.size() >= 3) {
      const size_t first = out_.size();
      std::vector<PointF> points;
      points.reserve(region_.size());
      for (const PointD& p : region_) points.push_back(pt(p.x, p.y));
      // The closing vertex repeats the first one.
      if (points.size() > 3 && std::fabs(points.back().x - points.front().x) < 0.5 &&
          std::fabs(points.back().y - points.front().y) < 0.5)
        points.pop_back();
      zone(std::move(points));
      // A region takes its role from %TO or the current %TA, never from an aperture.
      settle(first, roleOf(nullptr));
    }
    region_.clear();
  }

  // Points on a circle, the first at `rotation` degrees.
  static std::vector<PointF> polygon(double x, double y, double radius, int vertices, double rotationDeg) {
    std::vector<PointF> pts;
    for (int k = 0; k < vertices; ++k) {
      // Vertices are evenly spaced, counterclockwise with y up.
      const double a = (rotationDeg + 360.0 * k / vertices) * std::numbers::pi / 180;
      pts.push_back(pt(x + radius * std::cos(a), y + radius * std::sin(a)));
    }
    return pts;
  }

  void flashAt(double x, double y, int line) {
    const size_t first = out_.size();
    const FlashRole role = roleOf(&currentAperture(line));
    // Dark pad-role flashes in a positive image reuse the pad found at the first flash, moved here
    // with a fresh id. A cached empty entry means no single pad draws the shape, so the shape is
    // built again and turned into area zones.
    if (role == FlashRole::Pad && !clear_ && !negative_) {
      if (const auto known = padOfAperture_.constFind(current_); known != padOfAperture_.cend()) {
        if (*known) {
          LayoutObject pad = **known;
          pad.assignFreshId();
          translate(pad, x, y);
          add(std::move(pad));
        } else {
          flashShape(x, y, line);
          transformFlash(first, x, y);
          settle(first, FlashRole::Area);
        }
        return;
      }
    }
    flashShape(x, y, line);
    transformFlash(first, x, y);
    settle(first, role);
    if (role == FlashRole::Pad && !clear_ && !negative_) {
      // The same aperture gives the same shape anywhere.
      std::optional<LayoutObject> pad;
      // Only a flash that settle left as one pad-like object is cached, relative to the flash
      // point; it was stored after transformFlash, so moving it reproduces the turned shape.
      if (out_.size() == first + 1 && out_[first].object.isPadLike()) {
        pad = out_[first].object;
        translate(*pad, -x, -y);
      }
      padOfAperture_.insert(current_, pad);
    }
  }

  // What the objects of a flash or region (from `first` on) stand for:
  // one pad where the role says pad and a pad draws the shape, zones of the
  // shape where it says area or no pad draws it, and where it says nothing
  // octagons are taken for pads. Clear shapes only erase, and a negative
  // image has no pads.
  void settle(size_t first, FlashRole role) {
    // Nothing changes for clear shapes, a negative image or a flash that drew nothing.
    if (clear_ || negative_ || first >= out_.size()) return;
    if (role == FlashRole::Pad) {
      std::vector<LayoutObject> flash;
      for (size_t k = first; k < out_.size(); ++k) flash.push_back(out_[k].object);
      // With the pad role the flash's objects are offered together to padDrawing; a pad that draws
      // them replaces them all.
      if (std::optional<LayoutObject> pad = padDrawing(flash, layer_)) {
        out_.resize(first);
        add(std::move(*pad));
        return;
      }
    }
    // An area role, or a pad role that no pad can draw, turns the objects into zones through
    // areaZones.
    if (role != FlashRole::Guess) {
      std::vector<LayoutObject> flash;
      for (size_t k = first; k < out_.size(); ++k) flash.push_back(std::move(out_[k].object));
      out_.resize(first);
      for (LayoutObject& z : areaZones(flash, layer_)) add(std::move(z));
      return;
    }
    // With no role, each object that octagonalPad accepts becomes that pad in place.
    for (size_t k = first; k < out_.size(); ++k)
      if (std::optional<LayoutObject> pad = octagonalPad(out_[k].object)) out_[k].object = std::move(*pad);
  }

  void flashShape(double x, double y, int line) {
    const Aperture& a = currentAperture(line);
    const double s = sizeScale();
    // Missing parameters count as 0.
    auto p = [&](size_t k) { return k < a.p.size() ? a.p[k] * s : 0.0; };
    if (a.type == 'C' || a.type == 'R' || a.type == 'O') {
      const size_t sizes = a.type == 'C' ? 1 : 2;
      // A hole is a positive value after the sizes, and round when it is the last parameter. A
      // non-round hole, or a round one in a shape no pad carries (a non-square rectangle or an
      // oblong not two to one), makes a holed zone instead.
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
        // A square after rounding is a pad; other rectangles are SMD pads of the full size.
        if (roundHalfEven(p(0)) == roundHalfEven(p(1)))
          add(LayoutObject::makePad(pt(x, y), layer_, 3, float(p(2) / 2), float(p(0) / 2)));
        else
          add(LayoutObject::makeSmd(pt(x, y), float(p(0)), layer_, float(p(1))));
        return;
      case 'O': {
        const double w = p(0), h = p(1);
        const double shorter = std::min(w, h), longer = std::max(w, h);
        // An oblong twice as long as wide becomes a pad whose shape code depends on whether it is
        // wider than tall. Others become a track of the shorter size between the cap centres.
        // Example: 1.5 × 0.5 mm gives a 0.5 mm track from x − 0.5 to x + 0.5 mm.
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
        // Parameter 3 is a round hole's diameter, or with parameter 4 the sides of a rectangular
        // hole.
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
        macroFlash(a, x, y);
        return;
      case 'B':
        // Each object of the block's image is copied to the flash point; the total of objects
        // stays bounded.
        if (out_.size() + a.block.size() > kMaxRepeatedObjects)
          refuse(line, QStringLiteral("aperture blocks make more than %1 objects").arg(kMaxRepeatedObjects));
        for (const LayoutObject& o : a.block) {
          LayoutObject copy = o;
          translate(copy, x, y);
          add(std::move(copy));
        }
        return;
      default: return;
    }
  }

  static bool exposureOff(const Primitive& prim) {
    // Moire (6) and thermal (7) have no exposure.
    return prim.code != 6 && prim.code != 7 && !prim.v.empty() && prim.v[0] == 0;
  }

  // The primitives in order; exposure-off ones erase what the earlier ones
  // of the same flash drew, and the flash's result is drawn in the current
  // polarity.
  void macroFlash(const Aperture& a, double x, double y) {
    // Without exposure-off primitives each primitive is drawn directly in the current polarity.
    if (std::none_of(a.primitives.begin(), a.primitives.end(), exposureOff)) {
      for (const Primitive& prim : a.primitives) primitive(prim, x, y);
      return;
    }
    const size_t start = out_.size();
    // With the flag set, add() marks each object clear when its primitive's exposure is off, moiré
    // and thermal counting as on. The flag is reset even when a primitive is refused, and run()
    // then drops the partial output.
    inCuttingMacro_ = true;
    try {
      for (const Primitive& prim : a.primitives) {
        primitiveOff_ = exposureOff(prim);
        primitive(prim, x, y);
      }
    } catch (...) {
      inCuttingMacro_ = false;
      throw;
    }
    inCuttingMacro_ = false;
    std::vector<ImageShape> flash(std::make_move_iterator(out_.begin() + std::ptrdiff_t(start)),
                                  std::make_move_iterator(out_.end()));
    out_.resize(start);
    // The flash's own image, cut by its off primitives, is added back in the current polarity, the
    // flag being off again.
    for (LayoutObject& o : layerImage(std::move(flash), layer_)) add(std::move(o));
  }

  // The outline of a standard aperture with its hole, as one zone joined by
  // a cut of no width; the even-odd fill leaves the hole open.
  void holedFlash(const Aperture& a, double x, double y) {
    // Circles get 64 vertices; an oblong gets two end caps of 33 points each, with the straight
    // sides between them implied by the outline.
    const double s = sizeScale();
    auto p = [&](size_t k) { return k < a.p.size() ? a.p[k] * s : 0.0; };
    std::vector<PointF> outline;
    if (a.type == 'C') {
      outline = polygon(x, y, p(0) / 2, 64, 0);
    } else if (a.type == 'R') {
      outline = {pt(x - p(0) / 2, y - p(1) / 2), pt(x + p(0) / 2, y - p(1) / 2), pt(x + p(0) / 2, y + p(1) / 2),
                 pt(x - p(0) / 2, y + p(1) / 2)};
    } else {
      // Example: 3 × 1 gives r = 0.5 and half = 1, so the caps are centred at x + 1 and x − 1.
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
    // A second hole value makes a rectangular hole hx × hy; otherwise a circle of diameter hx.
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
    // Degrees, positive turning counterclockwise with y up.
    const double a = rotationDeg * std::numbers::pi / 180;
    const double c = std::cos(a), sn = std::sin(a);
    return pt(fx + px * c - py * sn, fy + px * sn + py * c);
  }

  void primitive(const Primitive& prim, double fx, double fy) {
    const double s = sizeScale();
    const std::vector<double>& v = prim.v;
    // Refuses a primitive with fewer values than its case reads.
    auto need = [&](size_t n) {
      if (v.size() < n)
        refuse(prim.line, QStringLiteral("aperture D%1: macro primitive %2 lacks values").arg(current_).arg(prim.code));
    };
    // Only the presence of the exposure is checked here; its meaning is taken in macroFlash.
    auto exposure = [&]() { need(1); };
    // Sizes and positions are multiplied by sizeScale() and must be finite and within 500 mm;
    // rotations stay in degrees.
    auto size = [&](double value) {
      const double u = value * s;
      if (!std::isfinite(u) || std::fabs(u) > kMaxApertureSize)
        refuse(prim.line, QStringLiteral("aperture D%1: macro primitive larger than 500 mm").arg(current_));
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
        // Values: exposure, diameter, centre x and y, rotation about the macro origin. A radius
        // under 101 units is dropped.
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
        // Values: exposure, width, start x and y, end x and y, rotation; the ends are butt ends
        // from sweptRect.
        exposure();
        need(6);
        const double w = size(v[1]);
        zone(rotated(sweptRect(size(v[2]), size(v[3]), size(v[4]), size(v[5]), w), v.size() > 6 ? v[6] : 0));
        return;
      }
      case 4: {
        exposure();
        need(2);
        // Example: n = 3 needs 10 values, the exposure, the 3 and four points, the last closing,
        // with the rotation in v[10]. One vertex gives two points and no zone.
        const double n = v[1];
        if (n < 1 || n > kMaxOutlineVertices || n != std::floor(n))
          refuse(prim.line, QStringLiteral("aperture D%1: macro outline with %2 vertices").arg(current_).arg(n));
        const size_t count = size_t(n);
        need(2 + 2 * (count + 1));
        std::vector<PointF> local;
        // n + 1 points; files that do not repeat the first as the last mean it closed.
        for (size_t k = 0; k <= count; ++k) local.push_back(pt(size(v[2 + 2 * k]), size(v[3 + 2 * k])));
        const double rot = v.size() > 2 + 2 * (count + 1) ? v[2 + 2 * (count + 1)] : 0;
        if (local.size() >= 3) zone(rotated(local, rot));
        return;
      }
      case 5: {
        exposure();
        need(5);
        const double n = v[1];
        if (n < 3 || n > 199 || n != std::floor(n))
          refuse(prim.line, QStringLiteral("aperture D%1: macro polygon with %2 vertices").arg(current_).arg(n));
        // The centre is turned about the origin, and the first vertex lies at the rotation angle.
        const double rot = v.size() > 5 ? v[5] : 0;
        const PointF c = placed(size(v[2]), size(v[3]), rot, fx, fy);
        zone(polygon(c.x, c.y, size(v[4]) / 2, int(n), rot));
        return;
      }
      case 6: {
        // Values: centre x and y, outer diameter, ring thickness, gap, ring count (clamped to 0 to
        // 100), crosshair thickness and length, rotation. Example: diameter 10, thickness 1, gap 1
        // and three rings give radii 5 to 4, 3 to 2 and 1 to 0.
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
          // The crosshair bars are centred on the local centre and turned with it about the
          // origin.
          zone(rotated(sweptRect(-cl / 2 + size(v[0]), size(v[1]), cl / 2 + size(v[0]), size(v[1]), cw), rot));
          zone(rotated(sweptRect(size(v[0]), -cl / 2 + size(v[1]), size(v[0]), cl / 2 + size(v[1]), cw), rot));
        }
        return;
      }
      case 21: {
        exposure();
        need(5);
        // Centred rectangle: width, height, centre x and y, rotation.
        const double w = size(v[1]), h = size(v[2]), x = size(v[3]), y = size(v[4]);
        zone(rotated({pt(x - w / 2, y - h / 2), pt(x + w / 2, y - h / 2), pt(x + w / 2, y + h / 2), pt(x - w / 2, y + h / 2)},
                     v.size() > 5 ? v[5] : 0));
        return;
      }
      case 22: {
        exposure();
        need(5);
        // Rectangle given by its lower left corner.
        const double w = size(v[1]), h = size(v[2]), x = size(v[3]), y = size(v[4]);
        zone(rotated({pt(x, y), pt(x + w, y), pt(x + w, y + h), pt(x, y + h)}, v.size() > 5 ? v[5] : 0));
        return;
      }
      case 7: {
        // A ring with a cross cut out of it.
        need(6);
        // Values: centre x and y, outer and inner diameters, gap, rotation; sizes that leave no
        // ring are refused.
        const double outer = size(v[2]), inner = size(v[3]), gap = size(v[4]);
        if (outer <= inner || inner < 0 || gap < 0 || gap >= outer)
          refuse(prim.line, QStringLiteral("aperture D%1: thermal with impossible sizes").arg(current_));
        const double rot = v[5];
        const PointF c = placed(size(v[0]), size(v[1]), rot, fx, fy);
        std::vector<ImageShape> thermal;
        LayoutObject ring = LayoutObject::makeCircle(c, float(outer / 2), layer_, float(inner / 2));
        if (inner == 0) ring.option = 1;
        thermal.push_back({std::move(ring), false});
        auto bar = [&](std::vector<PointF> local) {
          LayoutObject z = LayoutObject::makeZone(0, layer_);
          for (PointF& q : local) q = placed(q.x, q.y, rot, c.x, c.y);
          z.points = std::move(local);
          thermal.push_back({std::move(z), true});
        };
        // The bars reach one unit past the ring so they cut right through it, and turn about the
        // placed centre.
        const double h = outer / 2 + 1, g = gap / 2;
        bar({pt(-h, -g), pt(h, -g), pt(h, g), pt(-h, g)});
        bar({pt(-g, -h), pt(g, -h), pt(g, h), pt(-g, h)});
        // The ring and its two clear bars are resolved here into dark zones, then added in the
        // current polarity.
        for (LayoutObject& o : layerImage(std::move(thermal), layer_)) add(std::move(o));
        return;
      }
      default:
        refuse(prim.line, QStringLiteral("macro primitive %1 is not supported").arg(prim.code));
    }
  }

  std::uint8_t layer_;
  bool haveFormat_ = false;
  bool trailing_ = false;
  // Digit counts of the coordinate format, until %FS sets them.
  int xInt_ = 3, xDec_ = 4, yInt_ = 3, yDec_ = 4;
  // Millimetres when true, inches otherwise; scale() reads it.
  bool mm_ = false;
  bool clear_ = false;
  // The modal draw mode: true after D01, false after D02.
  bool draw_ = false;
  int interpolation_ = 3;  // arc direction: 2 clockwise, 3 counterclockwise
  // Set by G75, cleared by G74.
  bool multiQuadrant_ = false;
  bool regionOn_ = false;
  bool regionStarted_ = false;
  bool ended_ = false;
  // 0 until an aperture is selected.
  int current_ = 0;
  int lastLine_ = 0;
  // The current point, in placed units.
  double cx_ = 0, cy_ = 0;
  // The contour being built in region mode, in placed units.
  std::vector<PointD> region_;
  QHash<int, Aperture> apertures_;
  // The pad a flash of an aperture with a pad function gives at (0, 0);
  // none when no pad draws its shape.
  QHash<int, std::optional<LayoutObject>> padOfAperture_;
  QByteArray apertureFunction_, objectFunction_;
  // Macro definitions by name, evaluated when an aperture uses them.
  QHash<QByteArray, std::vector<MacroStatement>> macros_;
  // Names of macros that failed to define, with the reason.
  QHash<QByteArray, QString> brokenMacros_;
  struct Repeat {
    int nx = 1, ny = 1;
    double stepX = 0, stepY = 0;  // units
    size_t start = 0;             // first object of the block
  };
  Repeat repeat_;
  struct OpenBlock {
    int number = 0;
    std::vector<ImageShape> outside;  // what was drawn before the block
    Repeat repeat;
  };
  std::vector<OpenBlock> blocks_;
  // Offsets in file units; scale factors per axis.
  double offsetA_ = 0, offsetB_ = 0, scaleA_ = 1, scaleB_ = 1;
  bool mirrorA_ = false, mirrorB_ = false;
  bool loadMirrorX_ = false, loadMirrorY_ = false;
  double loadRotation_ = 0, loadScale_ = 1;
  bool negative_ = false;
  double apertureUnit_ = kUnitsPerInch;  // of the aperture in use
  bool inCuttingMacro_ = false;
  // True while the current macro primitive erases.
  bool primitiveOff_ = false;
  // Shapes with their polarity in file order; run() turns them into the image.
  std::vector<ImageShape> out_;
};

}  // namespace

// True when any parameter block holds an FS statement; a split that fails gives false.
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

// Any refusal that leaves run(), fatal or file-level, yields no objects and its message; otherwise
// the skipped statements come with the objects. Running out of memory is reported the same way.
GerberReadResult readGerber(const QByteArray& bytes, std::uint8_t layer) {
  GerberReadResult result;
  try {
    GerberParser parser(layer);
    result.objects = parser.run(bytes);
    result.skipped = parser.skipped_;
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

// Each object goes through mergeCloseZoneVertices.
void tidyImportedZones(std::vector<LayoutObject>& objects) {
  for (LayoutObject& o : objects) mergeCloseZoneVertices(o);
}

}  // namespace tracora
