// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A spin box for an offset in mm (or mil) that holds its value in units.

#include <QDoubleSpinBox>
#include <cstdint>

namespace tracora {

// The value is a whole number of hundredths of a millimetre, the step the
// settings file stores; in mil it is only shown and typed differently, so
// what the user sees is what is used and what is stored.
class LengthSpin : public QDoubleSpinBox {
 public:
  explicit LengthSpin(QWidget* parent = nullptr);
  // -9.99 .. 9.99 mm in steps of 0.01 mm, shown in mil when asked.
  void setMil(bool mil);
  std::int32_t units() const;
  void setUnits(std::int32_t units);

  void stepBy(int steps) override;

 private:
  bool mil_ = false;
};

}  // namespace tracora
