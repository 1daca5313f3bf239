#include "app/cam/LengthSpin.h"

#include "model/Rounding.h"
#include "model/Units.h"

namespace tracora {
namespace {
constexpr double kLimitMm = 9.99;
}

LengthSpin::LengthSpin(QWidget* parent) : QDoubleSpinBox(parent) { setMil(false); }

void LengthSpin::setMil(bool mil) {
  const std::int32_t keep = units();
  mil_ = mil;
  setDecimals(mil ? 1 : 2);
  setSingleStep(mil ? 0.1 * 3.937 : 0.01);
  setSuffix(mil ? QStringLiteral(" mil") : QStringLiteral(" mm"));
  const double limit = mil ? kLimitMm * kMilPerMm : kLimitMm;
  setRange(-limit, limit);
  setUnits(keep);
}

std::int32_t LengthSpin::units() const {
  // The value used is always the millimetre value, rounded to units.
  const double mm = mil_ ? value() / kMilPerMm : value();
  return roundToInt32(mm * kUnitsPerMm);
}

void LengthSpin::setUnits(std::int32_t units) {
  const double mm = units / kUnitsPerMm;
  setValue(mil_ ? mm * kMilPerMm : mm);
}

}  // namespace tracora
