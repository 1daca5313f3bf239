// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/DrillHits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "cam/OutputFrame.h"
#include "fab/PrimitiveMatch.h"
#include "import/ExcellonReader.h"

namespace tracora {
namespace {

// 10000 units per mm: one unit is 0.1 µm.
constexpr double kUnitsPerMm = 10000;
// 500 units is 0.05 mm.
constexpr double kCoveredWithin = 500;  // a hole this close inside a bigger one is drilled by it
// Reading stops with an error once this many hits are stored, which bounds memory on a huge file.
constexpr size_t kMaxHits = 20'000'000;

// The file's text is read as plain bytes: no copies of lines or numbers.
using Text = std::string_view;

// Space plus the control characters \t \n \v \f \r.
constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

Text trimmed(Text t) {
  while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
  return t;
}

// An empty view when at is at or past the end, where substr would throw for at > size.
Text after(Text t, size_t at) { return at < t.size() ? t.substr(at) : Text(); }

// from_chars rejects a leading '+', so it is dropped first. The whole text must be consumed,
// non-empty and finite: "1.5x", "" and "inf" all give nullopt.
std::optional<double> plainNumber(Text t) {
  if (t.starts_with('+')) t.remove_prefix(1);
  double v = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
  return error == std::errc() && end == t.data() + t.size() && !t.empty() && std::isfinite(v)
             ? std::optional<double>(v)
             : std::nullopt;
}

// Reads an Excellon file one line at a time. The tool diameters, the selected tool and the last
// coordinate carry over from line to line, so each hit takes the tool and the missing axis from
// earlier lines.
class HitReader {
 public:
  explicit HitReader(const QByteArray& bytes)
      : text_(bytes.constData(), size_t(bytes.size())), numbers_(detectDrillNumbers(bytes)) {}

  DrillHits run() {
    // Metric files give mm times 10000 units; otherwise inches times 254000 units.
    const double unit = numbers_.metric ? kUnitsPerMm : 25.4 * kUnitsPerMm;
    bool header = false;
    int lineNumber = 0;
    // The loop runs while start <= size, so a last line with no newline is still read. After a
    // final newline the extra pass sees an empty line and skips it. find returning npos is clamped
    // to the end by min.
    for (size_t start = 0; start <= text_.size();) {
      const size_t end = std::min(text_.find('\n', start), text_.size());
      const Text line = trimmed(text_.substr(start, end - start));
      start = end + 1;
      ++lineNumber;
      if (line.empty() || line.starts_with(';')) continue;
      // Between M48 and % or M95, tool lines only define diameters, and coordinate lines are
      // ignored.
      if (line == "M48") {
        header = true;
        continue;
      }
      if (line == "%" || line == "M95") {
        header = false;
        continue;
      }
      // End of program: anything after M30 or M00 is not read.
      if (line == "M30" || line == "M00") break;
      // Parses "T3C0.8" as tool 3 with diameter 0.8 times unit. A tool number of more than 9
      // digits is left as 0, so the int cannot overflow.
      if (line.starts_with('T')) {
        size_t k = 1;
        while (k < line.size() && line[k] >= '0' && line[k] <= '9') ++k;
        int tool = 0;
        if (k - 1 <= 9)
          for (size_t i = 1; i < k; ++i) tool = tool * 10 + (line[i] - '0');
        const size_t c = line.find('C', k);
        if (c != Text::npos) {
          size_t e = c + 1;
          while (e < line.size() && ((line[e] >= '0' && line[e] <= '9') || line[e] == '.')) ++e;
          const std::optional<double> d = plainNumber(line.substr(c + 1, e - c - 1));
          if (!d) return fail(lineNumber, "unreadable tool diameter");
          diameters_[tool] = *d * unit;
        }
        // In the body, selecting a tool needs a known diameter, except T0. A hit after T0 without
        // a diameter for tool 0 then fails as a hole without a tool.
        if (!header) {
          if (!diameters_.contains(tool) && tool != 0) return fail(lineNumber, "tool without a diameter");
          tool_ = tool;
        }
        continue;
      }
      // In the body, only lines starting with X or Y are hits; other commands are skipped.
      if (header || !(line.starts_with('X') || line.starts_with('Y'))) continue;
      // With G85, the text before it is the slot's start and the text after it is the end. The end
      // point takes its missing axis from the start point, since both share last_.
      const size_t g85 = line.find("G85");
      std::optional<PointD> a = point(line.substr(0, g85), unit);
      if (!a) return fail(lineNumber, "unreadable coordinates");
      DrillHit h{*a, *a, 0, false};
      if (g85 != Text::npos) {
        const std::optional<PointD> b = point(after(line, g85 + 3), unit);
        if (!b) return fail(lineNumber, "unreadable slot end");
        h.end = *b;
        h.slot = true;
      }
      auto d = diameters_.find(tool_);
      if (d == diameters_.end()) return fail(lineNumber, "a hole without a tool");
      h.diameter = d->second;
      if (result_.hits.size() >= kMaxHits) return fail(lineNumber, "too many holes");
      result_.hits.push_back(h);
    }
    return std::move(result_);
  }

