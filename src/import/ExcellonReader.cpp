// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExcellonReader.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "GerberReader.h"
#include "model/Rounding.h"
#include "model/Units.h"

namespace tracora {
namespace {

constexpr double kUnitsPerInch = 254000.0;
constexpr double kDefaultToolDiameter = 8000;
constexpr double kPadCapture = 300;
constexpr double kTrackCapture = 100;
constexpr double kHoleLimit = 5000000;

struct Refusal {
  QString message;
};
[[noreturn]] void refuse(int line, const QString& what) {
  throw Refusal{QStringLiteral("line %1: %2").arg(line).arg(what)};
}

struct Line {
  QByteArray text;  // trimmed, upper case
  int number = 0;
};

std::vector<Line> drillLines(const QByteArray& bytes) {
  std::vector<Line> out;
  int number = 0;
  for (const QByteArray& raw : bytes.split('\n')) {
    ++number;
    const QByteArray t = raw.trimmed().toUpper();
    if (t.isEmpty() || t.startsWith(';')) continue;
    out.push_back({t, number});
  }
  return out;
}

// The digits (and sign) after position `at` up to the next letter.
QByteArray numberAt(const QByteArray& t, qsizetype at) {
  qsizetype e = at;
  while (e < t.size() && (std::isdigit(static_cast<unsigned char>(t[e])) || t[e] == '.' || t[e] == ',' ||
                          t[e] == '+' || t[e] == '-'))
    ++e;
  return t.mid(at, e - at);
}

bool toolDefinition(const QByteArray& t) { return t.startsWith('T') && t.indexOf('C') > 0; }

// The tool number after "T"; -1 when there are no digits.
int toolNumber(const QByteArray& t, int line) {
  qsizetype i = 1;
  int n = 0, digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
    if (++digits > 6) refuse(line, QStringLiteral("tool number too long"));
    n = n * 10 + (t[i++] - '0');
  }
  return digits == 0 ? -1 : n;
}

double decimalValue(const QByteArray& text, int line) {
  QByteArray t = text;
  t.replace(',', '.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) refuse(line, QStringLiteral("number '%1' cannot be read").arg(QString::fromLatin1(text.left(30))));
  return v;
}

double coordinate(const QByteArray& text, const DrillNumbers& f, int line) {
  if (f.suppression == ZeroSuppression::Decimal || text.indexOf('.') >= 0 || text.indexOf(',') >= 0)
    return decimalValue(text, line);
  qsizetype k = 0;
  bool negative = false;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
  double v = 0;
  int count = 0;
  for (; k < text.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(text[k])))
      refuse(line, QStringLiteral("coordinate '%1' cannot be read").arg(QString::fromLatin1(text.left(30))));
    v = v * 10 + (text[k] - '0');
    ++count;
    if (v > 1e300) refuse(line, QStringLiteral("coordinate out of range"));
  }
  if (count == 0) refuse(line, QStringLiteral("coordinate without digits"));
  if (f.suppression == ZeroSuppression::Leading) {
    v /= std::pow(10.0, f.decimalDigits);
  } else {
    // The first integer-digits characters are the integer part.
    v /= std::pow(10.0, std::max(0, count - f.integerDigits));
  }
  return negative ? -v : v;
}

struct Cell {
  std::int64_t x, y;
  bool operator==(const Cell&) const = default;
};
struct CellHash {
  size_t operator()(const Cell& c) const { return std::hash<std::int64_t>()(c.x * 1000003 + c.y); }
};
constexpr double kCell = 1000;
Cell cellOf(double x, double y) { return {std::int64_t(std::floor(x / kCell)), std::int64_t(std::floor(y / kCell))}; }

class DrillApplier {
 public:
  DrillApplier(std::vector<LayoutObject>& objects, bool vias) : objects_(objects), vias_(vias) {
    for (size_t k = 0; k < objects_.size(); ++k) index(k);
  }

