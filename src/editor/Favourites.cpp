// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Favourites.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "editor/ToolValues.h"

namespace tracora {

// Kept ascending, as addTrackWidth and its upper_bound insertion expect of every list.
std::vector<std::int32_t> defaultTrackWidths() { return {1500, 2000, 3000, 4000, 6000, 8000, 10000, 12000, 14000}; }

std::vector<SizePair> defaultPadSizes() {
  return {{8000, 4000},   {10000, 5000},  {14000, 8000},  {14000, 10000}, {16000, 8000},
          {16000, 10000}, {20000, 8000},  {20000, 10000}, {24000, 12000}, {30000, 14000}};
}

// Each pair is x then y, sorted by x and then by y, as addSizePair keeps them.
std::vector<SizePair> defaultSmdSizes() {
  return {{3000, 3000},  {5000, 6000},   {6000, 9000},   {8000, 9000},  {9000, 16000},
          {10000, 12000}, {12000, 17000}, {12000, 27000}, {12000, 32000}};
}

namespace {

// Accepts only a whole string of at most six characters that reads as one decimal integer from 1
// up to below kToolSizeLimit. Leading spaces, a plus sign or trailing text all fail, and a minus
// sign fails through v < 1.
std::optional<std::int32_t> number(std::string_view s) {
  if (s.empty() || s.size() > 6) return std::nullopt;
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v >= kToolSizeLimit) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::int32_t> parseTrackWidth(std::string_view text) { return number(text); }

std::optional<SizePair> parseSizePair(std::string_view text, FavouriteKind kind) {
  // The "%%%" prefix that formatSizePair writes is required. The two numbers split at the first
  // 'x', so "%%%14000x8000" gives {14000, 8000}.
  if (!text.starts_with("%%%")) return std::nullopt;
  text.remove_prefix(3);
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto a = number(text.substr(0, x)), b = number(text.substr(x + 1));
  if (!a || !b) return std::nullopt;
  // The drill may equal the pad but not exceed it: "%%%8000x9000" is refused as a pad and accepted
  // as an SMD size.
  if (kind == FavouriteKind::Pad && *b > *a) return std::nullopt;
  return SizePair{*a, *b};
}

std::string formatSizePair(const SizePair& p) {
  return "%%%" + std::to_string(p.first) + "x" + std::to_string(p.second);
}

// In mm mode, 1549 and 1500 both give 15 hundredths, so 1500 is refused beside 1549; in mil mode
// any entry within 25 units either way refuses it.
bool canAddTrackWidth(const std::vector<std::int32_t>& list, std::int32_t width, bool mil) {
  // Hundredths of a millimetre, halves away from zero as the display shows them.
  const auto hundredths = [](std::int32_t w) { return (w + 50) / 100; };
  return std::none_of(list.begin(), list.end(), [&](std::int32_t v) {
    return mil ? std::abs(v - width) <= 25 : hundredths(v) == hundredths(width);
  });
}

bool addTrackWidth(std::vector<std::int32_t>& list, std::int32_t width, bool mil) {
  // canAddTrackWidth does not check the range, so it is checked here.
  if (width < 1 || width >= kToolSizeLimit || !canAddTrackWidth(list, width, mil)) return false;
  // upper_bound keeps the list ascending only if it already was.
  list.insert(std::upper_bound(list.begin(), list.end(), width), width);
  return true;
}

bool addSizePair(std::vector<SizePair>& list, SizePair pair) {
  // Only a pair equal in both values refuses, unlike the rounding used for track widths.
  if (std::find(list.begin(), list.end(), pair) != list.end()) return false;
  // Orders {14000, 8000} before {14000, 10000} before {16000, 8000}.
  const auto less = [](const SizePair& a, const SizePair& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  };
  list.insert(std::upper_bound(list.begin(), list.end(), pair, less), pair);
  return true;
}

}  // namespace tracora
