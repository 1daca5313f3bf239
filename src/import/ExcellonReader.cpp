// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExcellonReader.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>

#include "GerberReader.h"
#include "model/Rounding.h"
#include "model/Units.h"

namespace tracora {
namespace {

// 254000 units per inch is 10000 units per millimetre. At that scale kHoleLimit is the 500 mm that
// the hole refusals name, and the default tool diameter is 0.8 mm.
constexpr double kUnitsPerInch = 254000.0;
constexpr double kDefaultToolDiameter = 8000;
// A pad counts as drilled when both of its centre offsets from the hit are at most kPadCapture. A
// short track counts when both of its midpoint offsets are below kTrackCapture. Both limits are
// smaller than kCell, which the 3x3 grid search relies on.
constexpr double kPadCapture = 300;
constexpr double kTrackCapture = 100;
constexpr double kHoleLimit = 5000000;

// A statement that cannot be read is left out and named; a fatal refusal
// (every later position would be wrong) refuses the file.
struct Refusal {
  // Holds "line N: reason", ready to be listed in skipped or returned as the file's error.
  QString message;
  // A fatal refusal passes through the per-statement handler in applyExcellon and makes the whole
  // file fail.
  bool fatal = false;
};
[[noreturn]] void refuse(int line, const QString& what) {
  throw Refusal{QStringLiteral("line %1: %2").arg(line).arg(what)};
}
[[noreturn]] void refuseFile(int line, const QString& what) {
  throw Refusal{QStringLiteral("line %1: %2").arg(line).arg(what), true};
}

// Beyond this many statements left out the file is taken for no drill file.
constexpr int kMaxSkippedStatements = 1000;

// Words of the header and machine commands that change no hole: units and
// formats (read elsewhere), tool changer, feeds, speeds, messages, modes.
bool harmlessWord(const QByteArray& t) {
  static const char* const words[] = {
      "M48", "M95", "%", "M30", "M00", "M71", "M72", "INCH", "METRIC", "FMAT", "ICI,OFF", "VER", "ATC", "DETECT",
      "OSTOP", "AFS", "BLKD", "CCW", "CP", "DN", "DTMDIST", "EXDA", "FSB", "HPCK", "LSTOP", "NCSL", "OM48",
      "PCKPARAM", "PF", "PPR", "PVS", "RC", "RD", "RH", "RP", "RSB", "SBK", "SG", "SIXM", "TCST", "UP", "G90",
      "G04", "M06", "M08", "M09", "M18", "M45", "M47", "M50", "M51", "M52", "M60", "M61", "M62", "M63", "M99",
      "M02", "G81", "G05", "Z", "TYPE", "FILE_FORMAT", "R,"};
  // Each word is matched as a prefix, so any line that begins with one counts as harmless, such as
  // "TYPE=..." or "M48" with more after it.
  for (const char* w : words)
    if (t.startsWith(w)) return true;
  // An optional block mark with nothing after it.
  return t == "/";
}

// Codes that change holes in a way this reader does not follow.
QString unsupportedCode(const QByteArray& t) {
  static const struct {
    const char* code;
    const char* what;
  } codes[] = {{"G32", "routed circle"}, {"G33", "routed circle"}, {"G34", "routed circle"},
               {"G35", "routed circle"}, {"G36", "cutter compensation"}, {"G37", "cutter compensation"},
               {"G38", "cutter compensation"}, {"G39", "cutter compensation"}, {"G40", "cutter compensation"},
               {"G41", "cutter compensation"}, {"G42", "cutter compensation"}, {"G45", "pattern copy"},
               {"G46", "pattern copy"}, {"G47", "pattern copy"}, {"G48", "pattern copy"},
               {"G82", "dual in-line package"}, {"G83", "eight-pin can"}, {"G84", "circle of holes"},
               {"G87", "routed step slot"}, {"M70", "swapped axes"}, {"M80", "mirror image in X"},
               {"M90", "mirror image in Y"}, {"M97", "drilled text"}, {"M98", "drilled text"}};
  // Codes are also matched by prefix, and the first match names the message. For example,
  // "G84X1Y2" gives "G84 (circle of holes) is not supported".
  for (const auto& c : codes)
    if (t.startsWith(c.code)) return QStringLiteral("%1 (%2) is not supported").arg(QLatin1String(c.code), QLatin1String(c.what));
  // An empty string tells line() that the statement is none of these codes.
  return {};
}

struct Line {
  QByteArray text;  // trimmed, upper case
  // The line number is 1-based and counted over every raw line, including blank and comment lines,
  // so refusals point at the real line of the file.
  int number = 0;
};

std::vector<Line> drillLines(const QByteArray& bytes) {
  std::vector<Line> out;
  int number = 0;
  for (const QByteArray& raw : bytes.split('\n')) {
    ++number;
    const QByteArray t = raw.trimmed().toUpper();
    // Lines starting with ';' are dropped here, which is why detectDrillNumbers rescans the raw
    // bytes for ";FILE_FORMAT".
    if (t.isEmpty() || t.startsWith(';')) continue;
    out.push_back({t, number});
  }
  return out;
}

// The digits (and sign) after position `at` up to the next letter.
QByteArray numberAt(const QByteArray& t, qsizetype at) {
  // Signs, points and commas are taken anywhere in the run, so "12-3" comes back whole and is
  // refused later by coordinate or decimalValue.
  qsizetype e = at;
  while (e < t.size() && (std::isdigit(static_cast<unsigned char>(t[e])) || t[e] == '.' || t[e] == ',' ||
                          t[e] == '+' || t[e] == '-'))
    ++e;
  return t.mid(at, e - at);
}

// "T<digits>...C<size>": a tool number right after the T, a number after the C.
bool toolDefinition(const QByteArray& t) {
  // A digit must follow the T directly, so "TYPE" is never read as a tool line.
  if (t.size() < 2 || t[0] != 'T' || !std::isdigit(static_cast<unsigned char>(t[1]))) return false;
  const qsizetype c = t.indexOf('C');
  // The C must be followed by a digit or a point: "T01C0.8" qualifies, while "T1C" or "T1CX" does
  // not. The C may come after other words, as in "T1F00S00C0.8".
  return c > 0 && c + 1 < t.size() && (std::isdigit(static_cast<unsigned char>(t[c + 1])) || t[c + 1] == '.');
}

// The tool number after "T"; -1 when there are no digits.
int toolNumber(const QByteArray& t, int line) {
  qsizetype i = 1;
  int n = 0, digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
    // Refusing past six digits keeps n at most 999999.
    if (++digits > 6) refuse(line, QStringLiteral("tool number too long"));
    n = n * 10 + (t[i++] - '0');
  }
  // The -1 lets callers pass over a "T" that has no digits after it.
  return digits == 0 ? -1 : n;
}

double decimalValue(const QByteArray& text, int line) {
  QByteArray t = text;
  // A comma is accepted as the decimal mark, so "0,8" reads as 0.8. The refusal quotes at most 30
  // characters of the text.
  t.replace(',', '.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) refuse(line, QStringLiteral("number '%1' cannot be read").arg(QString::fromLatin1(text.left(30))));
  return v;
}

double coordinate(const QByteArray& text, const DrillNumbers& f, int line) {
  // A point or comma in the text overrides the detected format, so "1.25" reads as 1.25 even in a
  // file with leading zeros suppressed.
  if (f.suppression == ZeroSuppression::Decimal || text.indexOf('.') >= 0 || text.indexOf(',') >= 0)
    return decimalValue(text, line);
  qsizetype k = 0;
  bool negative = false;
  // Only one sign is taken, and only at the front. A sign anywhere later fails the digit check
  // below.
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
  double v = 0;
  int count = 0;
  for (; k < text.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(text[k])))
      refuse(line, QStringLiteral("coordinate '%1' cannot be read").arg(QString::fromLatin1(text.left(30))));
    v = v * 10 + (text[k] - '0');
    ++count;
    // Stops a long run of digits before v can become infinite.
    if (v > 1e300) refuse(line, QStringLiteral("coordinate out of range"));
  }
  if (count == 0) refuse(line, QStringLiteral("coordinate without digits"));
  // With leading zeros left out, the last decimalDigits digits are the fraction: "5000" with 4
  // decimals is 0.5. Trailing and None both take the other branch. For example, a full-length None
  // number "012500" in 2:4 has count 6, is divided by 10^4 and gives 1.25.
  if (f.suppression == ZeroSuppression::Leading) {
    v /= std::pow(10.0, f.decimalDigits);
  } else {
    // The first integer-digits characters are the integer part; a shorter
    // number lost trailing zeros of the integer part too ("018" in 4:4 is 180).
    v /= std::pow(10.0, count - f.integerDigits);
  }
  return negative ? -v : v;
}

