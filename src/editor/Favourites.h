// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The favourites lists of the tool bar: track widths, pad sizes (outer x
// drill diameter) and SMD sizes (x by y), all in board units, kept sorted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracora {

struct SizePair {
  std::int32_t first = 0;
  std::int32_t second = 0;
  friend bool operator==(const SizePair&, const SizePair&) = default;
};

enum class FavouriteKind { TrackWidth, Pad, Smd };

std::vector<std::int32_t> defaultTrackWidths();
std::vector<SizePair> defaultPadSizes();
std::vector<SizePair> defaultSmdSizes();

// A track width as stored ("T" + n): an integer 1 .. 999998; nothing else.
std::optional<std::int32_t> parseTrackWidth(std::string_view text);
// A pair as stored ("S" + n): "%%%" + first + "x" + second, each 1 .. 999998
// (pads: the drill not larger than the pad); nothing else.
std::optional<SizePair> parseSizePair(std::string_view text, FavouriteKind kind);
std::string formatSizePair(const SizePair& pair);

// Whether a width may be added: no entry equal after rounding to 0.01 mm
// (in mil mode: within 25 units).
bool canAddTrackWidth(const std::vector<std::int32_t>& list, std::int32_t width, bool mil);
// Inserts sorted ascending (pairs by first, then second); false when
// refused (see canAddTrackWidth; pairs: an equal pair is there).
bool addTrackWidth(std::vector<std::int32_t>& list, std::int32_t width, bool mil);
bool addSizePair(std::vector<SizePair>& list, SizePair pair);

}  // namespace tracora
