// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/Footprints.h"

#include <cmath>

#include "model/PadShape.h"
#include "model/Rounding.h"

namespace tracora::gen {

namespace {

// Model units per millimetre; every mm offset below goes through at(), so 5.08 mm becomes 50800
// units.
constexpr double kMm = 10000.0;
constexpr std::int32_t kSilkWidth = 2000;  // 0.2 mm

// Adds in double and narrows to float once: centre x 1000 with dx 5.08 gives 51800.
PointF at(PointF c, double dxMm, double dyMm) {
  return {float(double(c.x) + dxMm * kMm), float(double(c.y) + dyMm * kMm)};
}

// Collects one footprint about a fixed centre; object order, pin numbering and the order of draws
// from the shared Rng all follow the order of calls made by the footprint functions below.
class Builder {
 public:
  Builder(PointF centre, Side side, Rng& rng, const std::array<std::uint8_t, 7>& groundPlane)
      : c_(centre), side_(side), rng_(rng), groundPlane_(groundPlane) {}

  Footprint fp;

  // Diameters are halved into radii, so a 1.8 mm outer size becomes 9000 units; each call counts
  // one pin.
  void pad(double dx, double dy, int form, double outerMm, double drillMm) {
    LayoutObject p = LayoutObject::makePad(at(c_, dx, dy), side_.padLayer(), std::uint8_t(form),
                                           float(drillMm / 2 * kMm), float(outerMm / 2 * kMm));
    p.clearance = kDefaultClearance;
    maybeThermal(p);
    fp.objects.push_back(std::move(p));
    ++fp.pinCount;
  }

  // An SMD pad of sx x sy mm, turned counter-clockwise by quarterTurns
  // quarter turns about the footprint centre through its corners.
  void smd(double dx, double dy, double sxMm, double syMm, int quarterTurns = 0) {
    LayoutObject s = LayoutObject::makeSmd(at(c_, dx, dy), float(sxMm * kMm), side_.smdLayer(), float(syMm * kMm));
    s.clearance = kDefaultClearance;
    if (quarterTurns)
      for (PointF& p : s.points) p = rotatePoint(p, c_, 90.0 * quarterTurns);
    maybeThermal(s);
    fp.objects.push_back(std::move(s));
    ++fp.pinCount;
  }

  // A silkscreen polyline through mm offsets from the centre.
  void silk(std::initializer_list<std::pair<double, double>> pts) {
    LayoutObject t = LayoutObject::makeTrack(kSilkWidth, side_.silkLayer());
    t.clearance = kDefaultClearance;
    for (auto [dx, dy] : pts) t.addPoint(at(c_, dx, dy));
    fp.objects.push_back(std::move(t));
  }
  void silkBox(double hw, double hh) { silk({{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}, {-hw, hh}}); }

  // Silkscreen circle or arc; angles in degrees, counter-clockwise.
  void silkArc(double dx, double dy, double radiusMm, double startDeg, double stopDeg, bool filled = false) {
    // Half the silk width, 0.1 mm, is added to and taken from the radius so an outline straddles
    // it: radius 5.0 gives outer 51000 and inner 49000 units; a filled dot keeps the radius with
    // inner 0.
    const double half = kSilkWidth / 2.0 / kMm;
    LayoutObject o = LayoutObject::makeCircle(at(c_, dx, dy), float((radiusMm + (filled ? 0 : half)) * kMm),
                                              side_.silkLayer(), filled ? 0.0f : float((radiusMm - half) * kMm));
    o.clearance = kDefaultClearance;
    // Angles are stored in millidegrees, 270 as 270000; start and stop both 0 make a full circle,
    // which turnObject leaves unturned.
    o.spokes = roundToInt32(startDeg * 1000);
    o.width = roundToInt32(stopDeg * 1000);
    o.option = filled ? 1 : 0;
    fp.objects.push_back(std::move(o));
  }

  void describe(std::string prefix, std::string value, std::string package, double hw, double hh) {
    fp.prefix = std::move(prefix);
    fp.value = std::move(value);
    fp.package = std::move(package);
    fp.halfWidth = hw * kMm;
    fp.halfHeight = hh * kMm;
  }

  Rng& rng() { return rng_; }