struct Cell {
  std::int64_t x, y;
  bool operator==(const Cell&) const = default;
};
struct CellHash {
  // Combines the two cell coordinates into one integer key for std::hash.
  size_t operator()(const Cell& c) const { return std::hash<std::int64_t>()(c.x * 1000003 + c.y); }
};
constexpr double kCell = 1000;
// floor is used rather than truncation so that negative coordinates get their own cells: x = -1
// lands in cell -1, not 0. A hit at x 999 (cell 0) still finds a pad at 1200 (cell 1) through the
// neighbouring-cell search.
Cell cellOf(double x, double y) { return {std::int64_t(std::floor(x / kCell)), std::int64_t(std::floor(y / kCell))}; }

// Applies drill hits to a vector owned by the caller. Removals are only marked in gone_ and
// carried out in finish(), so the indices stored in the grids stay valid while hits are applied.
class DrillApplier {
 public:
  // Every existing pad and two-point track is indexed once up front. Objects that turn into pads
  // or are added as holes are indexed one by one later.
  DrillApplier(std::vector<LayoutObject>& objects, bool vias) : objects_(objects), vias_(vias) {
    for (size_t k = 0; k < objects_.size(); ++k) index(k);
  }

  // The cases are tried in order. First, existing pads near the hit get the hole. If there are
  // none, short axis-aligned track stubs are turned into pads. If there are still none, a bare
  // hole pad is added on C2.
  void hit(double x, double y, double radius, int line) {
    std::vector<size_t> found;
    forNear(pads_, x, y, [&](size_t k) {
      const LayoutObject& o = objects_[k];
      if (o.type == Kind::Pad && !gone_[k] && std::fabs(o.x - x) <= kPadCapture && std::fabs(o.y - y) <= kPadCapture)
        found.push_back(k);
    });
    for (size_t k : found) {
      LayoutObject& o = objects_[k];
      // The hole radius goes into size2, and size1 is raised to it when smaller.
      o.size2 = float(radius);
      if (o.size1 < o.size2) o.size1 = o.size2;
    }
    if (found.empty()) {
      std::vector<size_t> tracks;
      forNear(trackMids_, x, y, [&](size_t k) {
        const LayoutObject& t = objects_[k];
        // trackMids_ still holds the entry of a track that was already turned into a pad; the type
        // check skips it.
        if (gone_[k] || t.type != Kind::Track || t.points.size() != 2) return;
        const double dx = double(t.points[1].x) - t.points[0].x, dy = double(t.points[1].y) - t.points[0].y;
        const double len = std::hypot(dx, dy);
        // A stub as long as it is wide (within 100 units) and running along an axis is taken for a
        // drawn pad. An example is a horizontal track 8000 long and 8000 wide whose midpoint lies
        // at the hit.
        if (std::fabs(len - t.width) >= 100) return;
        const bool horizontal = std::fabs(dy) < 100, vertical = std::fabs(dx) < 100;
        if (!horizontal && !vertical) return;
        const double mx = (double(t.points[0].x) + t.points[1].x) / 2, my = (double(t.points[0].y) + t.points[1].y) / 2;
        if (std::fabs(mx - x) >= kTrackCapture || std::fabs(my - y) >= kTrackCapture) return;
        tracks.push_back(k);
      });
      for (size_t k : tracks) {
        const LayoutObject& t = objects_[k];
        const bool horizontal = std::fabs(double(t.points[1].y) - t.points[0].y) < 100;
        // The pad is placed at the hit, not at the track midpoint. It keeps the track's layer,
        // gets the hole radius, and takes half the track width as its other size; the shape code
        // follows the orientation, as in drilledSlot.
        LayoutObject pad = LayoutObject::makePad({float(x), float(y)}, t.layer, horizontal ? 4 : 7, float(radius),
                                                 float(t.width / 2.0));
        pad.clearance = kDefaultClearance;
        objects_[k] = std::move(pad);
        // Re-indexed so that later hits at the same place find it as a pad.
        index(k);
        found.push_back(k);
      }
    }
    if (found.empty()) {
      if (std::fabs(x) >= kHoleLimit || std::fabs(y) >= kHoleLimit)
        refuse(line, QStringLiteral("drill hit beyond 500 mm"));
      // A hit on no copper becomes a standalone pad on C2, with both sizes set to the hole radius
      // and no clearance.
      LayoutObject hole = LayoutObject::makePad({float(x), float(y)}, Layer::C2, 1, float(radius), float(radius));
      hole.clearance = 0;
      objects_.push_back(std::move(hole));
      // gone_ must grow with objects_ so that finish() can pair them index by index.
      gone_.push_back(0);
      index(objects_.size() - 1);
      return;
    }
    // With vias enabled, pads found on both C1 and C2 merge. The first one found, which has the
    // lowest index (see forNear), becomes the via, and the rest are dropped in finish(). Pads all
    // on one of the two layers are kept as they are.
    if (vias_) {
      bool top = false, bottom = false;
      for (size_t k : found) {
        top |= objects_[k].layer == Layer::C1;
        bottom |= objects_[k].layer == Layer::C2;
      }
      if (top && bottom) {
        objects_[found.front()].via = 1;
        for (size_t n = 1; n < found.size(); ++n) gone_[found[n]] = 1;
      }
    }
  }

