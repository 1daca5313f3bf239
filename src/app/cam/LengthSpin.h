#pragma once
// A spin box for an offset in mm (or mil) that holds its value in units.

#include <QDoubleSpinBox>
#include <cstdint>

namespace tracora {

class LengthSpin : public QDoubleSpinBox {
 public:
  explicit LengthSpin(QWidget* parent = nullptr);
  // -9.99 .. 9.99 mm in steps of 0.01 mm, shown in mil when asked.
  void setMil(bool mil);
  std::int32_t units() const;
  void setUnits(std::int32_t units);

 private:
  bool mil_ = false;
};

}  // namespace tracora
