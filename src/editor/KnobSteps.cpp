// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/KnobSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/Rounding.h"

namespace tracora {

namespace {

// Pixels of pointer travel for one step.
constexpr double kPixelsPerStep = 8;

// Clamped first, then rounded half-even to four decimals, so 1.23456 becomes 1.2346.
double finish(const KnobField& f, double v) {
  v = std::clamp(v, f.minimum, f.maximum);
  return roundHalfEven(v * 10000) / 10000;
}

// A zero or negative multiple leaves v unchanged; v = 1.3 with of = 0.5 gives 1.5.
double toMultiple(double v, double of) { return of > 0 ? roundHalfEven(v / of) * of : v; }

}  // namespace

bool coarseMode(const KnobField& f) {
  // Two decimals with a step of 0.1 are coarse; one decimal with a maximum of 50 is not.
  return f.decimals >= 1 && (f.decimals == 2 || f.maximum >= 100) && f.step < 0.25;
}

double knobClick(const KnobField& f, double value, bool up, bool ctrl) {
  const double sign = up ? 1 : -1;
  if (coarseMode(f) && !ctrl) {
    // With step 0.1, value 1.23 going up becomes 1.73, which snaps to the multiple of 0.5 at 1.5.
    const double big = 5 * f.step;
    return finish(f, toMultiple(value + sign * big, big));
  }
  return finish(f, value + sign * f.step);
}

bool KnobDrag::moveTo(double upPixels, bool ctrl) {
  // Truncation toward zero carries the remainder: 20 pixels give 2 steps, use 16 and leave 4 for
  // the next move.
  const int steps = int(std::trunc((upPixels - usedPixels_) / kPixelsPerStep));
  if (steps == 0) return false;
  usedPixels_ += steps * kPixelsPerStep;
  taken_ = true;
  count_ += steps;
  // The longer the drag runs one way, the larger each step.
  const int n = std::abs(count_);
  // Each move's steps are multiplied by the running count, so single steps one way add 1, 2, 3 …
  // times the step. Reversing lowers the count and so the speed.
  const double k = n > 1 ? double(steps) * n : double(steps);
  const bool coarse = coarseMode(field_) && !ctrl;
  const double step = coarse ? 10 * field_.step : field_.step;
  double v = value_ + k * step;
  if (coarse) v = toMultiple(v, step);
  v = finish(field_, v);
  // At a limit the count still grows, but no change is reported.
  if (v == value_) return false;
  value_ = v;
  return true;
}

}  // namespace tracora
