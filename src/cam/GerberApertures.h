// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The aperture list of one Gerber file: every distinct aperture once, in
// order of creation, numbered from D10.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tracora {

enum class ApertureKind : std::uint8_t { RoundPen = 0, RoundPad = 1, Rectangle = 3 };

// What an aperture draws, for the .AperFunction attribute; apertures of
// different functions are different apertures even when their sizes agree.
enum class ApertureFunction : std::uint8_t { None, Conductor, ComponentPad, SmdPad, ViaPad, Profile };

// The attribute value ("SMDPad,CuDef" ...); empty for None.
const char* apertureFunctionName(ApertureFunction f);

struct Aperture {
  ApertureKind kind = ApertureKind::RoundPen;
  int number = 0;
  std::int32_t hole = 0;   // round pads: drill radius (only tells pads apart)
  std::int32_t size = 0;   // round pen: diameter; round pad: outer radius
  std::int32_t sizeX = 0;  // rectangles: extent in output X
  std::int32_t sizeY = 0;  // rectangles: extent in output Y
  ApertureFunction function = ApertureFunction::None;
};

// Smallest aperture extent the file can express (0.001 mm); smaller or
// negative sizes are raised to it.
inline constexpr std::int32_t kMinApertureUnits = 10;

class ApertureList {
 public:
  // The number of the aperture with these sizes, created when new. Sizes
  // below the smallest expressible extent are raised to it and counted.
  int roundPen(std::int32_t diameter);
  int roundPad(std::int32_t holeRadius, std::int32_t outerRadius);
  int rectangle(std::int32_t sizeX, std::int32_t sizeY);
  // The function of the apertures asked for from now on.
  void useFunction(ApertureFunction f) { function_ = f; }

  const std::vector<Aperture>& all() const { return apertures_; }
  bool empty() const { return apertures_.empty(); }
  // How many requests asked for a zero or negative (or too small) size.
  int clampedCount() const { return clamped_; }

 private:
  int findOrCreate(const Aperture& a);
  std::int32_t atLeastMinimum(std::int32_t extent);

  std::vector<Aperture> apertures_;
  std::unordered_map<std::uint64_t, std::vector<int>> byHash_;  // hash -> indexes
  int clamped_ = 0;
  ApertureFunction function_ = ApertureFunction::None;
};

}  // namespace tracora
