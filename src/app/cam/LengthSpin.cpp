// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cam/LengthSpin.h"

#include "model/Rounding.h"
#include "model/Units.h"

namespace tracora {
namespace {
constexpr double kLimitMm = 9.99;
constexpr std::int32_t kUnitsPerStep = 100;  // 0.01 mm
}  // namespace

LengthSpin::LengthSpin(QWidget* parent) : QDoubleSpinBox(parent) {
  setMil(false);
  // A typed value between two steps is shown as the step it became.
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] { setUnits(units()); });
}

void LengthSpin::setMil(bool mil) {
  const std::int32_t keep = units();
  mil_ = mil;
  // One decimal in mil is finer than half a step, so every step keeps a text of its own.
  setDecimals(mil ? 1 : 2);
  setSuffix(mil ? QStringLiteral(" mil") : QStringLiteral(" mm"));
  const double limit = mil ? kLimitMm * kMilPerMm : kLimitMm;
  setRange(-limit, limit);
  setUnits(keep);
}

std::int32_t LengthSpin::units() const {
  // The shown mil value is rounded; the step it stands for is the nearest one.
  const double mm = mil_ ? value() / kMilPerMm : value();
  return roundToInt32(mm * kUnitsPerMm / kUnitsPerStep) * kUnitsPerStep;
}

void LengthSpin::setUnits(std::int32_t units) {
  const double mm = units / kUnitsPerMm;
  setValue(mil_ ? mm * kMilPerMm : mm);
}

void LengthSpin::stepBy(int steps) {
  // Whole steps of 0.01 mm; adding the mil step to a rounded mil text would drift.
  setUnits(units() + steps * kUnitsPerStep);
  selectAll();
}

}  // namespace tracora
