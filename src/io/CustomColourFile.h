// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour picker's custom colours as the file "COLORS.DAT" holds them:
// lines "ColorA=BBGGRR" .. "ColorP=BBGGRR" with Windows colour values in hex.

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

namespace tracora {

inline constexpr int kCustomColourCount = 16;
// A sound file holds 16 short lines; anything far larger is not ours.
inline constexpr qint64 kCustomColourFileLimit = 4096;

using CustomColours = std::array<std::optional<std::uint32_t>, kCustomColourCount>;

// The colours of the well-formed lines: letter A..P, "=", one to six hex
// digits. Every other line is skipped, and input above the size limit
// yields nothing.
CustomColours parseCustomColours(const QByteArray& bytes);

// All sixteen lines, CR LF ended.
QByteArray formatCustomColours(const std::array<std::uint32_t, kCustomColourCount>& colours);

}  // namespace tracora
