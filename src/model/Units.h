// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Units, layers and object kinds shared by every subsystem.

#include <cstdint>

namespace tracora {

// One internal unit is 0.1 µm.
inline constexpr double kUnitsPerMm = 10000.0;
inline constexpr double kUnitsPerMil = 254.0;
inline constexpr double kMilPerMm = 39.370078;

inline constexpr double unitsToMm(double units) { return units / kUnitsPerMm; }
inline constexpr double mmToUnits(double mm) { return mm * kUnitsPerMm; }

// Layer codes as stored in files.
namespace Layer {
inline constexpr std::uint8_t C1 = 1;  // copper top
inline constexpr std::uint8_t S1 = 2;  // silkscreen top
inline constexpr std::uint8_t C2 = 3;  // copper bottom
inline constexpr std::uint8_t S2 = 4;  // silkscreen bottom
inline constexpr std::uint8_t I1 = 5;  // inner copper 1
inline constexpr std::uint8_t I2 = 6;  // inner copper 2
inline constexpr std::uint8_t O = 7;   // board outline
inline constexpr int Count = 7;
}  // namespace Layer

inline constexpr bool isValidLayer(int layer) { return layer >= 1 && layer <= 7; }
inline constexpr bool isCopperLayer(int layer) {
  return layer == Layer::C1 || layer == Layer::C2 || layer == Layer::I1 || layer == Layer::I2;
}
inline constexpr bool isOuterCopperLayer(int layer) { return layer == Layer::C1 || layer == Layer::C2; }
inline constexpr bool isSilkscreenLayer(int layer) { return layer == Layer::S1 || layer == Layer::S2; }
// The copper layer of a silkscreen layer's side; other layers stay.
inline constexpr std::uint8_t copperOfSide(std::uint8_t layer) {
  return layer == Layer::S1 ? Layer::C1 : layer == Layer::S2 ? Layer::C2 : layer;
}

// Object kind codes: the first byte of every stored record.
namespace Kind {
inline constexpr std::uint8_t LegacyLine = 1;  // only in old files
inline constexpr std::uint8_t Pad = 2;         // through-hole pad
inline constexpr std::uint8_t LegacyText = 3;  // system-font text, only in old files
inline constexpr std::uint8_t Zone = 4;
inline constexpr std::uint8_t Circle = 5;  // circle, ring or arc
inline constexpr std::uint8_t Track = 6;
inline constexpr std::uint8_t Text = 7;
inline constexpr std::uint8_t Smd = 8;  // SMD pad
}  // namespace Kind

inline constexpr bool isCurrentKind(int kind) {
  return kind == Kind::Pad || kind == Kind::Zone || kind == Kind::Circle || kind == Kind::Track ||
         kind == Kind::Text || kind == Kind::Smd;
}
// Kinds that own a point list.
inline constexpr bool hasPoints(int kind) {
  return kind == Kind::Pad || kind == Kind::Zone || kind == Kind::Track || kind == Kind::Smd;
}

// Marker that says a pad's thermal fields hold valid values.
inline constexpr std::uint32_t kThermalMarker = 123456789;
inline constexpr std::int32_t kDefaultSpokeByte = 85;
inline constexpr std::int32_t kDefaultClearance = 4000;

}  // namespace tracora