  // A slot or a routed path, kept as it is.
  void add(LayoutObject o) {
    // Added objects are not indexed, so later hits never attach to a slot or a route.
    objects_.push_back(std::move(o));
    gone_.push_back(0);
  }

  // Moves the kept objects into a new vector in their original order.
  void finish() {
    std::vector<LayoutObject> kept;
    kept.reserve(objects_.size());
    for (size_t k = 0; k < objects_.size(); ++k)
      if (!gone_[k]) kept.push_back(std::move(objects_[k]));
    objects_ = std::move(kept);
  }

 private:
  using Grid = std::unordered_map<Cell, std::vector<size_t>, CellHash>;
  void index(size_t k) {
    // Resizing here lets the constructor index objects before gone_ has any entries.
    if (gone_.size() <= k) gone_.resize(k + 1, 0);
    const LayoutObject& o = objects_[k];
    if (o.type == Kind::Pad) pads_[cellOf(o.x, o.y)].push_back(k);
    if (o.type == Kind::Track && o.points.size() == 2)
      trackMids_[cellOf((double(o.points[0].x) + o.points[1].x) / 2, (double(o.points[0].y) + o.points[1].y) / 2)]
          .push_back(k);
  }
  template <class Fn>
  void forNear(const Grid& grid, double x, double y, Fn fn) {
    const Cell c = cellOf(x, y);
    std::vector<size_t> seen;
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = grid.find({c.x + dx, c.y + dy});
        if (it == grid.end()) continue;
        for (size_t k : it->second) seen.push_back(k);
      }
    // Sorting and removing duplicates makes the visit order follow ascending object index rather
    // than hash-map order. That fixes which pad ends up as found.front().
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (size_t k : seen) fn(k);
  }

  // This refers to applyExcellon's working copy, not to the caller's vector.
  std::vector<LayoutObject>& objects_;
  bool vias_;
  // One flag per object; a 1 means finish() drops it.
  std::vector<std::uint8_t> gone_;
  Grid pads_, trackMids_;
};

}  // namespace