 private:
  // Some pads on a copper layer with the ground plane on join the plane
  // through thermal spokes, a few with their own pattern per layer.
  void maybeThermal(LayoutObject& p) {
    // The tests short-circuit, so numbers are drawn only for pads on a copper layer whose plane
    // entry, indexed by layer minus one, is set; other pads leave the sequence untouched.
    if (!isCopperLayer(p.layer) || !groundPlane_[p.layer - 1] || !rng_.chance(12)) return;
    p.thermal = 1;
    p.spokePercent = 60 + 10 * rng_.below(9);
    // SMD pads skip this chance() call, drawing one number fewer before the else branch.
    if (p.type == Kind::Pad && rng_.chance(30)) {
      p.option = 1;  // per-layer patterns
      static constexpr std::uint8_t kPatterns[] = {85, 170, 255, 17, 68, 5};
      for (int i = 0; i < 4; ++i) p.setSpokeByte(i, rng_.pick(kPatterns));
    } else if (rng_.chance(30)) {
      const std::uint8_t b = rng_.chance(50) ? 170 : 255;
      // Through-hole pads get the byte repeated in all four bytes, SMD pads just the byte.
      p.spokes = p.type == Kind::Pad ? std::int32_t(b * 0x01010101u) : b;
    }
  }

  PointF c_;
  Side side_;
  Rng& rng_;
  const std::array<std::uint8_t, 7>& groundPlane_;
};

// The half width 6.0 mm covers the pad edge at 5.08 + 0.9 = 5.98 mm.
void axialResistor(Builder& b) {
  static constexpr const char* kValues[] = {"100", "220", "1k", "4k7", "10k", "47k", "100k", "1M"};
  const int form = b.rng().chance(50) ? 1 : 2;
  b.pad(-5.08, 0, form, 1.8, 0.8);
  b.pad(5.08, 0, form, 1.8, 0.8);
  b.silkBox(3.0, 1.0);
  b.silk({{-4.1, 0}, {-3.0, 0}});
  b.silk({{3.0, 0}, {4.1, 0}});
  b.describe("R", b.rng().pick(kValues), "AXIAL-0.4", 6.0, 1.2);
}

// Small parts: hw = 1.0 + 0.6 + 0.3 = 1.9 and hh = 1.0 mm, and the silk lines stop 0.6 mm short of
// each end, at ±1.3 mm.
void chip(Builder& b) {
  const bool big = b.rng().chance(30);
  const bool cap = b.rng().chance(50);
  static constexpr const char* kCaps[] = {"100n", "10n", "1u", "4u7", "22p"};
  static constexpr const char* kRes[] = {"0R", "330", "2k2", "10k", "22k"};
  const double off = big ? 1.5 : 1.0, sx = big ? 1.6 : 1.2, sy = big ? 1.8 : 1.4;
  b.smd(-off, 0, sx, sy);
  b.smd(off, 0, sx, sy);
  const double hw = off + sx / 2 + 0.3, hh = sy / 2 + 0.3;
  b.silk({{-hw + 0.6, hh}, {hw - 0.6, hh}});
  b.silk({{-hw + 0.6, -hh}, {hw - 0.6, -hh}});
  b.describe(cap ? "C" : "R", cap ? b.rng().pick(kCaps) : b.rng().pick(kRes), big ? "1206" : "0805", hw, hh);
}

void dip(Builder& b) {
  const int pins = b.rng().chance(60) ? 8 : 14;
  static constexpr const char* kChips8[] = {"NE555", "LM358", "TL072", "ATtiny85"};
  static constexpr const char* kChips14[] = {"74HC00", "74HC14", "LM324", "CD4011"};
  const int perRow = pins / 2;
  // Eight pins: x0 = -3.81, pads at -3.81, -1.27, 1.27 and 3.81 mm, rows 7.62 mm apart, hw 5.31
  // mm; the described half height 5.41 mm reaches past the pad rows, not just the 2.3 mm silk box.
  const double x0 = -(perRow - 1) * 2.54 / 2;
  // Pin 1 bottom left, counting on counter-clockwise.
  for (int i = 0; i < perRow; ++i) b.pad(x0 + i * 2.54, -3.81, i == 0 ? 9 : 7, 1.6, 0.8);
  // The top row runs right to left so numbering continues round the part.
  for (int i = perRow - 1; i >= 0; --i) b.pad(x0 + i * 2.54, 3.81, 7, 1.6, 0.8);
  const double hw = -x0 + 1.5, hh = 2.3;
  b.silkBox(hw, hh);
  b.silkArc(-hw, 0, 0.8, 270, 90);  // the notch
  b.describe("U", pins == 8 ? b.rng().pick(kChips8) : b.rng().pick(kChips14), pins == 8 ? "DIP8" : "DIP14", hw,
             3.81 + 1.6);
}

void soic(Builder& b) {
  static constexpr const char* kChips[] = {"LM2903", "24LC256", "MAX485", "TLV2372"};
  // Pins 1.27 mm apart from x -1.905; the half height 3.5 = 2.7 + 0.8 reaches the pad ends.
  for (int i = 0; i < 4; ++i) b.smd(-1.905 + i * 1.27, -2.7, 0.6, 1.6);
  for (int i = 3; i >= 0; --i) b.smd(-1.905 + i * 1.27, 2.7, 0.6, 1.6);
  b.silkBox(2.5, 1.9);
  b.silkArc(-1.9, -1.3, 0.25, 0, 0, true);  // pin 1 dot
  b.describe("U", b.rng().pick(kChips), "SO8", 2.6, 3.5);
}

void header(Builder& b) {
  // 3 to 6 pins; the count, orientation and value are drawn in that order.
  const int pins = 3 + b.rng().below(4);
  static constexpr const char* kValues[] = {"PWR", "UART", "I2C", "SPI", "JTAG"};
  const double span = (pins - 1) * 2.54;
  if (b.rng().chance(50)) {
    // Along x: square pin 1, octagons.
    for (int i = 0; i < pins; ++i) b.pad(-span / 2 + i * 2.54, 0, i == 0 ? 3 : 2, 1.7, 1.0);
    b.silkBox(span / 2 + 1.27, 1.27);
    b.describe("J", b.rng().pick(kValues), "PINHD-1X" + std::to_string(pins), span / 2 + 1.4, 1.4);
  } else {
    // Along y with horizontal oblongs: rectangle pin 1, octagonal oblongs.
    for (int i = 0; i < pins; ++i) b.pad(0, span / 2 - i * 2.54, i == 0 ? 6 : 5, 1.6, 1.0);
    b.silkBox(2.2, span / 2 + 1.27);
    b.describe("J", b.rng().pick(kValues), "PINHD-1X" + std::to_string(pins) + "-W", 2.3, span / 2 + 1.4);
  }
}

void radialCap(Builder& b) {
  static constexpr const char* kValues[] = {"10u", "47u", "100u", "220u", "470u"};
  b.pad(-2.5, 0, 3, 1.7, 0.8);
  b.pad(2.5, 0, 1, 1.7, 0.8);
  // The silk ring of radius 5 mm reaches 5.1 mm, the described half size.
  b.silkArc(0, 0, 5.0, 0, 0);
  b.silk({{-4.2, 1.6}, {-2.6, 1.6}});  // the plus sign
  b.silk({{-3.4, 0.8}, {-3.4, 2.4}});
  b.describe("C", b.rng().pick(kValues), "CP-5MM", 5.1, 5.1);
}

void to92(Builder& b) {
  static constexpr const char* kValues[] = {"BC547", "BC557", "2N3904", "78L05"};
  for (int i = 0; i < 3; ++i) b.pad(-2.54 + i * 2.54, 0, 8, 1.3, 0.7);
  // Runs 220 degrees counter-clockwise from 340 to 200; the chord below joins its ends at x = ±2.6
  // cos 20° ≈ ±2.44 mm, y = -2.6 sin 20° ≈ -0.89 mm.
  b.silkArc(0, 0, 2.6, 340, 200);
  const double a = 20.0 * M_PI / 180.0;
  b.silk({{-2.6 * std::cos(a), -2.6 * std::sin(a)}, {2.6 * std::cos(a), -2.6 * std::sin(a)}});
  // Drawn in its own statement because describe's arguments have no fixed evaluation order and the
  // value draw must come after it.
  const char* prefix = b.rng().chance(70) ? "Q" : "U";
  b.describe(prefix, b.rng().pick(kValues), "TO92", 3.2, 2.7);
}

void qfp(Builder& b) {
  static constexpr const char* kValues[] = {"STM32", "ATmega", "FT232", "CH340"};
  // Four per side: first = -1.2, pads at -1.2, -0.4, 0.4 and 1.2 mm, 16 pins, package QFP16; the
  // half size 4.4 covers pad ends at 3.6 + 0.75 = 4.35 mm.
  const int perSide = b.rng().chance(50) ? 4 : 5;
  const double first = -(perSide - 1) * 0.8 / 2;
  // Each side is the bottom row turned by quarter turns, pins counting
  // counter-clockwise from the bottom left.
  for (int side = 0; side < 4; ++side)
    for (int i = 0; i < perSide; ++i) b.smd(first + i * 0.8, -3.6, 0.45, 1.5, side);
  b.silkBox(2.8, 2.8);
  b.silkArc(-2.0, -2.0, 0.3, 0, 0, true);
  b.describe("U", b.rng().pick(kValues), "QFP" + std::to_string(4 * perSide), 4.4, 4.4);
}

void terminal(Builder& b) {
  const int pins = b.rng().chance(60) ? 2 : 3;
  const double span = (pins - 1) * 5.08;
  for (int i = 0; i < pins; ++i) b.pad(-span / 2 + i * 5.08, 0, i == 0 ? 6 : 4, 2.2, 1.2);
  b.silkBox(span / 2 + 2.6, 3.0);
  // Fixing hole: drill as large as the pad, so no copper ring.
  b.pad(0, 3.6, 1, 1.6, 1.6);
  b.fp.pinCount--;  // not a pin
  // Appended after the silkscreen, the hole leaves the first pinCount objects as the pins; half
  // height 4.4 = 3.6 + 0.8 reaches its edge.
  b.describe("X", pins == 2 ? "SUPPLY" : "MOTOR", "TERMINAL-" + std::to_string(pins), span / 2 + 2.7, 4.4);
}

}  // namespace

// Count_ builds nothing and returns an empty footprint.
Footprint buildFootprint(FootprintKind kind, PointF centre, Side side, Rng& rng,
                         const std::array<std::uint8_t, 7>& groundPlane) {
  Builder b(centre, side, rng, groundPlane);
  switch (kind) {
    case FootprintKind::AxialResistor: axialResistor(b); break;
    case FootprintKind::Chip: chip(b); break;
    case FootprintKind::Dip: dip(b); break;
    case FootprintKind::Soic: soic(b); break;
    case FootprintKind::Header: header(b); break;
    case FootprintKind::RadialCap: radialCap(b); break;
    case FootprintKind::To92: to92(b); break;
    case FootprintKind::Qfp: qfp(b); break;
    case FootprintKind::Terminal: terminal(b); break;
    case FootprintKind::Count_: break;
  }
  return std::move(b.fp);
}

// Points turn by -degrees through rotatePoint; pads, circles and texts also move x, y, while SMD
// pads, tracks and zones keep all position in their points. Other kinds are left unchanged.
void turnObject(LayoutObject& o, PointF c, double degrees) {
  if (degrees == 0) return;
  auto turn = [&](PointF p) { return rotatePoint(p, c, -degrees); };
  switch (o.type) {
    case Kind::Pad: {
      const PointF centre = turn({o.x, o.y});
      o.x = centre.x;
      o.y = centre.y;
      for (PointF& p : o.points) p = turn(p);
      break;
    }
    case Kind::Smd:
    case Kind::Track:
    case Kind::Zone:
      for (PointF& p : o.points) p = turn(p);
      break;
    case Kind::Circle: {
      const PointF centre = turn({o.x, o.y});
      o.x = centre.x;
      o.y = centre.y;
      if (o.spokes == 0 && o.width == 0) break;  // a full circle stays full
      // The int64 difference cannot overflow, and wrap lifts negatives: start 0 turned 90 gives
      // -90000, whose remainder stays -90000, then 270000 after adding 360000 and reducing again.
      const std::int32_t delta = roundToInt32(degrees * 1000);
      auto wrap = [](std::int64_t a) { return std::int32_t(((a % 360000) + 360000) % 360000); };
      o.spokes = wrap(std::int64_t(o.spokes) - delta);
      o.width = wrap(std::int64_t(o.width) - delta);
      break;
    }
    case Kind::Text: {
      const PointF pos = turn({o.x, o.y});
      o.x = pos.x;
      o.y = pos.y;
      // Rotation in whole degrees advances by the rounded turn and wraps to 0..359: 300 plus 90
      // gives 30.
      o.spokePercent = ((o.spokePercent + roundToInt32(degrees)) % 360 + 360) % 360;
      break;
    }
    default: break;
  }
}

}  // namespace tracora::gen
