// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Deterministic random numbers for the board generator.
//
// std::mt19937's output sequence is fixed by the standard, but the
// distribution classes are not, so every value is derived here by hand from
// the engine's raw 32-bit integers. The same seed gives the same boards with
// any standard library.

#include <cstdint>
#include <random>

namespace tracora::gen {

class Rng {
 public:
  explicit Rng(std::uint32_t seed) : engine_(seed) {}

  std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }

  // Integer in [lo, hi] (inclusive). The tiny modulo bias does not matter
  // for test data and keeps the sequence simple.
  std::int64_t range(std::int64_t lo, std::int64_t hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    const std::uint64_t high = next();  // two statements: operand order is unspecified
    const std::uint64_t wide = (high << 32) | next();
    return lo + static_cast<std::int64_t>(wide % span);
  }
  int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  // True with probability percent/100.
  bool chance(int percent) { return static_cast<int>(next() % 100u) < percent; }

  template <class T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

 private:
  std::mt19937 engine_;
};

}  // namespace tracora::gen
