// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/GridValue.h"

#include <QLocale>
#include <charconv>
#include <cmath>

#include "model/Rounding.h"

namespace tracora {

namespace {

// The decimal text of a code's value in its own unit, with '.' as separator.
QString codeText(GridValueCode code) {
  if (code < 0) return {};
  // Drops the unit digit and the separator digit and pads the six value digits on the left: for
  // 10000256 this gives "000025".
  QString digits = QString::number((code / 10) % 1000000).rightJustified(6, '0');
  const int position = code % 10;
  // Position p puts the separator after p - 1 digits, 0 means none and 7 a trailing one; in the
  // example position 6 gives "00002.5".
  if (position > 0 && position <= 7) digits.insert(position - 1, '.');
  // Leading zeros go, so "00002.5" becomes "2.5", an all-zero code gives "0" and ".5" is shown as
  // "0.5".
  int firstNonZero = 0;
  while (firstNonZero < digits.size() && digits[firstNonZero] == '0') ++firstNonZero;
  digits = digits.mid(firstNonZero);
  if (digits.isEmpty()) return QStringLiteral("0");
  if (digits.startsWith('.')) digits.prepend('0');
  return digits;
}

QString withLocaleSeparator(QString text) {
  const QString separator = QLocale().decimalPoint();
  if (separator != QLatin1String(".")) text.replace('.', separator);
  return text;
}

// Counts the digits before the point, at least 1: 39.6875 gives 2 and 0.5 gives 1.
int integerDigits(double v) {
  double a = std::trunc(std::fabs(v));
  int n = 1;
  while (a >= 10) {
    a /= 10;
    ++n;
  }
  return n;
}

// Fixed point with (6 - integer digits) decimals, trailing zeros dropped.
QString sixDigitText(double v) {
  // Gives six significant places for values with up to six integer digits, e.g. 39.6875 gets four
  // decimals.
  QString t = QString::number(v, 'f', std::max(0, 6 - integerDigits(v)));
  if (t.contains('.')) {
    while (t.endsWith('0')) t.chop(1);
    if (t.endsWith('.')) t.chop(1);
  }
  // A small negative value rounds to "-0", which is shown as "0".
  if (t == QLatin1String("-0")) t = QStringLiteral("0");
  return t;
}

int decimalsOfShortest(double v) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest fixed text that reads back to the same
  // double, so the count has no trailing noise.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  const std::string_view text(buffer, size_t(result.ptr - buffer));
  const auto dot = text.find('.');
  return dot == std::string_view::npos ? 0 : int(text.size() - dot - 1);
}

}  // namespace

GridCodeUnit gridCodeUnit(GridValueCode code) {
  // Dividing by 10^7 leaves the leading unit digit; 1 and any unknown digit read as millimetres.
  switch (code / 10000000) {
    case 2: return GridCodeUnit::Um;
    case 3: return GridCodeUnit::Mil;
    default: return GridCodeUnit::Mm;
  }
}

double decodeGridValue(GridValueCode code) {
  bool ok = false;
  const double v = codeText(code).toDouble(&ok);
  if (!ok) return 0;
  switch (gridCodeUnit(code)) {
    case GridCodeUnit::Um: return v / 1000.0;
    case GridCodeUnit::Mil: return v * 25.4 / 1000.0;
    default: return v;
  }
}

QString gridCodeEntry(GridValueCode code) { return withLocaleSeparator(codeText(code)); }

std::optional<GridValueCode> encodeGridValue(const QString& entry, GridCodeUnit unit) {
  QString digits;
  int separatorPosition = 0;
  for (QChar c : entry) {
    // Either separator is accepted whatever the locale; its position is stored as the count of
    // digits before it plus one, so 0 still means no separator.
    if (c == '.' || c == ',') {
      if (separatorPosition != 0) return std::nullopt;
      separatorPosition = int(digits.size()) + 1;
    } else if (c.isDigit()) {
      digits += c;
    } else {
      return std::nullopt;
    }
  }
  // Leading zeros count as digits, so an entry with seven digits is rejected even when its value
  // is small.
  if (digits.isEmpty() || digits.size() > 6) return std::nullopt;
  const int zeros = 6 - int(digits.size());
  // The digits are right-aligned in six places, so the separator moves by the padding: "2.5" in mm
  // gives position 2, four zeros, position 6 and the code 10000256.
  if (separatorPosition > 0) separatorPosition += zeros;
  return int(unit) * 10000000 + digits.toInt() * 10 + separatorPosition;
}

QString formatLength(double units, LengthUnit unit) {
  // Board units are divided by 254 for mil and by 10000 for mm, shown with one and three decimals.
  if (unit == LengthUnit::Mil) return withLocaleSeparator(QString::number(units / 254.0, 'f', 1)) + " mil";
  return withLocaleSeparator(QString::number(units / 10000.0, 'f', 3)) + " mm";
}

QString formatGridValue(double units, LengthUnit unit) {
  // Rounding to 1e-10 units first strips conversion noise that would otherwise show up as extra
  // decimals.
  const double mm = double(roundToInt64(units * 1e10)) / 1e10 / 10000.0;
  double v = mm;
  QString suffix = QStringLiteral(" mm");
  if (unit == LengthUnit::Mil) {
    v = roundHalfEven(mm * 39.370078 * 1e5) / 1e5;
    suffix = QStringLiteral(" mil");
  } else if (mm < 1 && decimalsOfShortest(mm) > 4) {
    v = mm * 1000;
    suffix = QString::fromUtf8(" µm");
  }
  return withLocaleSeparator(sixDigitText(v)) + suffix;
}

QString gridButtonCaption(double units, LengthUnit unit) {
  // rightJustified does not truncate, so a longer text keeps its full length.
  return formatGridValue(units, unit).rightJustified(unit == LengthUnit::Mil ? 11 : 9, ' ');
}

QString gridMenuCaption(GridValueCode code, LengthUnit unit) {
  const double units = gridCodeToUnits(code);
  const LengthUnit other = unit == LengthUnit::Mm ? LengthUnit::Mil : LengthUnit::Mm;
  return formatGridValue(units, unit) + " (" + formatGridValue(units, other) + ")";
}

bool gridCodeMatches(GridValueCode code, double gridUnits) {
  // Both sides are compared in steps of 1e-8 mm: the code decodes to mm, and board units are 1e-4
  // mm.
  return roundToInt64(decodeGridValue(code) * 1e8) == roundToInt64(gridUnits * 1e4);
}

}  // namespace tracora
