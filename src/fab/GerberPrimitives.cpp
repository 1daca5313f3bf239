// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/GerberPrimitives.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "checks/ParallelChunks.h"

namespace tracora {
namespace {

// About 1 GB of primitives; a step and repeat beyond it is refused.
constexpr size_t kMaxPrimitives = 10'000'000;
constexpr double kUnitsPerMm = 10000;

// The C locale's classes, without a call per character.
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The characters of a number after its letter: one look-up each.
constexpr std::array<bool, 256> kNumberChars = [] {
  std::array<bool, 256> t{};
  for (char c : std::string_view("0123456789+-.")) t[static_cast<unsigned char>(c)] = true;
  return t;
}();

struct Aperture {
  ApertureShape shape = ApertureShape::Circle;
  double sizeX = 0, sizeY = 0;  // units
  bool operator==(const Aperture&) const = default;
};

// The digits at p, up to eight of them, read at once (p has eight bytes):
// their value in *v, and where they end.
const char* leadingDigits(const char* p, std::uint64_t* v) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  std::uint64_t bytes;
  std::memcpy(&bytes, p, 8);
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
  const std::uint64_t x = bytes ^ (0x30 * kOnes);  // digits become their values
  // A byte is no digit when its value is 10 or more, or its high bit is set.
  const std::uint64_t notDigit = (((x & (0x7f * kOnes)) + (0x76 * kOnes)) | x) & (0x80 * kOnes);
  const int n = notDigit ? std::countr_zero(notDigit) / 8 : 8;
  if (n == 0) return p;
  // As the last n digits of eight, the first ones made zero; then pairs,
  // fours and eights joined.
  std::uint64_t d = x << (8 * (8 - n));
  d = d * 10 + (d >> 8);
  d = (((d & 0x000000FF000000FF) * 0x000F424000000064) + (((d >> 16) & 0x000000FF000000FF) * 0x0000271000000001)) >> 32;
  *v = d;
  return p + n;
}

std::optional<double> number(std::string_view s) {
  if (s.empty() || s.size() > 40) return std::nullopt;
  const std::string t(s);
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::vector<std::string_view> split(std::string_view s, char by) {
  std::vector<std::string_view> out;
  for (size_t start = 0;;) {
    const size_t at = s.find(by, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// All a reader knows from the text read so far.
struct ReaderState {
  struct Repeat {
    int nx = 1, ny = 1;
    double dx = 0, dy = 0;
    size_t first = 0;
    bool operator==(const Repeat&) const = default;
  };

  std::map<int, Aperture> apertures_;
  std::optional<Repeat> repeat_;
  std::vector<PointD> contour_;
  PointD current_;
  int selectedNumber_ = -1;
  int mode_ = 1, lastOperation_ = 2, decimals_ = 4, integers_ = 3;
  bool inch_ = false, clear_ = false, inRegion_ = false, multiQuadrant_ = false, formatSet_ = false;
  bool trailingZeros_ = false, ended_ = false;
  double unitsPerDigit_ = 1;
  bool operator==(const ReaderState&) const = default;
};

class Reader : private ReaderState {
 public:
  // About one primitive for every 25 bytes of a file.
  explicit Reader(size_t bytes) { result_.primitives.reserve(bytes / 25); }

  // Reads the words and blocks of the text from `i` until one would start
  // at or after `stop`, an error or the end of the file; gives the place
  // where it stopped.
  size_t scan(std::string_view text, size_t i, size_t stop) {
    stop = std::min(stop, text.size());
    while (i < stop && result_.error.isEmpty() && !ended_) {
      const char ch = text[i];
      if (ch == '%') {
        const size_t end = text.find('%', i + 1);
        if (end == std::string_view::npos) {
          fail("an extended command is not closed");
          return text.size();
        }
        for (std::string_view block : split(text.substr(i + 1, end - i - 1), '*')) {
          block = trimmed(block);
          if (!block.empty()) extended(block, text.substr(i + 1, end - i - 1));
          if (block.starts_with("AM")) break;  // the macro's body belongs to it
        }
        i = end + 1;
      } else if (ch == '*' || isSpace(ch)) {
        ++i;
      } else {
        const size_t end = text.find('*', i);
        if (end == std::string_view::npos) {
          fail("a command is not closed by '*'");
          return text.size();
        }
        word(trimmed(text.substr(i, end - i)));
        i = end + 1;
      }
    }
    return i;
  }

  // The whole file read: what it draws, or why not.
  GerberPrimitives finish() {
    if (result_.error.isEmpty() && !ended_) fail("the file ends without M02");
    closeRepeat();
    return std::move(result_);
  }

  GerberPrimitives run(std::string_view text) {
    scan(text, 0, text.size());
    return finish();
  }

  // What a piece of a file read from here on needs to know: this reader's
  // state without its primitives.
  Reader carriedOn() const {
    Reader r(0);
    static_cast<ReaderState&>(r) = *this;
    r.selected_ = selectedNumber_ < 0 ? nullptr : &r.apertures_.at(selectedNumber_);
    return r;
  }

  // Everything that decides how the rest of a file reads is the same.
  bool sameState(const Reader& o) const {
    return static_cast<const ReaderState&>(*this) == static_cast<const ReaderState&>(o) && !repeat_ && result_.error.isEmpty() &&
           o.result_.error.isEmpty();
  }

  // Read ahead of a piece only to guess the state it starts in: errors
  // are no errors there.
  void setGuessing(bool on) { guessing_ = on; }
  bool clear() const { return clear_; }
  bool multiQuadrant() const { return multiQuadrant_; }
  void setPolarity(bool clear) { clear_ = clear; }
  void setQuadrants(bool multi) { multiQuadrant_ = multi; }
  void dropPrimitives() { result_.primitives.clear(); }
  // Room for a piece: a little more than a whole file's share, as the
  // primitives crowd more densely in some places than in others.
  void reserve(size_t bytes) { result_.primitives.reserve(bytes / 20); }
  bool stopped() const { return !result_.error.isEmpty() || ended_; }
  std::vector<GerberPrimitive>& primitives() { return result_.primitives; }

 private:
  static std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
  }

  void fail(const QString& why) {
    if (result_.error.isEmpty() && !guessing_) result_.error = why;
  }

  double unitsPerFileUnit() const { return inch_ ? 25.4 * kUnitsPerMm : kUnitsPerMm; }
  void rescale() { unitsPerDigit_ = unitsPerFileUnit() / std::pow(10.0, decimals_); }

  void extended(std::string_view b, std::string_view whole) {
    if (b.starts_with("FS")) {
      const size_t x = b.find('X');
      if (x == std::string_view::npos || x + 2 >= b.size() || !isDigit(b[x + 2])) {
        fail("unreadable format statement");
        return;
      }
      decimals_ = b[x + 2] - '0';
      trailingZeros_ = b.find('T') != std::string_view::npos && b.find('T') < x;
      integers_ = b[x + 1] - '0';
      formatSet_ = true;
      rescale();
    } else if (b == "MOMM") {
      inch_ = false;
      rescale();
    } else if (b == "MOIN") {
      inch_ = true;
      rescale();
    } else if (b == "LPD") {
      clear_ = false;
    } else if (b == "LPC") {
      clear_ = true;
    } else if (b.starts_with("AD")) {
      apertureDefinition(b.substr(2));
    } else if (b.starts_with("AM")) {
      // Macro apertures are flashed as such; their shapes are not expanded.
      (void)whole;
    } else if (b.starts_with("SR")) {
      stepAndRepeat(b.substr(2));
    }
    // LN, TF, TA, TD, TO, IP, OF, ...: no geometry of their own here.
  }

  void apertureDefinition(std::string_view d) {
    if (d.empty() || d[0] != 'D') return (void)fail("unreadable aperture definition");
    size_t k = 1;
    while (k < d.size() && isDigit(d[k])) ++k;
    const std::optional<double> n = number(d.substr(1, k - 1));
    if (!n || *n < 10 || *n > 1e9) return (void)fail("unreadable aperture number");
    const std::string_view rest = d.substr(k);
    const size_t comma = rest.find(',');
    const std::string_view type = rest.substr(0, comma);
    std::vector<double> p;
    if (comma != std::string_view::npos) {
      for (std::string_view v : split(rest.substr(comma + 1), 'X')) {
        const std::optional<double> q = number(v);
        if (!q || *q < 0) return (void)fail("unreadable aperture size");
        p.push_back(*q * unitsPerFileUnit());
      }
    }
    Aperture a;
    if (type == "C" && !p.empty()) {
      a = {ApertureShape::Circle, p[0], p[0]};
    } else if ((type == "R" || type == "O") && p.size() >= 2) {
      a = {type == "R" ? ApertureShape::Rectangle : ApertureShape::Obround, p[0], p[1]};
    } else if (type == "P" && p.size() >= 2) {
      a = {ApertureShape::Polygon, p[0], p[1] / unitsPerFileUnit()};
    } else if (type == "C" || type == "R" || type == "O" || type == "P") {
      return (void)fail("aperture without its sizes");
    } else {
      a = {ApertureShape::Macro, 0, 0};
    }
    // A definition again replaces the aperture in place: a selection stays valid.
    apertures_[int(*n)] = a;
  }

  void stepAndRepeat(std::string_view s) {
    closeRepeat();
    if (s.empty()) return;
    double v[4] = {1, 1, 0, 0};
    const char letters[4] = {'X', 'Y', 'I', 'J'};
    for (int k = 0; k < 4; ++k) {
      const size_t at = s.find(letters[k]);
      if (at == std::string_view::npos) continue;
      size_t end = at + 1;
      while (end < s.size() && !isLetter(s[end])) ++end;
      const std::optional<double> q = number(s.substr(at + 1, end - at - 1));
      if (!q) return (void)fail("unreadable step and repeat");
      v[k] = *q;
    }
    if (v[0] < 1 || v[1] < 1 || v[0] * v[1] > 1e6) return (void)fail("step and repeat out of range");
    repeat_ = {int(v[0]), int(v[1]), v[2] * unitsPerFileUnit(), v[3] * unitsPerFileUnit(),
               result_.primitives.size()};
  }

  void closeRepeat() {
    if (!repeat_) return;
    const Repeat r = *repeat_;
    repeat_.reset();
    const size_t from = r.first, to = result_.primitives.size();
    if (double(to - from) * r.nx * r.ny > double(kMaxPrimitives)) return (void)fail("too many primitives");
    for (int ix = 0; ix < r.nx; ++ix)
      for (int iy = 0; iy < r.ny; ++iy) {
        if (ix == 0 && iy == 0) continue;
        const PointD d{ix * r.dx, iy * r.dy};
        for (size_t k = from; k < to; ++k) {
          GerberPrimitive p = result_.primitives[k];
          for (PointD* q : {&p.a, &p.b, &p.c}) *q = {q->x + d.x, q->y + d.y};
          for (PointD& q : p.contour) q = {q.x + d.x, q.y + d.y};
          result_.primitives.push_back(std::move(p));
        }
      }
  }

  // Units of a coordinate whose digits (sign left off) were read as v.
  double coordinateUnits(bool negative, std::uint64_t v, size_t digits) const {
    double scale = unitsPerDigit_;
    // Trailing zeros left out: the digits given are the leading ones.
    for (size_t n = digits; trailingZeros_ && n < size_t(integers_ + decimals_); ++n) scale *= 10;
    const double d = double(std::int64_t(v));
    return (negative ? -d : d) * scale;
  }

  // A coordinate with a decimal point or signs inside: the rare, slow way.
  std::optional<double> coordinate(std::string_view digits) const {
    if (digits.empty() || digits.size() > 20) return std::nullopt;
    if (digits.find('.') != std::string_view::npos) {
      const std::optional<double> v = number(digits);
      return v ? std::optional<double>(*v * unitsPerFileUnit()) : std::nullopt;
    }
    const bool negative = digits[0] == '-';
    if (digits[0] == '-' || digits[0] == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + std::uint64_t(c - '0');
    }
    return coordinateUnits(negative, v, digits.size());
  }

  // One word, its letters and numbers read in one pass over the bytes: the
  // number after a letter is the longest run of digits, signs and points.
  void word(std::string_view w) {
    if (w.starts_with("G04") || w.starts_with("G4 ")) return;
    double value[4] = {0, 0, 0, 0};  // X, Y, I, J
    unsigned given = 0;              // bit k: value[k] read
    int d = -1;
    const char* p = w.data();
    const char* const e = p + w.size();
    while (p < e) {
      const char letter = *p++;
      // A sign, then digits; anything else of a number goes the slow way.
      const char* const start = p;
      const bool negative = p < e && *p == '-';
      const bool signed_ = p < e && (*p == '-' || *p == '+');
      if (signed_) ++p;
      const char* const digits = p;
      std::uint64_t v = 0;
      if (e - p >= 8) p = leadingDigits(p, &v);
      while (p < e && static_cast<unsigned char>(*p - '0') <= 9) v = v * 10 + std::uint64_t(*p++ - '0');
      const bool plain = p == e || !kNumberChars[static_cast<unsigned char>(*p)];
      if (!plain)
        while (p < e && kNumberChars[static_cast<unsigned char>(*p)]) ++p;
      const size_t count = size_t(p - digits), length = size_t(p - start);
      if (letter == 'G' || letter == 'D' || letter == 'M') {
        const bool readable = plain && !signed_ && count > 0 && count <= 9;
        const int c = int(v);
        if (letter == 'G') {
          if (!readable) return (void)fail("unreadable G code");
          gCode(c);
        } else if (letter == 'D') {
          if (!readable) return (void)fail("unreadable D code");
          d = c;
        } else {
          if (readable && (c == 2 || c == 0 || c == 1)) ended_ = true;
          return;
        }
      } else if (letter == 'X' || letter == 'Y' || letter == 'I' || letter == 'J') {
        if (!formatSet_) return (void)fail("coordinates before the format statement");
        const int k = letter == 'X' ? 0 : letter == 'Y' ? 1 : letter == 'I' ? 2 : 3;
        if (plain && count > 0 && length <= 20) {
          value[k] = coordinateUnits(negative, v, count);
        } else {
          const std::optional<double> c = plain ? std::nullopt : coordinate({start, length});
          if (!c) return (void)fail("unreadable coordinate");
          value[k] = *c;
        }
        given |= 1u << k;
      } else if (letter == 'N') {
        // line numbers
      } else {
        return (void)fail(QStringLiteral("unknown code '%1'").arg(QChar(letter)));
      }
    }
    const bool x = given & 1, y = given & 2;
    const PointD to{x ? value[0] : current_.x, y ? value[1] : current_.y};
    if (d >= 10) {
      auto it = apertures_.find(d);
      if (it == apertures_.end()) return (void)fail(QStringLiteral("aperture D%1 is not defined").arg(d));
      selected_ = &it->second;
      selectedNumber_ = d;
      return;
    }
    if (d < 0 && (x || y)) d = lastOperation_;  // modal coordinates
    if (d == 1) {
      lastOperation_ = 1;
      interpolate(to, given & 4 ? value[2] : 0, given & 8 ? value[3] : 0);
    } else if (d == 2) {
      lastOperation_ = 2;
      if (inRegion_) closeContour();
      current_ = to;
      if (inRegion_) contour_.push_back(current_);
    } else if (d == 3) {
      lastOperation_ = 3;
      current_ = to;
      flash();
    }
  }

  void gCode(int g) {
    switch (g) {
      case 1: case 2: case 3: mode_ = g; break;
      case 36:
        inRegion_ = true;
        contour_.clear();
        contour_.push_back(current_);
        break;
      case 37:
        closeContour();
        inRegion_ = false;
        break;
      case 74: multiQuadrant_ = false; break;
      case 75: multiQuadrant_ = true; break;
      case 70: inch_ = true, rescale(); break;
      case 71: inch_ = false, rescale(); break;
      default: break;  // G54, G90, G91 ... change no geometry here
    }
  }

  const Aperture* selected() {
    if (!selected_) fail("drawing without an aperture");
    return selected_;
  }

  bool room() {
    if (result_.primitives.size() < kMaxPrimitives) return true;
    fail("too many primitives");
    return false;
  }

  void flash() {
    if (inRegion_) return (void)fail("flash inside a region");
    const Aperture* a = selected();
    if (!a || !room()) return;
    GerberPrimitive& p = result_.primitives.emplace_back();  // built in place: millions of them
    p.kind = PrimitiveKind::Flash;
    p.clear = clear_;
    p.shape = a->shape;
    p.sizeX = a->sizeX;
    p.sizeY = a->sizeY;
    p.a = current_;
  }

  // The centre of a circular move to `to`: relative offsets (i, j) in
  // multi-quadrant mode; in single-quadrant mode the signs that give equal
  // radii.
  PointD arcCentre(PointD to, double i, double j) const {
    if (multiQuadrant_) return {current_.x + i, current_.y + j};
    PointD best{current_.x + i, current_.y + j};
    double bestMismatch = 1e300;
    for (int sx : {1, -1})
      for (int sy : {1, -1}) {
        const PointD c{current_.x + sx * std::fabs(i), current_.y + sy * std::fabs(j)};
        const double m = std::fabs(std::hypot(current_.x - c.x, current_.y - c.y) - std::hypot(to.x - c.x, to.y - c.y));
        if (m < bestMismatch) bestMismatch = m, best = c;
      }
    return best;
  }

  void interpolate(PointD to, double i, double j) {
    const bool circular = mode_ == 2 || mode_ == 3;
    PointD from = current_, centre{};
    if (circular) {
      centre = arcCentre(to, i, j);
      if (mode_ == 2) std::swap(from, to);  // clockwise from a to b is counter-clockwise from b to a
    }
    if (inRegion_) {
      if (circular) {
        std::vector<PointD> pts = arcChordPoints(from, to, centre);
        if (mode_ == 2) std::reverse(pts.begin(), pts.end());
        contour_.insert(contour_.end(), pts.begin() + 1, pts.end());
      } else {
        contour_.push_back(to);
      }
      current_ = mode_ == 2 ? from : to;
      return;
    }
    const Aperture* a = selected();
    if (!a || !room()) return;
    if (a->shape != ApertureShape::Circle) return (void)fail("a draw with an aperture that is not round");
    GerberPrimitive& p = result_.primitives.emplace_back();
    p.kind = circular ? PrimitiveKind::Arc : PrimitiveKind::Draw;
    p.clear = clear_;
    p.sizeX = p.sizeY = a->sizeX;
    p.a = from;
    p.b = to;
    p.c = centre;
    current_ = mode_ == 2 ? from : to;
  }

  void closeContour() {
    if (contour_.size() >= 3 && room()) {
      GerberPrimitive p;
      p.kind = PrimitiveKind::Region;
      p.clear = clear_;
      if (contour_.back() == contour_.front()) contour_.pop_back();
      // A copy of its own size: the contour's buffer serves the next region.
      p.contour.assign(contour_.begin(), contour_.end());
      result_.primitives.push_back(std::move(p));
    }
    contour_.clear();
  }

  GerberPrimitives result_;
  const Aperture* selected_ = nullptr;  // in apertures_, by selectedNumber_
  bool guessing_ = false;
};

}  // namespace

std::vector<PointD> arcChordPoints(PointD a, PointD b, PointD c, double chordError) {
  const double r = std::hypot(a.x - c.x, a.y - c.y);
  const double a0 = std::atan2(a.y - c.y, a.x - c.x);
  double sweep = std::atan2(b.y - c.y, b.x - c.x) - a0;
  while (sweep <= 1e-12) sweep += 2 * std::numbers::pi;
  if (std::hypot(a.x - b.x, a.y - b.y) < 1e-9) sweep = 2 * std::numbers::pi;
  const double step = r > chordError ? 2 * std::acos(1 - chordError / r) : std::numbers::pi / 4;
  const int n = std::clamp(int(std::ceil(sweep / step)), 4, 100000);
  std::vector<PointD> out;
  out.reserve(size_t(n) + 1);
  out.push_back(a);
  for (int k = 1; k < n; ++k) {
    const double t = a0 + sweep * k / n;
    out.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  out.push_back(b);
  return out;
}

namespace {

constexpr size_t kPieceBytes = size_t(1) << 20;  // smaller files are read in one piece
constexpr size_t kGuessBytes = 4096;             // read before a piece to guess its state

// Where the polarity or the quadrant mode changes, in the order of the file.
struct Switches {
  std::vector<std::pair<size_t, bool>> clear, multiQuadrant;

  explicit Switches(std::string_view text, size_t from) {
    for (size_t at = text.find("%LP", from); at != std::string_view::npos; at = text.find("%LP", at + 3))
      if (at + 3 < text.size() && (text[at + 3] == 'C' || text[at + 3] == 'D')) clear.emplace_back(at, text[at + 3] == 'C');
    for (size_t at = text.find("G7", from); at != std::string_view::npos; at = text.find("G7", at + 2))
      if (at + 3 < text.size() && (text[at + 2] == '4' || text[at + 2] == '5') && !isDigit(text[at + 3]))
        multiQuadrant.emplace_back(at, text[at + 2] == '5');
  }

  // The last switch before `at`, or `otherwise`.
  static bool before(const std::vector<std::pair<size_t, bool>>& switches, size_t at, bool otherwise) {
    auto it = std::lower_bound(switches.begin(), switches.end(), std::pair{at, false});
    return it == switches.begin() ? otherwise : std::prev(it)->second;
  }
};

}  // namespace

// The file cut into pieces before aperture selections, read side by side.
// A piece starts from a guess of the state the text before it leaves (the
// polarity and quadrant switches before it, a few lines read ahead of it);
// where the piece before it ends elsewhere or in another state, the piece
// is read again from there. The result is the one reader's, always.
GerberPrimitives readGerberPrimitivesInPieces(const QByteArray& bytes, size_t pieces, unsigned jobs) {
  const std::string_view text(bytes.constData(), size_t(bytes.size()));
  auto whole = [&] { return Reader(text.size()).run(text); };
  // Step and repeat counts the primitives before it: one reader.
  if (pieces < 2 || text.find("%SR") != std::string_view::npos) return whole();
  const size_t firstCoordinate = text.find("\nX");
  if (firstCoordinate == std::string_view::npos) return whole();
  // The first piece keeps room for the whole file: the others join it.
  Reader head(text.size());
  const size_t body = head.scan(text, 0, firstCoordinate + 1);
  std::vector<size_t> cuts{body};
  for (size_t k = 1; k < pieces && !head.stopped(); ++k) {
    const size_t at = text.find("\nG54D", std::max(body + (text.size() - body) * k / pieces, cuts.back()));
    if (at == std::string_view::npos) break;
    cuts.push_back(at + 1);
  }
  cuts.push_back(text.size());
  const size_t n = cuts.size() - 1;
  if (n < 2) {
    head.reserve(text.size());
    head.scan(text, body, text.size());
    return head.finish();
  }

  const Switches switches(text, body);
  std::vector<Reader> readers, starts;
  readers.reserve(n);
  starts.reserve(n);
  readers.push_back(std::move(head));
  starts.push_back(readers[0].carriedOn());
  for (size_t k = 1; k < n; ++k) {
    Reader r = starts[0].carriedOn();
    size_t from = std::max(cuts[k] - std::min(cuts[k], kGuessBytes), body);
    from = std::min(text.find('\n', from), cuts[k] - 1) + 1;
    r.setPolarity(Switches::before(switches.clear, from, starts[0].clear()));
    r.setQuadrants(Switches::before(switches.multiQuadrant, from, starts[0].multiQuadrant()));
    r.setGuessing(true);
    r.scan(text, from, cuts[k]);
    r.setGuessing(false);
    r.dropPrimitives();
    r.reserve(cuts[k + 1] - cuts[k]);
    starts.push_back(r.carriedOn());
    readers.push_back(std::move(r));
  }
  std::vector<size_t> ends(n);
  forEachChunk(
      n, 1, jobs, [&](size_t k, size_t, size_t) { ends[k] = readers[k].scan(text, cuts[k], cuts[k + 1]); },
      [](size_t) { return true; });

  // Joined in order; `last` is the last piece the one reader would reach.
  size_t last = 0, total = readers[0].primitives().size();
  for (size_t k = 1; k < n && !readers[k - 1].stopped(); ++k) {
    if (ends[k - 1] != cuts[k] || !readers[k - 1].sameState(starts[k])) {
      readers[k] = readers[k - 1].carriedOn();
      readers[k].reserve(cuts[k + 1] - cuts[k]);
      ends[k] = readers[k].scan(text, ends[k - 1], cuts[k + 1]);
    }
    total += readers[k].primitives().size();
    last = k;
  }
  // Every piece counted its own: past the limit, the one reader says where.
  if (total >= kMaxPrimitives) return whole();
  if (last == 0) return readers[0].finish();
  std::vector<GerberPrimitive> all = std::move(readers[0].primitives());
  all.reserve(total);
  for (size_t k = 1; k < last; ++k)
    std::move(readers[k].primitives().begin(), readers[k].primitives().end(), std::back_inserter(all));
  GerberPrimitives out = readers[last].finish();
  std::move(out.primitives.begin(), out.primitives.end(), std::back_inserter(all));
  out.primitives = std::move(all);
  return out;
}

GerberPrimitives readGerberPrimitives(const QByteArray& bytes) {
  const size_t size = size_t(bytes.size());
  const unsigned jobs = availableJobs();
  // Files are checked two or more side by side: on fewer than four cores
  // those keep every core busy, and pieces would only add their joins.
  if (jobs < 4 || size < 2 * kPieceBytes) return readGerberPrimitivesInPieces(bytes, 1, 1);
  // One piece a thread: each more costs its join.
  return readGerberPrimitivesInPieces(bytes, std::min<size_t>(size / kPieceBytes, jobs), jobs);
}

}  // namespace tracora
