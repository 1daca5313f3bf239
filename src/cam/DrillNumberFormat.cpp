// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/DrillNumberFormat.h"

#include <cmath>
#include <cstdlib>

#include "model/Rounding.h"

namespace tracora {
namespace {

// Digits after the decimal point in each unit.
int decimals(DrillUnit u) {
  switch (u) {
    case DrillUnit::Mm32: return 2;
    case DrillUnit::Mm33: return 3;
    default: return 4;
  }
}

// Total digit count once leading zeros are padded in.
size_t fixedWidth(DrillUnit u) { return u == DrillUnit::Mm32 ? 5 : 6; }

std::int64_t pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

// Inch24 with v=12700: 12700/254=50, plus "0" gives "500", padded to "000500", or "00.0500" with a
// point. Mm32 with v=12345: 123.45 rounds to 123, padded "00123", or "001.23" with a point.
std::optional<std::string> formatDrillNumber(std::int64_t v, const DrillNumberFormat& f) {
  // Inch: thousandths plus a fixed 0; 3.3: hundredths of a mm plus a fixed 0.
  std::string digits;
  switch (f.unit) {
    case DrillUnit::Inch24: digits = std::to_string(roundToInt64(double(v) / 254.0)) + "0"; break;
    case DrillUnit::Mm32: digits = std::to_string(roundToInt64(double(v) / 100.0)); break;
    case DrillUnit::Mm33: digits = std::to_string(roundToInt64(double(v) / 100.0)) + "0"; break;
  }
  // The sign is removed before padding and put back at the end: -12700 becomes "-000500".
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  if (!f.deleteLeadingZeros) {
    const size_t width = fixedWidth(f.unit);
    if (digits.size() > width) {
      // With an explicit point the extra digits are unambiguous; without
      // one they would be cut off and the hole would move.
      if (!f.decimalPoint) return std::nullopt;
    } else {
      digits.insert(0, width - digits.size(), '0');
    }
  }
  if (f.decimalPoint) {
    const size_t dec = size_t(decimals(f.unit));
    // Without padding, a short number still gets digits before the point: "500" becomes ".0500".
    if (digits.size() < dec) digits.insert(0, dec - digits.size(), '0');
    digits.insert(digits.size() - dec, ".");
  }
  return negative ? "-" + digits : digits;
}

// Example in mm: d=123456 gives 12345.6, rounded to 12346. That is five digits, so it is rounded
// to 12350 and written "12.35".
std::string toolDiameterText(std::int32_t d, DrillUnit unit) {
  const bool inch = unit == DrillUnit::Inch24;
  const int dec = inch ? 4 : 3;
  std::int64_t m = roundToInt64(inch ? double(d) / 25.4 : double(d) / 10.0);
  // At most four significant digits.
  const std::int64_t mag = std::llabs(m);
  int digitCount = mag == 0 ? 1 : int(std::to_string(mag).size());
  if (digitCount > 4) {
    const std::int64_t p = pow10(digitCount - 4);
    m = roundToInt64(double(m) / double(p)) * p;
  }
  const bool negative = m < 0;
  const std::int64_t a = std::llabs(m), scale = pow10(dec);
  std::string text = std::to_string(a / scale);
  std::string frac = std::to_string(a % scale);
  // Pads the fraction to dec digits, then trailing zeros are stripped; an empty fraction becomes
  // "0".
  frac.insert(0, size_t(dec) - frac.size(), '0');
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  text += "." + (frac.empty() ? std::string("0") : frac);
  return negative ? "-" + text : text;
}

}  // namespace tracora
