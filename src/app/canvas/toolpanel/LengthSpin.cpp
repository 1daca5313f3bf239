// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/toolpanel/LengthSpin.h"

#include <cmath>

#include "model/Rounding.h"

namespace tracora {

namespace {
// Board units per length unit. Both are whole numbers, so 1 mil is exactly 254 units and 1 mm is
// exactly 10000.
constexpr double kUnitsPerMm = 10000;
constexpr double kUnitsPerMil = 254;
}  // namespace

double unitsToShown(std::int64_t units, LengthUnit unit) {
  // For example, 2540 units show as 0.254 mm or as 10 mil.
  return double(units) / (unit == LengthUnit::Mil ? kUnitsPerMil : kUnitsPerMm);
}

std::int64_t shownToUnits(double shown, LengthUnit unit) {
  // Rounded half-to-even to whole units: 0.25 mm becomes 2500 and 1.5 mil becomes 381.
  return std::int64_t(roundHalfEven(shown * (unit == LengthUnit::Mil ? kUnitsPerMil : kUnitsPerMm)));
}

LengthSpin::LengthSpin(double minMm, double maxMm, int decimalsMm, double stepMm, QWidget* parent)
    : QDoubleSpinBox(parent), minMm_(minMm), maxMm_(maxMm), stepMm_(stepMm), decimalsMm_(decimalsMm) {
  // valueChanged fires only on ENTER, focus loss or arrow steps, not on each typed digit.
  setKeyboardTracking(false);
  setAccelerated(true);
  // Sets up decimals, range, step and suffix before the signal is connected.
  show();
  connect(this, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    // Values set by show() itself are not user edits.
    if (showing_) return;
    const std::int64_t u = shownToUnits(v, unit_);
    // An unchanged display keeps the exact units it came from.
    if (std::fabs(unitsToShown(units_, unit_) - v) < std::pow(10.0, -decimals()) / 2) return;
    // Example: 2500 units show in mil as 9.8 (exactly 9.8425). Reading 9.8 back would give 2489,
    // but it lies within half of 0.1 of the shown value, so units_ stays 2500.
    units_ = u;
    emit unitsEdited(u);
  });
}

void LengthSpin::show() {
  showing_ = true;
  const bool mil = unit_ == LengthUnit::Mil;
  setDecimals(mil ? 1 : decimalsMm_);
  // The mm limits are passed through board units, so in mil the range is the same length: 99.99 mm
  // shows as about 3936.6 mil.
  setRange(unitsToShown(shownToUnits(minMm_, LengthUnit::Mm), unit_),
           unitsToShown(shownToUnits(maxMm_, LengthUnit::Mm), unit_));
  // In mil the mm step is converted and kept at 0.1 or more: 0.05 mm becomes about 1.97 mil.
  setSingleStep(mil ? std::max(0.1, stepMm_ * 10000 / kUnitsPerMil) : stepMm_);
  setSuffix(mil ? QStringLiteral(" mil") : QStringLiteral(" mm"));
  // setValue may emit valueChanged here; the showing_ flag makes the handler ignore it.
  setValue(unitsToShown(units_, unit_));
  showing_ = false;
}

void LengthSpin::setUnit(LengthUnit unit) {
  unit_ = unit;
  show();
}

void LengthSpin::setUnits(std::int64_t units) {
  units_ = units;
  show();
}

void LengthSpin::setLook(Look look) {
  switch (look) {
    // Yellow on black for a tool value, white on dark red for a common selection value, silver on
    // dark red for differing values.
    case Look::Tool: setStyleSheet(QStringLiteral("QDoubleSpinBox { color: yellow; background: black; }")); break;
    case Look::Selection: setStyleSheet(QStringLiteral("QDoubleSpinBox { color: white; background: #c00000; }")); break;
    case Look::Mixed: setStyleSheet(QStringLiteral("QDoubleSpinBox { color: silver; background: #c00000; }")); break;
  }
}

}  // namespace tracora