  void hit(double x, double y, double radius, int line) {
    std::vector<size_t> found;
    forNear(pads_, x, y, [&](size_t k) {
      const LayoutObject& o = objects_[k];
      if (o.type == Kind::Pad && !gone_[k] && std::fabs(o.x - x) <= kPadCapture && std::fabs(o.y - y) <= kPadCapture)
        found.push_back(k);
    });
    for (size_t k : found) {
      LayoutObject& o = objects_[k];
      o.size2 = float(radius);
      if (o.size1 < o.size2) o.size1 = o.size2;
    }
    if (found.empty()) {
      std::vector<size_t> tracks;
      forNear(trackMids_, x, y, [&](size_t k) {
        const LayoutObject& t = objects_[k];
        if (gone_[k] || t.type != Kind::Track || t.points.size() != 2) return;
        const double dx = double(t.points[1].x) - t.points[0].x, dy = double(t.points[1].y) - t.points[0].y;
        const double len = std::hypot(dx, dy);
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
        LayoutObject pad = LayoutObject::makePad({float(x), float(y)}, t.layer, horizontal ? 4 : 7, float(radius),
                                                 float(t.width / 2.0));
        pad.clearance = kDefaultClearance;
        objects_[k] = std::move(pad);
        index(k);
        found.push_back(k);
      }
    }
    if (found.empty()) {
      if (std::fabs(x) >= kHoleLimit || std::fabs(y) >= kHoleLimit)
        refuse(line, QStringLiteral("drill hit beyond 500 mm"));
      LayoutObject hole = LayoutObject::makePad({float(x), float(y)}, Layer::C2, 1, float(radius), float(radius));
      hole.clearance = 0;
      objects_.push_back(std::move(hole));
      gone_.push_back(0);
      index(objects_.size() - 1);
      return;
    }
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
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (size_t k : seen) fn(k);
  }

  std::vector<LayoutObject>& objects_;
  bool vias_;
  std::vector<std::uint8_t> gone_;
  Grid pads_, trackMids_;
};

}  // namespace

bool looksLikeExcellon(const QByteArray& bytes) {
  if (bytes.size() >= kMaxExcellonBytes) return false;
  for (const Line& l : drillLines(bytes))
    if (toolDefinition(l.text)) return true;
  return false;
}

bool detectMetric(const QByteArray& bytes) {
  for (const Line& l : drillLines(bytes))
    if (l.text.contains("METRIC") || l.text.contains("M71")) return true;
  return false;
}

std::optional<ZeroSuppression> detectSuppression(const QByteArray& bytes) {
  QList<QByteArray> values;
  for (const Line& l : drillLines(bytes)) {
    if (!l.text.startsWith('X')) continue;
    const qsizetype y = l.text.indexOf('Y');
    if (y < 0) continue;
    auto digits = [](QByteArray v) {
      if (v.startsWith('+') || v.startsWith('-')) v.remove(0, 1);
      return v;
    };
    values << digits(numberAt(l.text, 1)) << digits(numberAt(l.text, y + 1));
  }
  if (values.isEmpty()) return std::nullopt;
  bool decimal = false, sameLength = true, anyStarts0 = false, anyEnds0 = false;
  for (const QByteArray& v : values) {
    decimal |= v.contains('.') || v.contains(',');
    sameLength &= v.size() == values.front().size();
    anyStarts0 |= v.startsWith('0');
    anyEnds0 |= v.endsWith('0');
  }
  if (decimal) return ZeroSuppression::Decimal;
  if (sameLength) return ZeroSuppression::None;
  if (!anyStarts0 && anyEnds0) return ZeroSuppression::Leading;
  if (anyStarts0 && !anyEnds0) return ZeroSuppression::Trailing;
  return std::nullopt;
}

DrillNumbers detectDrillNumbers(const QByteArray& bytes) {
  DrillNumbers n;
  n.metric = detectMetric(bytes);
  n.suppression = detectSuppression(bytes).value_or(ZeroSuppression::None);
  n.integerDigits = n.metric ? 3 : 2;
  n.decimalDigits = n.metric ? 3 : 4;
  // A comment ";FILE_FORMAT=i:d" gives the digits.
  for (const QByteArray& raw : bytes.left(20000).split('\n')) {
    QByteArray t = raw.trimmed().toUpper();
    t.replace(' ', "");
    if (!t.startsWith(";FILE_FORMAT=") || t.size() != 16 || t[14] != ':') continue;
    const char i = t[13], d = t[15];
    if (i < '1' || i > '9' || d < '1' || d > '9') continue;
    n.integerDigits = i - '0';
    n.decimalDigits = d - '0';
  }
  // The header's word wins over guessing: "LZ" keeps leading zeros (the
  // trailing ones are omitted), "TZ" keeps trailing zeros.
  if (n.suppression != ZeroSuppression::Decimal) {
    for (const Line& l : drillLines(bytes)) {
      if (!(l.text.startsWith("INCH") || l.text.startsWith("METRIC"))) continue;
      if (l.text.contains(",LZ")) n.suppression = ZeroSuppression::Trailing;
      if (l.text.contains(",TZ")) n.suppression = ZeroSuppression::Leading;
    }
  }
  return n;
}