 private:
  // The hits read before the failing line stay in the result, next to the error.
  DrillHits fail(int line, const char* why) {
    result_.error = QStringLiteral("line %1: %2").arg(line).arg(QLatin1String(why));
    return std::move(result_);
  }

  // A number with a dot is read as a plain decimal. Without one it is a fixed-format digit string,
  // scaled by the file's decimal digits. Text longer than 20 characters is refused.
  std::optional<double> coordinate(Text t, double unit) const {
    if (t.empty() || t.size() > 20) return std::nullopt;
    if (t.find('.') != Text::npos) {
      const std::optional<double> v = plainNumber(t);
      return v ? std::optional<double>(*v * unit) : std::nullopt;
    }
    const bool negative = t.starts_with('-');
    if (negative || t.starts_with('+')) t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    double digits = 0;
    for (char c : t) {
      if (c < '0' || c > '9') return std::nullopt;
      digits = digits * 10 + (c - '0');
    }
    // Trailing zeros left out: the digits given are the leading ones.
    if (numbers_.suppression == ZeroSuppression::Trailing)
      for (size_t n = t.size(); n < size_t(numbers_.integerDigits + numbers_.decimalDigits); ++n) digits *= 10;
    // Format 2.4 with trailing zeros suppressed: "15" is padded to 150000, giving 15.0000. With
    // leading zeros suppressed, "15" stays 15 and gives 0.0015.
    const double v = digits / std::pow(10.0, numbers_.decimalDigits) * unit;
    return negative ? -v : v;
  }

  // "X…Y…", either one may be left out (it keeps its last value).
  std::optional<PointD> point(Text t, double unit) {
    // X, if present, must begin the text; without X, Y must begin it. "Y5X3" is therefore refused.
    const size_t x = t.find('X'), y = t.find('Y');
    if ((x != Text::npos && x > 0) || (x == Text::npos && y != 0)) return std::nullopt;
    if (x != Text::npos) {
      const std::optional<double> v =
          coordinate(y != Text::npos && y > x ? t.substr(x + 1, y - x - 1) : after(t, x + 1), unit);
      if (!v) return std::nullopt;
      last_.x = *v;
    }
    if (y != Text::npos) {
      const std::optional<double> v = coordinate(after(t, y + 1), unit);
      if (!v) return std::nullopt;
      last_.y = *v;
    }
    return last_;
  }