bool looksLikeExcellon(const QByteArray& bytes) {
  // Files at or above kMaxExcellonBytes are rejected before any scanning.
  if (bytes.size() >= kMaxExcellonBytes) return false;
  const std::vector<Line> lines = drillLines(bytes);
  // A file that opens with the header mark is one, even without tools: it
  // drills nothing.
  if (!lines.empty() && lines.front().text == "M48") return true;
  // Failing the header test, a single tool definition anywhere is enough.
  for (const Line& l : lines)
    if (toolDefinition(l.text)) return true;
  return false;
}

namespace {

// Any METRIC or M71 in any line, in the header or the body, makes the file metric.
bool metricIn(const std::vector<Line>& lines) {
  for (const Line& l : lines)
    if (l.text.contains("METRIC") || l.text.contains("M71")) return true;
  return false;
}

// Only lines that start with X and contain a Y are measured, taking the digits after X and after
// Y.
std::optional<ZeroSuppression> suppressionIn(const std::vector<Line>& lines) {
  // Of the X and Y values (sign left off): points, lengths, zeros at either end.
  bool any = false, decimal = false, sameLength = true, anyStarts0 = false, anyEnds0 = false;
  qsizetype firstLength = 0;
  auto note = [&](const QByteArray& t, qsizetype at) {
    qsizetype e = at;
    while (e < t.size() && (std::isdigit(static_cast<unsigned char>(t[e])) || t[e] == '.' || t[e] == ',' ||
                            t[e] == '+' || t[e] == '-'))
      ++e;
    // The sign is skipped so that "-0250" and "0250" measure the same.
    if (at < e && (t[at] == '+' || t[at] == '-')) ++at;
    const qsizetype length = e - at;
    if (!any) firstLength = length;
    any = true;
    for (qsizetype k = at; k < e; ++k) decimal |= t[k] == '.' || t[k] == ',';
    sameLength &= length == firstLength;
    anyStarts0 |= length > 0 && t[at] == '0';
    anyEnds0 |= length > 0 && t[e - 1] == '0';
  };
  for (const Line& l : lines) {
    if (!l.text.startsWith('X')) continue;
    const qsizetype y = l.text.indexOf('Y');
    if (y < 0) continue;
    note(l.text, 1);
    note(l.text, y + 1);
  }
  if (!any) return std::nullopt;
  // A point seen anywhere wins. Digit runs all of one length mean nothing was suppressed. Runs
  // that never start with 0 while some end with 0 mean leading zeros were dropped: "2500" and
  // "125" give Leading. The reverse pattern gives Trailing. Mixed evidence gives no answer.
  if (decimal) return ZeroSuppression::Decimal;
  if (sameLength) return ZeroSuppression::None;
  if (!anyStarts0 && anyEnds0) return ZeroSuppression::Leading;
  if (anyStarts0 && !anyEnds0) return ZeroSuppression::Trailing;
  return std::nullopt;
}

}  // namespace

bool detectMetric(const QByteArray& bytes) { return metricIn(drillLines(bytes)); }

std::optional<ZeroSuppression> detectSuppression(const QByteArray& bytes) { return suppressionIn(drillLines(bytes)); }