QString applyExcellon(const QByteArray& bytes, const DrillImportOptions& options, std::vector<LayoutObject>& objects) {
  if (bytes.size() >= kMaxExcellonBytes) return QStringLiteral("the file is larger than 1 000 000 bytes");
  try {
    const std::vector<Line> lines = drillLines(bytes);
    const double scale = options.numbers.metric ? kUnitsPerMm : kUnitsPerInch;
    std::vector<double> diameters(size_t(kMaxDrillTools) + 1, kDefaultToolDiameter);
    for (const Line& l : lines) {
      if (!toolDefinition(l.text)) continue;
      const int n = toolNumber(l.text, l.number);
      if (n < 1 || n > kMaxDrillTools)
        refuse(l.number, QStringLiteral("tool number %1 is outside 1 to %2").arg(n).arg(kMaxDrillTools));
      const QByteArray d = numberAt(l.text, l.text.indexOf('C') + 1);
      const double units = decimalValue(d, l.number) * scale;
      if (units > kHoleLimit) refuse(l.number, QStringLiteral("tool T%1 is larger than 500 mm").arg(n));
      diameters[size_t(n)] = std::max(5.0, units);
    }
    std::vector<LayoutObject> work = objects;
    DrillApplier applier(work, options.createVias);
    double x = 0, y = 0, radius = 0;
    bool haveTool = false;
    for (const Line& l : lines) {
      const QByteArray& t = l.text;
      if (t.contains("G85")) refuse(l.number, QStringLiteral("drilled slots (G85) are not supported"));
      if (t.startsWith("M15") || t.startsWith("G00") || t.startsWith("G01") || t.startsWith("G02") ||
          t.startsWith("G03"))
        refuse(l.number, QStringLiteral("routing (%1) is not supported").arg(QString::fromLatin1(t.left(3))));
      if (t.startsWith('R') && t.size() > 1 && std::isdigit(static_cast<unsigned char>(t[1])))
        refuse(l.number, QStringLiteral("repeated holes (R) are not supported"));
      if (t.startsWith("G91") || t.startsWith("ICI,ON"))
        refuse(l.number, QStringLiteral("incremental coordinates are not supported"));
      if (t.startsWith('T')) {
        const int n = toolNumber(t, l.number);
        if (n < 0) continue;
        if (n == 0) {
          haveTool = false;
          continue;
        }
        if (n > kMaxDrillTools)
          refuse(l.number, QStringLiteral("tool number %1 is outside 1 to %2").arg(n).arg(kMaxDrillTools));
        radius = roundHalfEven(diameters[size_t(n)] / 2);
        haveTool = true;
        continue;
      }
      const bool startsX = t.startsWith('X'), startsY = t.startsWith('Y');
      if (!startsX && !startsY) continue;
      if (startsX) x = coordinate(numberAt(t, 1), options.numbers, l.number) * scale;
      const qsizetype yAt = t.indexOf('Y');
      if (yAt >= 0) y = coordinate(numberAt(t, yAt + 1), options.numbers, l.number) * scale;
      if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxImportCoordinate ||
          std::fabs(y) > kMaxImportCoordinate)
        refuse(l.number, QStringLiteral("coordinate beyond 1 m"));
      if (!haveTool) refuse(l.number, QStringLiteral("drill hit before any tool was selected"));
      applier.hit(x, y, radius, l.number);
    }
    applier.finish();
    objects = std::move(work);
  } catch (const Refusal& r) {
    return r.message;
  } catch (const std::bad_alloc&) {
    return QStringLiteral("the file needs more memory than is available");
  }
  return {};
}

}  // namespace tracora
