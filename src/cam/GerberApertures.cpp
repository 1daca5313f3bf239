// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/GerberApertures.h"

#include <cstddef>

namespace tracora {
namespace {

// Aperture numbers start here, so the aperture at index i of the list is always D(10 + i).
constexpr int kFirstNumber = 10;

// Equality for de-duplication compares every field except the number, including the function.
// Equal sizes under a different function therefore make a separate aperture.
bool sameSizes(const Aperture& a, const Aperture& b) {
  return a.kind == b.kind && a.function == b.function && a.hole == b.hole && a.size == b.size &&
         a.sizeX == b.sizeX && a.sizeY == b.sizeY;
}

// Bucket key for findOrCreate. It mixes kind and function, then folds in each of the four sizes by
// xor and multiply. Collisions do no harm because every bucket entry is rechecked with sameSizes.
std::uint64_t hashOf(const Aperture& a) {
  std::uint64_t h = (std::uint64_t(a.kind) * 8 + std::uint64_t(a.function)) * 0x9E3779B97F4A7C15ull;
  for (std::int32_t v : {a.hole, a.size, a.sizeX, a.sizeY}) h = (h ^ std::uint32_t(v)) * 0x100000001B3ull;
  return h;
}

}  // namespace

const char* apertureFunctionName(ApertureFunction f) {
  switch (f) {
    case ApertureFunction::Conductor: return "Conductor";
    case ApertureFunction::ComponentPad: return "ComponentPad";
    case ApertureFunction::SmdPad: return "SMDPad,CuDef";
    case ApertureFunction::ViaPad: return "ViaPad";
    case ApertureFunction::Profile: return "Profile";
    case ApertureFunction::None: break;
  }
  return "";
}

// Anything below kMinApertureUnits, including zero and negatives, is raised to it and counted. For
// example, 4 becomes 10 and clamped_ goes up by one.
std::int32_t ApertureList::atLeastMinimum(std::int32_t extent) {
  if (extent >= kMinApertureUnits) return extent;
  ++clamped_;
  return kMinApertureUnits;
}

int ApertureList::roundPen(std::int32_t diameter) {
  return findOrCreate(Aperture{ApertureKind::RoundPen, 0, 0, atLeastMinimum(diameter), 0, 0});
}

int ApertureList::roundPad(std::int32_t holeRadius, std::int32_t outerRadius) {
  // The definition is the diameter, 2 * radius.
  std::int32_t radius = outerRadius;
  // The diameter is doubled in 64 bits so a large radius cannot overflow. Radius 3 gives diameter
  // 6, which is below 10, so the radius becomes 5. The hole radius is never clamped.
  if (std::int64_t(radius) * 2 < kMinApertureUnits) {
    ++clamped_;
    radius = kMinApertureUnits / 2;
  }
  return findOrCreate(Aperture{ApertureKind::RoundPad, 0, holeRadius, radius, 0, 0});
}

int ApertureList::rectangle(std::int32_t sizeX, std::int32_t sizeY) {
  const std::int32_t x = atLeastMinimum(sizeX);
  const std::int32_t y = atLeastMinimum(sizeY);
  return findOrCreate(Aperture{ApertureKind::Rectangle, 0, 0, 0, x, y});
}

int ApertureList::findOrCreate(const Aperture& asked) {
  Aperture a = asked;
  // The current function is stamped before hashing, so it takes part in the lookup.
  a.function = function_;
  std::vector<int>& bucket = byHash_[hashOf(a)];
  for (int i : bucket)
    if (sameSizes(apertures_[std::size_t(i)], a)) return apertures_[std::size_t(i)].number;
  Aperture created = a;
  // The number is taken from the size before push_back, so the index stored in the bucket and the
  // number agree.
  created.number = kFirstNumber + int(apertures_.size());
  bucket.push_back(int(apertures_.size()));
  apertures_.push_back(created);
  return created.number;
}

}  // namespace tracora
