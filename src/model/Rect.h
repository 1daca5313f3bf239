// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Integer rectangle in board units (or pixels) with the program's union and
// emptiness rules.

#include <algorithm>
#include <cstdint>

namespace tracora {

struct Rect {
  std::int32_t minX = 0;
  std::int32_t minY = 0;
  std::int32_t maxX = 0;
  std::int32_t maxY = 0;

  // The extent of an object without outline: empty, neutral in unions, and
  // its midpoint is (0, 0).
  static constexpr Rect noOutline() { return {325120000, 325120000, -325120000, -325120000}; }

  constexpr bool isEmpty() const { return !(minX < maxX && minY < maxY); }

  // x values, and y values, given in the wrong order are exchanged.
  constexpr Rect normalised() const {
    return {std::min(minX, maxX), std::min(minY, maxY), std::max(minX, maxX), std::max(minY, maxY)};
  }

  // Union: an empty b leaves this unchanged; an empty result is (0, 0, 0, 0).
  constexpr Rect united(const Rect& b) const {
    if (b.isEmpty()) return *this;
    Rect r{std::min(minX, b.minX), std::min(minY, b.minY), std::max(maxX, b.maxX), std::max(maxY, b.maxY)};
    return r.isEmpty() ? Rect{} : r;
  }

  // The rectangles share an area of positive size.
  constexpr bool intersects(const Rect& b) const {
    return minX < b.maxX && b.minX < maxX && minY < b.maxY && b.minY < maxY;
  }
  // Closed rectangles meet (touching edges count); the conservative filter.
  constexpr bool meets(const Rect& b) const {
    return minX <= b.maxX && b.minX <= maxX && minY <= b.maxY && b.minY <= maxY;
  }
  constexpr bool containsPoint(std::int64_t x, std::int64_t y) const {
    return x >= minX && x <= maxX && y >= minY && y <= maxY;
  }

  constexpr Rect grown(std::int32_t d) const {
    return {clampAdd(minX, -std::int64_t(d)), clampAdd(minY, -std::int64_t(d)), clampAdd(maxX, d),
            clampAdd(maxY, d)};
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;

 private:
  static constexpr std::int32_t clampAdd(std::int32_t v, std::int64_t d) {
    const std::int64_t r = std::int64_t(v) + d;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, INT32_MIN, INT32_MAX));
  }
};

}  // namespace tracora
