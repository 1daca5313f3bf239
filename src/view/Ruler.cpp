// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/Ruler.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

#include "model/Rounding.h"

namespace tracora {

// k is the number of pixels that 1000 tick units take, which is 1 mm or 100 mil; the more room,
// the finer the labels. At 0.01 pixels per board unit in mm, k = 100, so there is a label every
// 1000 tick units, which is each millimetre.
int rulerLabelStep(int k) {
  if (k <= 4) return 50000;
  if (k < 20) return 10000;
  if (k < 50) return 5000;
  if (k < 200) return 1000;
  if (k < 500) return 500;
  if (k < 2000) return 100;
  if (k <= 4999) return 50;
  if (k <= 19999) return 10;
  if (k <= 49999) return 5;
  return 1;
}

// The tick step is a tenth of a power-of-ten label step and a fifth of a 5·10ⁿ one, capped at
// 10000: 1000 and 500 both give 100, 50 gives 10, and 10 gives 1.
int rulerTickStep(int f) {
  if (f >= 10001) return 10000;
  if (f >= 1001) return 1000;
  if (f >= 101) return 100;
  if (f >= 11) return 10;
  return 1;
}

namespace {

QString tickLabel(double value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', 7);
}

// With f = 1000, h = 3000 is Long, 2500 is Medium and 2100 is Short; label steps of the form 5·10ⁿ
// never give Medium ticks.
TickSize sizeOf(long long h, int f) {
  if (h % f == 0) return TickSize::Long;
  if (f == 50 || f == 500 || f == 5000 || f == 50000) return TickSize::Short;
  if ((2 * h) % f == 0) return TickSize::Medium;
  return TickSize::Short;
}

// Steps of the form 5·10ⁿ take ticks at fifths of the label step; other steps take them at halves
// and tenths.
bool hasTick(long long h, int f) {
  if (h % f == 0) return true;
  if (f == 50 || f == 500 || f == 5000 || f == 50000) return (5 * h) % f == 0;
  return (2 * h) % f == 0 || (10 * h) % f == 0;
}

struct Axis {
  double unitsPerTick;  // board units per tick unit
  int labelDivisor;     // tick units per label unit
  int f, g;
};

Axis axisFor(const Viewport& v, LengthUnit unit) {
  Axis a;
  const bool mil = unit == LengthUnit::Mil;
  // A tick unit is 10 board units (1 µm) or 25.4 (0.1 mil); the divisor turns tick units into the
  // millimetres or mils the labels show.
  a.unitsPerTick = mil ? 25.4 : 10.0;
  a.labelDivisor = mil ? 10 : 1000;
  a.f = rulerLabelStep(roundToInt32(v.zoom() * (mil ? 25400 : 10000)));
  a.g = rulerTickStep(a.f);
  return a;
}

// Tick units h covering the origin-relative range [c, d] in board units (or
// in 0.01 mil for the mil scale, as c and d are divided by 2.54 there).
template <class Visit>
void forEachTick(double c, double d, int g, Visit visit) {
  // Dividing c by 10 gives tick units; both ends are rounded to multiples of g, and end lies one
  // step past d. With c = 12345, d = 50000 and g = 100: c/10 = 1234.5 rounds half-even to 1234, so
  // first = 1200 and end = 5100, and h runs from 1200 to 5000.
  const long long first = (long long)g * (long long)roundHalfEven(roundHalfEven(c / 10) / g);
  const long long end = g + (long long)g * (long long)roundHalfEven(roundHalfEven(d / 10) / g);
  for (long long h = first; h < end; h += g) visit(h);
}

}  // namespace

std::vector<RulerTick> horizontalRulerTicks(const Viewport& v, LengthUnit unit, int boxLeft) {
  const Axis a = axisFor(v, unit);
  const double scale = unit == LengthUnit::Mil ? 2.54 : 1.0;
  // The view's left edge measured from the origin, taken to whole units before the range is
  // rounded to ticks.
  const double c = roundHalfEven((v.scrollX() / v.zoom() - v.originX()) / scale);
  const double d = c + roundHalfEven(v.clientWidth() / v.zoom() / scale);
  // The pixel of tick h is that of the board point origin + h ticks.
  const double o = v.scrollX() - boxLeft - v.originX() * v.zoom();
  std::vector<RulerTick> ticks;
  forEachTick(c, d, a.g, [&](long long h) {
    if (!hasTick(h, a.f)) return;
    RulerTick t;
    t.pixel = roundToInt32(h * v.zoom() * a.unitsPerTick - o);
    t.size = sizeOf(h, a.f);
    // A label whose tick lies just before the drawing area still shows.
    if (t.size == TickSize::Long && t.pixel >= boxLeft - 3) t.label = tickLabel(double(h) / a.labelDivisor);
    ticks.push_back(t);
  });
  return ticks;
}

std::vector<RulerTick> verticalRulerTicks(const Viewport& v, LengthUnit unit, int boxTop) {
  const Axis a = axisFor(v, unit);
  const double scale = unit == LengthUnit::Mil ? 2.54 : 1.0;
  const double c = roundHalfEven((v.scrollY() / v.zoom() + v.originY()) / scale);
  const double d = c + roundHalfEven(v.clientHeight() / v.zoom() / scale);
  const double o = v.originY() * v.zoom() + v.scrollY() - boxTop;
  std::vector<RulerTick> ticks;
  forEachTick(c, d, a.g, [&](long long h) {
    if (!hasTick(h, a.f)) return;
    RulerTick t;
    t.pixel = roundToInt32(h * v.zoom() * a.unitsPerTick - o);
    t.size = sizeOf(h, a.f);
    // Labels here still show 2 pixels before the area, against 3 on the horizontal ruler, and drop
    // the sign of h.
    if (t.size == TickSize::Long && t.pixel >= boxTop - 2) t.label = tickLabel(double(std::llabs(h)) / a.labelDivisor);
    ticks.push_back(t);
  });
  return ticks;
}

}  // namespace tracora