// The coordinate guess comes first, then a FILE_FORMAT comment for the digit counts, then a
// fixed-length check. Last, an LZ or TZ word in an INCH or METRIC line overrides all of these
// except Decimal.
DrillNumbers detectDrillNumbers(const QByteArray& bytes) {
  // The lines once for every question below.
  const std::vector<Line> lines = drillLines(bytes);
  DrillNumbers n;
  n.metric = metricIn(lines);
  n.suppression = suppressionIn(lines).value_or(ZeroSuppression::None);
  // The defaults are 3:3 for metric files and 2:4 for inch files.
  n.integerDigits = n.metric ? 3 : 2;
  n.decimalDigits = n.metric ? 3 : 4;
  // A comment ";FILE_FORMAT=i:d" gives the digits.
  for (const QByteArray& raw : bytes.left(20000).split('\n')) {
    QByteArray t = raw.trimmed().toUpper();
    t.replace(' ', "");
    // Only the first 20000 bytes are searched. With spaces removed, ";FILE_FORMAT=" is 13
    // characters, so the string is exactly 16 long with the pair at positions 13 to 15: "2:4"
    // passes, "2:10" does not. The last matching comment wins.
    if (!t.startsWith(";FILE_FORMAT=") || t.size() != 16 || t[14] != ':') continue;
    const char i = t[13], d = t[15];
    if (i < '1' || i > '9' || d < '1' || d > '9') continue;
    n.integerDigits = i - '0';
    n.decimalDigits = d - '0';
  }
  // Numbers all of one length shorter than the format cannot be written
  // without suppression: leading zeros were left out, as is usual.
  if (n.suppression == ZeroSuppression::None) {
    // Only the first X...Y line is checked. In 2:4 a full number has six digits, so "X2500Y1250",
    // with four, marks leading zeros as suppressed.
    for (const Line& l : lines) {
      if (!l.text.startsWith('X') || l.text.indexOf('Y') < 0) continue;
      QByteArray v = numberAt(l.text, 1);
      if (v.startsWith('+') || v.startsWith('-')) v.remove(0, 1);
      if (v.size() < n.integerDigits + n.decimalDigits) n.suppression = ZeroSuppression::Leading;
      break;
    }
  }
  // The header's word wins over guessing: "LZ" keeps leading zeros (the
  // trailing ones are omitted), "TZ" keeps trailing zeros.
  if (n.suppression != ZeroSuppression::Decimal) {
    for (const Line& l : lines) {
      if (!(l.text.startsWith("INCH") || l.text.startsWith("METRIC"))) continue;
      // When both words appear, TZ is checked last and wins.
      if (l.text.contains(",LZ")) n.suppression = ZeroSuppression::Trailing;
      if (l.text.contains(",TZ")) n.suppression = ZeroSuppression::Leading;
    }
  }
  return n;
}

namespace {

// The value after `letter` in the line (from `from` on), if any.
std::optional<QByteArray> wordAt(const QByteArray& t, char letter, qsizetype from = 0) {
  // Only the first occurrence of the letter is used. With no digits after it the result is empty,
  // and the coordinate readers refuse it.
  const qsizetype at = t.indexOf(letter, from);
  if (at < 0) return std::nullopt;
  return numberAt(t, at + 1);
}

// Drill hits, drilled slots, routed paths, repeats and patterns of one file.
class DrillWalk {
 public:
  // scale_ turns file millimetres or inches into board units.
  DrillWalk(const DrillImportOptions& options, DrillApplier& applier)
      : numbers_(options.numbers), scale_(options.numbers.metric ? kUnitsPerMm : kUnitsPerInch), applier_(applier) {}

  // This first pass over all lines makes a tool known even when it is defined after its first use.
  // A definition that cannot be read is stored per tool and refused only when that tool drills.
  void tools(const std::vector<Line>& lines) {
    for (const Line& l : lines) {
      if (!toolDefinition(l.text)) continue;
      const int n = toolNumber(l.text, l.number);
      if (n < 0) continue;
      try {
        const QByteArray d = numberAt(l.text, l.text.indexOf('C') + 1);
        const double units = decimalValue(d, l.number) * scale_;
        if (!(units <= kHoleLimit)) refuse(l.number, QStringLiteral("tool T%1 is larger than 500 mm").arg(n));
        // Diameters below 5 units are raised to 5. A later good definition clears an earlier
        // error; a later bad one outweighs an earlier good diameter, because radius() checks the
        // errors first.
        diameters_[n] = std::max(5.0, units);
        toolErrors_.erase(n);
      } catch (const Refusal& r) {
        // Only a hit with the tool makes this an error.
        toolErrors_[n] = r.message;
      }
    }
  }

