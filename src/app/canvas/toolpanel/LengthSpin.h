// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A length in the tool bar, entered in mm or mil and kept in board units.
// One exact factor both ways (1 mil = 254 units): a value shown in mil and
// read back unchanged gives the units it came from.

#include <QDoubleSpinBox>
#include <cstdint>

#include "view/GridValue.h"

namespace tracora {

// Units shown in the unit, and read back (rounded to whole units).
double unitsToShown(std::int64_t units, LengthUnit unit);
std::int64_t shownToUnits(double shown, LengthUnit unit);

class LengthSpin : public QDoubleSpinBox {
  Q_OBJECT

 public:
  // min and max in mm; decimals in mm (mil shows one decimal).
  LengthSpin(double minMm, double maxMm, int decimalsMm, double stepMm, QWidget* parent = nullptr);

  void setUnit(LengthUnit unit);
  LengthUnit unit() const { return unit_; }
  // The value in board units; setting it does not emit unitsEdited.
  std::int64_t units() const { return units_; }
  void setUnits(std::int64_t units);
  // The look: a tool value only, the common value of the selection, or
  // differing values in the selection.
  enum class Look { Tool, Selection, Mixed };
  void setLook(Look look);

 signals:
  void unitsEdited(qint64 units);

 private:
  void show();
  double minMm_, maxMm_, stepMm_;
  int decimalsMm_;
  LengthUnit unit_ = LengthUnit::Mm;
  std::int64_t units_ = 0;
  bool showing_ = false;
};

}  // namespace tracora