  Text text_;
  DrillNumbers numbers_;
  std::map<int, double> diameters_;
  // -1 means no tool yet. Parsed tool numbers are never negative, so a hit before any selection
  // finds no diameter and fails.
  int tool_ = -1;
  PointD last_;
  DrillHits result_;
};

QString mm(double units) { return QString::number(units / kUnitsPerMm, 'f', 3); }

// A square tolerance window: each axis is checked on its own.
bool near(PointD a, PointD b, double t) { return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t; }

// A slot read in the opposite direction matches too.
bool sameHit(const DrillHit& e, const DrillHit& r, double t) {
  if (e.slot != r.slot || std::fabs(e.diameter - r.diameter) > t) return false;
  return (near(e.start, r.start, t) && near(e.end, r.end, t)) || (near(e.start, r.end, t) && near(e.end, r.start, t));
}

}  // namespace

DrillHits readDrillHits(const QByteArray& bytes) { return HitReader(bytes).run(); }

std::vector<DrillHit> expectedDrillHits(const Board& board, const ExcellonOptions& options, bool useOrigin) {
  // The frame is built from the board header, the origin choice and whether the file is a bottom
  // Gerber drill file; at() maps each board point through it.
  const OutputFrame frame = OutputFrame::forBoard(board.header, useOrigin, options.side == DrillSide::BottomGerber);
  auto at = [&](PointF p) { return PointD{double(frame.x(p.x)), double(frame.y(p.y))}; };
  std::vector<DrillHit> out;
  for (const LayoutObject& o : board.objects) {
    // Holes of pads on copper and on the outline; never on the silkscreen.
    if (o.type != Kind::Pad || !(isCopperLayer(o.layer) || o.layer == Layer::O)) continue;
    if (o.via ? !options.vias : !options.simpleHoles) continue;
    // size2 is the hole radius. Holes whose doubled size rounds to zero are skipped.
    const double diameter = 2.0 * double(o.size2);
    if (!(std::nearbyint(diameter) > 0)) continue;
    // A hole at least as large as the pad leaves bare copper. A bare hole or a hole on the outline
    // counts as unplated.
    const bool bare = std::nearbyint(o.size2) >= std::nearbyint(o.size1);
    const bool plated = o.layer != Layer::O && !bare;
    if (options.plating == DrillPlating::Plated && !plated) continue;
    if (options.plating == DrillPlating::Unplated && plated) continue;
    // The slot vector runs from the centre to one end, so the slot spans the centre minus it to
    // the centre plus it.
    if (o.slot.x != 0 || o.slot.y != 0) {
      // A pad's own slot runs the drill along its centre line, whatever the options say.
      const PointF from{float(double(o.x) - o.slot.x), float(double(o.y) - o.slot.y)};
      const PointF to{float(double(o.x) + o.slot.x), float(double(o.y) + o.slot.y)};
      out.push_back({at(from), at(to), diameter, true});
      continue;
    }
    // With drilled slots on, a bare oblong pad (form 4 or 7) with two points is drilled as a slot
    // between them; otherwise it is a round hole.
    const bool slot = options.drilledSlots && (o.form == 4 || o.form == 7) && bare && o.points.size() >= 2;
    if (slot)
      out.push_back({at(o.points[0]), at(o.points[1]), diameter, true});
    else
      out.push_back({at({o.x, o.y}), at({o.x, o.y}), diameter, false});
  }
  return out;
}

double drillTolerance(const DrillNumberFormat& format) {
  // Every unit writes a fixed last digit: 3.2 and 3.3 hundredths of a mm,
  // 2.4 thousandths of an inch.
  const double step = format.unit == DrillUnit::Inch24 ? 254 : 100;
  // One digit step is 100 units for 0.01 mm, or 254 units for 0.001 inch. Half a step plus
  // kMatchTolerance covers the rounding the writer does.
  return kMatchTolerance + step / 2;
}

QString describeHit(const DrillHit& h) {
  if (h.slot)
    return QStringLiteral("slot %1 mm from %2 to %3").arg(mm(h.diameter), placeText(h.start), placeText(h.end));
  return QStringLiteral("hole %1 mm at %2").arg(mm(h.diameter), placeText(h.start));
}

DrillMismatch matchDrillHits(const std::vector<DrillHit>& expected, const std::vector<DrillHit>& read,
                             double tolerance) {
  // The file's hits by x of their start.
  std::vector<size_t> byX(read.size());
  for (size_t k = 0; k < read.size(); ++k) byX[k] = k;
  // Sorting read indices by start x lets from() jump with lower_bound to the first candidate in a
  // window.
  std::sort(byX.begin(), byX.end(), [&](size_t a, size_t b) { return read[a].start.x < read[b].start.x; });
  double widest = 0;
  // The widest read hole bounds how far a covering hole can be from the hole it covers.
  for (const DrillHit& h : read) widest = std::max(widest, h.diameter);
  auto from = [&](double x) {
    return std::lower_bound(byX.begin(), byX.end(), x, [&](size_t k, double v) { return read[k].start.x < v; });
  };
  std::vector<char> used(read.size(), 0);
  std::vector<const DrillHit*> left;
  for (const DrillHit& e : expected) {
    bool found = false;
    // Both ends of the expected hit are searched, because a read slot may have its start at either
    // end. The first unused match is claimed, so each read hit serves at most one expected hit.
    for (double x : {e.start.x, e.end.x}) {
      for (auto it = from(x - tolerance); !found && it != byX.end() && read[*it].start.x <= x + tolerance; ++it)
        if (!used[*it] && sameHit(e, read[*it], tolerance)) used[*it] = 1, found = true;
    }
    if (!found) left.push_back(&e);
  }
  DrillMismatch m;
  for (const DrillHit* e : left) {
    // Drilled by a bigger round hole of the file around it.
    bool covered = false;
    // An expected round hole counts as drilled when its edge lies less than 0.05 mm beyond a round
    // read hole of at least its diameter. For example, a 10000-unit hole at distance 1500 from a
    // 6000-unit hole gives 1500 + 3000 - 5000 = -500 < 500. The covering hole is not marked used.
    const double reach = widest / 2 + kCoveredWithin;
    for (auto it = from(e->start.x - reach); !covered && !e->slot && it != byX.end() &&
                                             read[*it].start.x <= e->start.x + reach;
         ++it) {
      const DrillHit& r = read[*it];
      if (r.slot || r.diameter + tolerance < e->diameter) continue;
      const double d = std::hypot(r.start.x - e->start.x, r.start.y - e->start.y);
      covered = d + e->diameter / 2 - r.diameter / 2 < kCoveredWithin;
    }
    if (!covered) m.missing << describeHit(*e);
  }
  // Read hits that no expected hole claimed are reported as extra, even when they cover a missing
  // one.
  for (size_t k = 0; k < read.size(); ++k)
    if (!used[k]) m.extra << describeHit(read[k]);
  return m;
}

}  // namespace tracora