  // Incremental mode refuses the file. Tool, zero-set, pattern, router and repeat words are
  // handled before the unsupported list and the motion logic. A statement that matches none of
  // these and does not move is refused as unknown.
  void line(const Line& l) {
    const QByteArray& t = l.text;
    line_ = l.number;
    if (t.startsWith("G91") || t.startsWith("ICI,ON"))
      refuseFile(line_, QStringLiteral("incremental coordinates are not supported"));
    if (t.startsWith('T') && t.size() > 1 && std::isdigit(static_cast<unsigned char>(t[1]))) {
      selectTool(toolNumber(t, line_));
      return;
    }
    if (t.startsWith("G93")) {  // zero set: later coordinates are relative to it
      const double x = value(wordAt(t, 'X'), 0), y = value(wordAt(t, 'Y'), 0);
      // The new origin is the value as written, not added to the old origin. moveTo adds it to
      // every later X and Y.
      originX_ = x;
      originY_ = y;
      return;
    }
    if (t.startsWith("M25")) {  // a pattern starts
      pattern_.clear();
      recording_ = true;
      return;
    }
    if (t.startsWith("M01")) {
      recording_ = false;
      return;
    }
    if (t.startsWith("M02") && (t.contains('X') || t.contains('Y'))) {  // the pattern again, moved
      const double dx = value(wordAt(t, 'X'), 0), dy = value(wordAt(t, 'Y'), 0);
      // The pattern is copied because drill() appends to pattern_ while recording, which would
      // grow the vector being looped over. Every moved hole is checked first, so a pattern that
      // would leave the board drills none of its holes.
      const std::vector<Hit> again = pattern_;
      for (const Hit& h : again) checkHole(h.x + dx, h.y + dy);
      for (const Hit& h : again) drill(h.x + dx, h.y + dy, h.radius);
      return;
    }
    if (t.startsWith("M15")) {
      down_ = true;
      // With the tool down, the routed path starts at the current position.
      path_ = {{float(x_), float(y_)}};
      return;
    }
    if (t.startsWith("M16") || t.startsWith("M17")) {
      endPath();
      return;
    }
    // Both words end routing and return to plain drill hits.
    if (t.startsWith("G05") || t.startsWith("G81")) {
      endPath();
      routing_ = false;
      return;
    }
    if (t.startsWith('R') && t.size() > 1 && std::isdigit(static_cast<unsigned char>(t[1]))) {
      repeatHit(t);
      return;
    }
    if (const QString unsupported = unsupportedCode(t); !unsupported.isEmpty()) refuse(line_, unsupported);
    int g = -1;
    // Only the third character counts, so "G00" to "G03" give motions 0 to 3. "G04" gives 4 and
    // sets no motion, and a bare "G0" gives -1.
    if (t.startsWith("G0")) g = t.size() > 2 ? t[2] - '0' : -1;
    if (g >= 0 && g <= 3) {
      routing_ = true;
      motion_ = g;
    }
    // "G85" splits a line into the slot's start and end, as in "X1Y1G85X2Y1".
    const qsizetype slot = t.indexOf("G85");
    const bool hasX = t.contains('X'), hasY = t.contains('Y');
    const bool moves = t.startsWith('X') || t.startsWith('Y') || (g >= 0 && g <= 3);
    // A statement that does not move is accepted only as a motion word, a tool definition or a
    // harmless word.
    if (!moves || (!hasX && !hasY)) {
      if (!(g >= 0 && g <= 3) && !toolDefinition(t) && !harmlessWord(t))
        refuse(line_, QStringLiteral("unknown code '%1'").arg(QString::fromLatin1(t.left(30))));
      return;
    }
    const QByteArray first = slot >= 0 ? t.left(slot) : t;
    moveTo(first);
    if (slot >= 0) {
      const double ax = x_, ay = y_;
      moveTo(t.mid(slot + 3));
      drilledSlot(ax, ay, x_, y_);
      return;
    }
    // In drill mode every move drills. In route mode a move only extends the path while the tool
    // is down, and G00 moves without cutting.
    if (!routing_) {
      drill(x_, y_, radius());
      return;
    }
    if (down_ && motion_ != 0) {
      if (motion_ == 1) {
        path_.push_back({float(x_), float(y_)});
      } else {
        arc(t);
      }
    }
  }

  // Closes a path still open at the end of the file; like any endPath, this can refuse.
  void finish() { endPath(); }

  // Holes, slots and routed paths made.
  int made() const { return made_; }

 private:
  struct Hit {
    double x, y, radius;
  };

  double value(const std::optional<QByteArray>& text, double absent) {
    if (!text) return absent;
    // For example, in a metric file "1.5" becomes 1.5 times kUnitsPerMm.
    const double v = coordinate(*text, numbers_, line_) * scale_;
    if (!std::isfinite(v) || std::fabs(v) > kMaxImportCoordinate) refuse(line_, QStringLiteral("coordinate beyond 1 m"));
    return v;
  }

