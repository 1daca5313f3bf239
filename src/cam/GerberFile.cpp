// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/GerberFile.h"

#include <charconv>
#include <cstdlib>

#include "model/Rounding.h"

namespace tracora {
namespace {

// kDecimals is also the decimal count declared in the %FS format, so coordinates are written as
// plain integers of units.
constexpr int kDecimals = 4;  // one output step = 0.0001 mm = one unit

// std::to_chars is independent of the locale; 24 characters hold any int64 with its sign.
void appendInt(std::string& out, std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Counts the decimal digits of |v|, at least one: 0 gives 1, 12345678 gives 8.
int digitCount(std::int64_t v) {
  int n = 1;
  for (v = v < 0 ? -v : v; v >= 10; v /= 10) ++n;
  return n;
}

}  // namespace

std::string gerberMillimetres(std::int64_t units) {
  // Thousandths of a mm from whole units, halves to even; never the locale.
  const std::int64_t t = roundToInt64(double(units) / 10.0);
  // The sign is written separately and the digits come from the absolute value. Units -50 give t =
  // -5 and so "-0.005"; units 12346 give t = 1235 and so "1.235".
  const std::int64_t a = t < 0 ? -t : t;
  std::string s = t < 0 ? "-" : "";
  appendInt(s, a / 1000);
  s += '.';
  const std::int64_t f = a % 1000;
  // Zero-pads the fraction to three digits: f = 5 gives "005", f = 42 gives "042".
  if (f < 100) s += '0';
  if (f < 10) s += '0';
  appendInt(s, f);
  return s;
}

QString GerberOutput::error(Language language) const {
  return coordinatesTooLarge ? text(TextId::GerberCoordinatesTooLarge, language) : QString();
}

GerberFile::GerberFile(std::string layerName, const OutputFrame& frame)
    : frame_(frame), layerName_(std::move(layerName)) {
  // The body starts with dark polarity, matching polarity_. The header is assembled in finish and
  // put in front.
  body_.reserve(1 << 16);
  line("%LPD*%");
}

void GerberFile::line(std::string_view text) {
  body_.append(text);
  body_.append("\r\n");
}

void GerberFile::coordinates(std::int64_t x, std::int64_t y) {
  // Records the largest absolute value actually written, after mirroring, so that finish can
  // choose enough integer digits.
  largestCoordinate_ = std::max({largestCoordinate_, std::abs(x), std::abs(y)});
  body_ += 'X';
  appendInt(body_, x);
  body_ += 'Y';
  appendInt(body_, y);
}

void GerberFile::operation(OutputPoint p, const char* code) {
  // Only x passes through the mirror; y is written as given.
  coordinates(outX(p.x), p.y);
  body_.append(code);
  body_.append("\r\n");
}

void GerberFile::moveTo(OutputPoint p) { operation(p, "D02*"); }
void GerberFile::lineTo(OutputPoint p) { operation(p, "D01*"); }
// D03 alone flashes at the current point, so a moveTo or an earlier operation must set it first.
void GerberFile::flash() { line("D03*"); }
void GerberFile::setApertureFunction(ApertureFunction f) {
  function_ = f;
  apertures_.useFunction(f);
}

void GerberFile::beginRegion() {
  // A region uses no aperture definition, so its function is written as an object attribute before
  // G36; endRegion deletes it after G37.
  if (function_ != ApertureFunction::None)
    line(std::string("%TA.AperFunction,") + apertureFunctionName(function_) + "*%");
  line("G36*");
}

void GerberFile::endRegion() {
  line("G37*");
  if (function_ != ApertureFunction::None) line("%TD.AperFunction*%");
}
void GerberFile::setClearPolarity() { setPolarity(Polarity::Clear); }
void GerberFile::setDarkPolarity() { setPolarity(Polarity::Dark); }

void GerberFile::setPolarity(Polarity p) {
  // %LP is written only on a change, so repeated calls add nothing to the file.
  if (p == polarity_) return;
  polarity_ = p;
  line(p == Polarity::Clear ? "%LPC*%" : "%LPD*%");
}

void GerberFile::beginHoleLayer() {
  line("%LNAUGENFREISTANZEN*%");
  line("%LPC*%");
  // polarity_ follows the %LPC just written, so a later setDarkPolarity emits %LPD while
  // setClearPolarity emits nothing.
  polarity_ = Polarity::Clear;
}

void GerberFile::select(int number) {
  // G54D is written only when the aperture changes. selected_ starts at -1, so the first selection
  // always writes.
  if (number == selected_) return;
  selected_ = number;
  body_.append("G54D");
  appendInt(body_, number);
  body_.append("*\r\n");
}

void GerberFile::setPenwidth(std::int32_t d) {
  select(apertures_.roundPen(d));
  // penwidth_ keeps the diameter as asked, not the raised one.
  penwidth_ = d;
}

void GerberFile::flashRoundPad(std::int32_t hole, std::int32_t radius) {
  select(apertures_.roundPad(hole, radius));
  flash();
}

void GerberFile::flashRect(std::int32_t sx, std::int32_t sy) {
  // Mirroring turns the rectangle over in X; its extents stay the same.
  select(apertures_.rectangle(sx, sy));
  flash();
}

void GerberFile::writeArc(OutputPoint c, OutputPoint s, OutputPoint e, bool fill) {
  // Mirroring reverses the sense of rotation: the arc runs from the
  // mirrored end to the mirrored start.
  std::int64_t cx = outX(c.x), sx = outX(s.x), sy = s.y, ex = outX(e.x), ey = e.y;
  if (frame_.mirrored()) {
    std::swap(sx, ex);
    std::swap(sy, ey);
  }
  auto arc = [&] {
    line("G75*");
    coordinates(sx, sy);
    body_.append("D02*\r\nG03");
    coordinates(ex, ey);
    body_ += 'I';
    appendInt(body_, cx - sx);
    body_ += 'J';
    appendInt(body_, c.y - sy);
    body_.append("D01*\r\nG01*\r\n");
  };
  arc();
  if (!fill) return;
  // When start equals end, the arc is a full circle and needs no chord.
  const bool fullCircle = sx == ex && sy == ey;
  beginRegion();
  arc();
  if (!fullCircle) {
    // The chord closes the contour; a region must end where it starts.
    coordinates(sx, sy);
    body_.append("D01*\r\n");
  }
  endRegion();
  if (!fullCircle) {
    // The chord itself, stroked with the ring's pen.
    coordinates(ex, ey);
    body_.append("D02*\r\n");
    coordinates(sx, sy);
    body_.append("D01*\r\n");
  }
}

void GerberFile::polygonRegion(std::span<const OutputPoint> points) {
  // Fewer than two points draw nothing. The closing segment is added only when the last point
  // differs from the first.
  if (points.size() < 2) return;
  beginRegion();
  moveTo(points.front());
  for (size_t i = 1; i < points.size(); ++i) lineTo(points[i]);
  if (!(points.back() == points.front())) lineTo(points.front());
  endRegion();
}

void GerberFile::polyline(std::span<const OutputPoint> points, bool closed) {
  if (points.empty()) return;
  moveTo(points.front());
  for (size_t i = 1; i < points.size(); ++i) lineTo(points[i]);
  if (closed && points.size() > 1 && !(points.back() == points.front())) lineTo(points.front());
}

GerberOutput GerberFile::finish() {
  GerberOutput out;
  line("M02*");
  // Three integer digits hold 999.9999 mm; wider boards or far origins get
  // as many as they need so that no coordinate exceeds the declared format.
  const int integerDigits = std::max(3, digitCount(largestCoordinate_) - kDecimals);
  if (integerDigits > 6) {
    out.coordinatesTooLarge = true;
    return out;
  }
  std::string head;
  head.reserve(256 + apertures_.all().size() * 32);
  auto headLine = [&](std::string_view t) {
    head.append(t);
    head.append("\r\n");
  };
  for (const std::string& a : fileAttributes_) headLine(a);
  const std::string digits = std::to_string(integerDigits) + std::to_string(kDecimals);
  headLine("%FSLAX" + digits + "Y" + digits + "*%");
  headLine("%MOMM*%");
  headLine("%LN" + layerName_ + "*%");
  headLine("G71*");
  headLine("G01*");
  // With no aperture in use, D10 is still declared, as a circle of 2.540 mm.
  if (apertures_.empty()) headLine("%ADD10C,2.540*%");
  ApertureFunction declared = ApertureFunction::None;
  for (const Aperture& a : apertures_.all()) {
    // The %TA attribute is written only when the function differs from the previous aperture's.
    // Apertures are listed in creation order, so each run of one function shares one attribute
    // line.
    if (a.function != declared) {
      declared = a.function;
      headLine(declared == ApertureFunction::None ? std::string("%TD.AperFunction*%")
                                                  : std::string("%TA.AperFunction,") +
                                                        apertureFunctionName(declared) + "*%");
    }
    std::string d = "%ADD" + std::to_string(a.number);
    switch (a.kind) {
      case ApertureKind::RoundPen: d += "C," + gerberMillimetres(a.size); break;
      // Round pads store the outer radius, and the definition doubles it in 64 bits: radius 5000
      // gives 10000 units, written as "1.000".
      case ApertureKind::RoundPad: d += "C," + gerberMillimetres(2 * std::int64_t(a.size)); break;
      case ApertureKind::Rectangle:
        d += "R," + gerberMillimetres(a.sizeX) + "X" + gerberMillimetres(a.sizeY);
        break;
    }
    headLine(d + "*%");
  }
  // An open .AperFunction is cleared after the table, so it does not carry into the body.
  if (declared != ApertureFunction::None) headLine("%TD*%");
  // The header goes last into the buffer but first into the file. Digits and apertures are only
  // known once the body is complete.
  out.bytes.reserve(qsizetype(head.size() + body_.size()));
  out.bytes.append(head.data(), qsizetype(head.size()));
  out.bytes.append(body_.data(), qsizetype(body_.size()));
  out.clampedApertures = apertures_.clampedCount();
  return out;
}

}  // namespace tracora
