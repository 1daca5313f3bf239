// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The knob beside a length field: dragged up or down it steps the value
// (8 pixels a step, faster the longer the drag goes one way), clicked it
// adds (left) or subtracts (right) a step. Fields with fine steps move in
// coarse steps, rounded to them, unless CTRL is held.

namespace tracora {

struct KnobField {
  double minimum = 0;
  double maximum = 0;
  double step = 0;  // in the shown unit
  int decimals = 2;
};

// At least one decimal, and two decimals or a maximum of 100 and more, and
// a step under 0.25.
bool coarseMode(const KnobField& field);

// The value after a click: one step, or in coarse mode (without CTRL) five
// steps and rounded to a multiple of them. Clamped, rounded to 0.0001.
double knobClick(const KnobField& field, double value, bool up, bool ctrl);

class KnobDrag {
 public:
  KnobDrag(const KnobField& field, double value) : field_(field), value_(value) {}
  // The pointer is `upPixels` above the press point now (negative: below).
  // Returns true when the value changed.
  bool moveTo(double upPixels, bool ctrl);
  double value() const { return value_; }
  // At least one step was taken (the drag is not a click).
  bool moved() const { return count_ != 0 || taken_; }

 private:
  KnobField field_;
  double value_;
  double usedPixels_ = 0;  // the part of the way already turned into steps
  int count_ = 0;          // steps so far, signed
  bool taken_ = false;
};

}  // namespace tracora