  // A statement that cannot be read moves nothing.
  void moveTo(const QByteArray& t) {
    // Both new coordinates are worked out in locals before any member changes. A missing X or Y
    // keeps that axis as it was.
    double x = x_, y = y_;
    if (const auto vx = wordAt(t, 'X')) x = value(vx, 0) + originX_;
    if (const auto vy = wordAt(t, 'Y')) y = value(vy, 0) + originY_;
    if (std::fabs(x) > kMaxImportCoordinate || std::fabs(y) > kMaxImportCoordinate)
      refuse(line_, QStringLiteral("coordinate beyond 1 m"));
    // The previous position is kept as the start of an arc.
    lastX_ = x_;
    lastY_ = y_;
    x_ = x;
    y_ = y;
  }

  void selectTool(int n) {
    // Any open path is ended first, so it is routed with the old tool's width.
    endPath();
    // T0 puts the tool away, unless the file defines a tool 0.
    const bool defined = diameters_.count(n) || toolErrors_.count(n);
    // -1 means no tool is selected; radius() then refuses any hit.
    tool_ = n == 0 && !defined ? -1 : n;
  }

  double radius() {
    if (tool_ < 0) refuse(line_, QStringLiteral("drill hit before any tool was selected"));
    if (const auto e = toolErrors_.find(tool_); e != toolErrors_.end())
      refuse(line_, QStringLiteral("tool T%1 cannot be used: %2").arg(tool_).arg(e->second));
    const auto d = diameters_.find(tool_);
    // An undefined tool number falls back to kDefaultToolDiameter. A diameter of 8000 gives radius
    // 4000, and 8001 also gives 4000 after rounding half to even.
    return roundHalfEven((d == diameters_.end() ? kDefaultToolDiameter : d->second) / 2);
  }

  void drill(double x, double y, double r) {
    checkHole(x, y);
    // The hit is stored with its absolute position and radius so that M02 can replay it.
    if (recording_) pattern_.push_back({x, y, r});
    applier_.hit(x, y, r, line_);
    ++made_;
  }

  // A hole can lie anywhere on the board, which is at most 500 mm.
  void checkHole(double x, double y) const {
    if (!(std::fabs(x) < kHoleLimit && std::fabs(y) < kHoleLimit)) refuse(line_, QStringLiteral("drill hit beyond 500 mm"));
  }

  // "R<n>X<dx>Y<dy>": n more hits, each moved on from the one before.
  void repeatHit(const QByteArray& t) {
    qsizetype i = 1;
    int n = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && n < 100000) n = n * 10 + (t[i++] - '0');
    if (n > 10000) refuse(line_, QStringLiteral("more than 10 000 repeated holes"));
    // The steps are read without the G93 origin. The radius is read before anything moves, so a
    // refused tool leaves the position unchanged. With a step of 2540 units from (0,0), R3 drills
    // at 2540, 5080 and 7620 and leaves the position on the last.
    const double dx = value(wordAt(t, 'X'), 0), dy = value(wordAt(t, 'Y'), 0);
    const double r = radius();
    // The holes lie on a line: its far end decides whether all fit.
    checkHole(x_ + n * dx, y_ + n * dy);
    for (int k = 0; k < n; ++k) {
      x_ += dx;
      y_ += dy;
      drill(x_, y_, r);
    }
  }

  // A slot drilled from a to b: an oblong pad where one fits exactly,
  // otherwise the slot's outline as a milled track on layer O.
  void drilledSlot(double ax, double ay, double bx, double by) {
    const double r = radius();
    const double len = std::hypot(bx - ax, by - ay);
    const bool horizontal = std::fabs(by - ay) < 1, vertical = std::fabs(bx - ax) < 1;
    // Take r 4000 from (0,0) to (8000,0): the length 8000 equals 2r within 1 unit and the slot is
    // horizontal, so it becomes one pad on C2 centred at (4000,0). Any other slot becomes a route
    // of width 2r.
    if ((horizontal || vertical) && std::fabs(len - 2 * r) < 1) {
      LayoutObject pad = LayoutObject::makePad({float((ax + bx) / 2), float((ay + by) / 2)}, Layer::C2,
                                               horizontal ? 4 : 7, float(r), float(r));
      pad.clearance = kDefaultClearance;
      applier_.add(std::move(pad));
      ++made_;
      return;
    }
    route({{float(ax), float(ay)}, {float(bx), float(by)}}, r);
  }

