// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number texts of the Excellon drill file.

#include <cstdint>
#include <optional>
#include <string>

namespace tracora {

enum class DrillUnit { Mm32, Mm33, Inch24 };

struct DrillNumberFormat {
  DrillUnit unit = DrillUnit::Inch24;
  bool deleteLeadingZeros = false;
  bool decimalPoint = false;
};

// A coordinate in internal units as written after X or Y. Nothing when the
// value does not fit the fixed digit count of the format (the digits would
// have to be cut, which moves the hole).
std::optional<std::string> formatDrillNumber(std::int64_t units, const DrillNumberFormat& format);

// Tool diameter in mm (3 decimals) or inch (4 decimals), at most 4
// significant digits, always with a decimal point: 1 mm -> "1.0".
std::string toolDiameterText(std::int32_t diameterUnits, DrillUnit unit);

}  // namespace tracora
