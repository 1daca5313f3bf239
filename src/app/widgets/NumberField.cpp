// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/NumberField.h"

#include <QLocale>
#include <cmath>

namespace tracora {

// Enter or leaving the field ends an edit through finish. Any typing clears the invalid mark
// straight away.
NumberField::NumberField(double minimum, double maximum, int decimals, bool length, QWidget* parent)
    : QLineEdit(parent), minimum_(minimum), maximum_(maximum), decimals_(decimals), length_(length) {
  connect(this, &QLineEdit::editingFinished, this, &NumberField::finish);
  connect(this, &QLineEdit::textEdited, this, [this] { markInvalid(false); });
}

// The value is read in the old unit before the switch and shown again in the new one. An empty
// field stays empty.
void NumberField::setMil(bool mil) {
  const std::optional<double> v = value();
  mil_ = mil;
  if (v) setValue(v);
}

void NumberField::setValue(std::optional<double> value) {
  markInvalid(false);
  // Mil shows one decimal less than mm needs, rounded the same way.
  shown_ = value ? QString::number(*value * factor(), 'f', length_ && mil_ ? std::max(1, decimals_ - 2) : decimals_)
                 : QString();
  // shown_ remembers the text as set, so finish can tell an unchanged field from an edit.
  setText(shown_);
}

// A comma counts as a decimal point. The slack is half a unit in the last mm decimal: with 2
// decimals, 0.005. A value within the slack outside the range is clamped onto it, and anything
// farther out gives nothing.
std::optional<double> NumberField::value() const {
  const QString t = text().trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  double v = QLocale::c().toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  v /= factor();
  // A small tolerance for the rounding of the shown value.
  const double slack = std::pow(10.0, -decimals_) / 2;
  if (v < minimum_ - slack || v > maximum_ + slack) return std::nullopt;
  return std::clamp(v, minimum_, maximum_);
}

// Unchanged text reports nothing. A non-empty text that is not a valid number is marked, while an
// emptied field is neither marked nor reported.
void NumberField::finish() {
  if (text() == shown_) return;
  const std::optional<double> v = value();
  if (!v) {
    markInvalid(!text().trimmed().isEmpty());
    return;
  }
  shown_ = text();
  emit committed(*v);
}

void NumberField::markInvalid(bool invalid) {
  invalid_ = invalid;
  setStyleSheet(invalid ? QStringLiteral("QLineEdit { background: #ffc0c0; }") : QString());
  // The tooltip gives the range in the unit shown, mm or mil.
  setToolTip(invalid ? QStringLiteral("%1 … %2").arg(minimum_ * factor()).arg(maximum_ * factor()) : QString());
}

}  // namespace tracora