  // An arc of the routed path to the current point: "A" gives the radius,
  // or I and J the centre from the start.
  void arc(const QByteArray& t) {
    // The arc runs from the position before this move to the current one.
    const double ax = lastX_, ay = lastY_, bx = x_, by = y_;
    const bool ccw = motion_ == 3;
    double cx = 0, cy = 0;
    if (const auto a = wordAt(t, 'A')) {
      // The A value goes through decimalValue, so it reads as a plain decimal whatever the zero
      // suppression, and is then scaled.
      const double r = std::fabs(decimalValue(*a, line_) * scale_);
      const double mx = (ax + bx) / 2, my = (ay + by) / 2, half = std::hypot(bx - ax, by - ay) / 2;
      // Take (0,0) to (20000,0) with radius 10000: half is 10000, h is 0, and the centre is
      // (10000,0), a half turn. A radius more than 1 unit short of half the chord is refused;
      // within that tolerance h is clamped to 0.
      if (half == 0 || r < half - 1) refuse(line_, QStringLiteral("routed arc with a radius too small for its ends"));
      const double h = std::sqrt(std::max(0.0, r * r - half * half));
      const double ux = (bx - ax) / (2 * half), uy = (by - ay) / (2 * half);
      // The centre on the left of the chord for anticlockwise arcs of at most half a turn.
      cx = mx + (ccw ? -uy : uy) * h;
      cy = my + (ccw ? ux : -ux) * h;
    } else {
      cx = ax + value(wordAt(t, 'I'), 0);
      cy = ay + value(wordAt(t, 'J'), 0);
    }
    const double r = std::hypot(ax - cx, ay - cy);
    double a0 = std::atan2(ay - cy, ax - cx), a1 = std::atan2(by - cy, bx - cx);
    double sweep = ccw ? a1 - a0 : a0 - a1;
    while (sweep <= 0) sweep += 2 * std::numbers::pi;
    // Each segment spans at most 5 degrees, with between 1 and 72 segments; a quarter turn gives
    // 18.
    const int n = std::clamp(int(std::ceil(sweep / (std::numbers::pi / 36))), 1, 72);
    for (int k = 1; k <= n; ++k) {
      const double a = a0 + (ccw ? 1 : -1) * sweep * k / n;
      path_.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
    }
    // The last point is set to the exact end, so rounding in cos and sin leaves no gap to the next
    // segment.
    path_.back() = {float(bx), float(by)};
  }

  void endPath() {
    // A path needs two points to be routed. radius() can refuse here, for example when the path
    // was cut with no tool selected.
    if (down_ && path_.size() >= 2) route(std::move(path_), radius());
    path_.clear();
    down_ = false;
  }

  // A milled path: a track of the tool's width on layer O.
  void route(std::vector<PointF> points, double r) {
    // The track width is the tool diameter rounded to an integer.
    LayoutObject track = LayoutObject::makeTrack(roundToInt32(2 * r), Layer::O);
    track.clearance = kDefaultClearance;
    track.points = std::move(points);
    applier_.add(std::move(track));
    ++made_;
  }

  DrillNumbers numbers_;
  double scale_;
  DrillApplier& applier_;
  std::map<int, double> diameters_;
  std::map<int, QString> toolErrors_;
  int tool_ = -1;  // none
  int line_ = 0;
  // Current and previous positions in board units, plus the G93 origin.
  double x_ = 0, y_ = 0, lastX_ = 0, lastY_ = 0, originX_ = 0, originY_ = 0;
  // routing_ is set in G00 to G03 mode, down_ while the tool is lowered by M15, and recording_
  // between M25 and M01.
  bool routing_ = false, down_ = false, recording_ = false;
  int motion_ = 0;
  int made_ = 0;
  std::vector<PointF> path_;
  std::vector<Hit> pattern_;
};

}  // namespace

// The file is applied to a copy of objects. The caller's vector and skipped change only when the
// empty string is returned; otherwise the string names the reason.
QString applyExcellon(const QByteArray& bytes, const DrillImportOptions& options, std::vector<LayoutObject>& objects,
                      QStringList* skipped) {
  if (bytes.size() >= kMaxExcellonBytes) return QStringLiteral("the file is larger than 1 000 000 bytes");
  QStringList left;
  try {
    const std::vector<Line> lines = drillLines(bytes);
    std::vector<LayoutObject> work = objects;
    DrillApplier applier(work, options.createVias);
    DrillWalk walk(options, applier);
    walk.tools(lines);
    // A definition in the body selects its tool as well.
    for (const Line& l : lines) {
      try {
        walk.line(l);
      } catch (const Refusal& r) {
        // A fatal refusal skips the rest of the file and becomes its error in the outer handler.
        if (r.fatal) throw;
        if (left.size() >= kMaxSkippedStatements)
          throw Refusal{QStringLiteral("more than %1 statements cannot be read").arg(kMaxSkippedStatements)};
        left << r.message;
      }
    }
    walk.finish();
    // Nothing usable and something unreadable: this is no drill file we can read.
    if (walk.made() == 0 && !left.isEmpty()) return left.join(QStringLiteral("; "));
    applier.finish();
    objects = std::move(work);
  } catch (const Refusal& r) {
    return r.message;
  } catch (const std::bad_alloc&) {
    return QStringLiteral("the file needs more memory than is available");
  }
  // skipped is written only on success.
  if (skipped) *skipped = left;
  return {};
}

}  // namespace tracora
