// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A number field of the properties panel. Empty stands for "the selected
// elements differ"; a typed value that is not a number or lies outside the
// range is marked invalid and never reported. Lengths are kept in mm and
// shown in mm or mil.

#include <QLineEdit>
#include <optional>

namespace tracora {

class NumberField : public QLineEdit {
  Q_OBJECT
 public:
  NumberField(double minimum, double maximum, int decimals, bool length, QWidget* parent = nullptr);

  void setMil(bool mil);
  // Shows the value (in mm for lengths), or empty.
  void setValue(std::optional<double> value);
  // The value typed, in mm for lengths; nothing when empty or invalid.
  std::optional<double> value() const;
  bool invalid() const { return invalid_; }

 signals:
  // Enter or leaving the field with a new valid value.
  void committed(double value);

 private:
  void finish();
  void markInvalid(bool invalid);
  double factor() const { return length_ && mil_ ? 1 / 0.0254 : 1; }

  double minimum_, maximum_;
  int decimals_;
  bool length_;
  bool mil_ = false;
  bool invalid_ = false;
  QString shown_;
};

}  // namespace tracora
