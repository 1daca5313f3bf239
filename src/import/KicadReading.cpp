// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/KicadReading.h"

#include <QString>
#include <charconv>

#include "model/Ansi.h"

namespace tracora::kicad {

// The atom at i must be a plain decimal number and nothing more. On failure `out` keeps its old
// value, and the first error message is kept in `state`.
bool number(const SNode& list, size_t i, double& out, ReadState& state) {
  const std::string* atom = list.atomAt(i);
  const QString where = QString::fromUtf8(std::string(list.head()).c_str());
  if (!atom) return state.fail(QStringLiteral("a number is missing in (%1 ...)").arg(where));
  const char* begin = atom->data();
  const char* end = begin + atom->size();
  // std::from_chars does not accept a leading '+', so it is skipped here. A lone "+" leaves
  // nothing to parse and fails below.
  if (begin != end && *begin == '+') ++begin;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, v);
  // Requiring ptr == end refuses trailing text such as "1.5mm". The isfinite test refuses "inf"
  // and "nan", which from_chars accepts.
  if (ec != std::errc() || ptr != end || !std::isfinite(v))
    return state.fail(QStringLiteral("\"%1\" in (%2 ...) is not a number").arg(QString::fromUtf8(atom->c_str()), where));
  if (std::fabs(v) > kMaxMillimetres)
    return state.fail(QStringLiteral("%1 in (%2 ...) is out of range").arg(QString::fromUtf8(atom->c_str()), where));
  out = v;
  return true;
}

// Only a missing atom is silent. An atom that is present but bad records an error through fail and
// still yields `fallback`, so callers must look at state.error.
double optionalNumber(const SNode& list, size_t i, double fallback, ReadState& state) {
  if (!list.atomAt(i)) return fallback;
  double v = fallback;
  return number(list, i, v, state) ? v : fallback;
}

double angleOf(const SNode& at, ReadState& state) {
  const std::string* word = at.atomAt(3);
  // A fourth atom of "locked" or "unlocked" means no angle was given, so (at 1 2 locked) turns by
  // 0.
  if (!word || *word == "unlocked" || *word == "locked") return 0;
  return optionalNumber(at, 3, 0, state);
}

bool pointOf(const SNode* node, PointD& out, ReadState& state) {
  if (!node) return state.fail(QStringLiteral("a position is missing"));
  double x = 0, y = 0;
  if (!number(*node, 1, x, state) || !number(*node, 2, y, state)) return false;
  out = boardPoint(x, y);
  return true;
}

// Example: -90 becomes 270 after fmod and the shift, giving 270000. 359.9999 rounds to 360000,
// which the last line wraps to 0.
std::int32_t thousandths(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360;
  std::int32_t t = std::int32_t(std::lround(d * 1000));
  return t >= 360000 ? t - 360000 : t;
}

std::uint8_t tracoraLayer(std::string_view n) {
  if (n == "F.Cu") return Layer::C1;
  if (n == "B.Cu") return Layer::C2;
  if (n == "In1.Cu") return Layer::I1;
  if (n == "In2.Cu") return Layer::I2;
  if (n == "F.SilkS" || n == "F.Silkscreen") return Layer::S1;
  if (n == "B.SilkS" || n == "B.Silkscreen") return Layer::S2;
  if (n == "Edge.Cuts") return Layer::O;
  return 0;
}

std::string ansiText(const std::string& utf8) {
  std::string s = toAnsi(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
  // The limit counts bytes after the ANSI conversion, not UTF-8 bytes.
  if (s.size() > kMaxStringBytes) s.resize(kMaxStringBytes);
  return s;
}

double strokeWidth(const SNode& item, ReadState& state) {
  const SNode* w = item.child("width");
  if (!w)
    if (const SNode* stroke = item.child("stroke")) w = stroke->child("width");
  if (!w) return 0;
  const double v = optionalNumber(*w, 1, 0, state);
  // A missing width gives 0, and a negative width is clamped to 0.
  return v < 0 ? 0 : v;
}

}  // namespace tracora::kicad
