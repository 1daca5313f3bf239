// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one rounding rule of the program: to nearest, halves to even.

#include <cmath>
#include <cstdint>

namespace tracora {

// The floating-point unit rounds to nearest, halves to even, unless a
// program changes its mode, and this one never does.
inline double roundHalfEven(double v) { return std::nearbyint(v); }

// Rounds and clamps into the int32 range (NaN gives 0).
inline std::int32_t roundToInt32(double v) {
  if (std::isnan(v)) return 0;
  double r = roundHalfEven(v);
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(r);
}

inline std::int64_t roundToInt64(double v) {
  if (std::isnan(v)) return 0;
  double r = roundHalfEven(v);
  if (r >= 9.2e18) return INT64_MAX;
  if (r <= -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(r);
}

}  // namespace tracora
