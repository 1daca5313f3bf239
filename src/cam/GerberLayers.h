// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eleven Gerber file kinds and the recipe that writes each of them.

#include <array>
#include <cstdint>

#include "cam/GerberFile.h"
#include "cam/GerberX2.h"
#include "model/Board.h"

namespace tracora {

enum class GerberKind {
  CopperTop = 1,
  CopperBottom,
  SilkTop,
  SilkBottom,
  CopperInner1,
  CopperInner2,
  Outline,
  SolderMaskTop,
  SolderMaskBottom,
  SmdMaskTop,
  SmdMaskBottom,
};
inline constexpr int kGerberKindCount = 11;

struct GerberKindInfo {
  GerberKind kind;
  const char* layerName;      // written into the file
  std::uint8_t layer;         // the layer read
  const char* settingsKey;    // ini key of the file-name suffix
  const char* defaultSuffix;
};

const GerberKindInfo& gerberKindInfo(GerberKind kind);
const std::array<GerberKindInfo, kGerberKindCount>& allGerberKinds();

struct GerberOptions {
  // Solder mask: which objects get openings and how much bigger (units).
  bool maskPads = true;
  bool maskSmdPads = true;
  bool maskOthers = true;
  std::int32_t maskOffsetPads = 3000;
  std::int32_t maskOffsetSmdPads = 1000;
  std::int32_t maskOffsetOthers = 1000;
  std::int32_t smdMaskOffset = 0;  // paste mask, units
  bool mirror = false;
  bool includeFrame = false;  // outline file: the board rectangle
  bool punchHoles = false;    // copper files: drill holes cleared
  bool centrePunch = false;   // punched holes as 0.15 mm marks
  bool invertedSolderMask = false;
  bool invertedSmdMask = false;
  GerberX2Info x2;  // X2 attributes, when enabled
};

// The X2 file function of the kind ("Copper,L1,Top", "Profile,NP" ...).
std::string gerberFileFunction(GerberKind kind, int copperLayers);
// Whether the kind's file draws dark what has no material ("Negative": the
// openings of a solder mask).
bool gerberFileIsNegative(GerberKind kind, const GerberOptions& options);

// Whether the kind would write anything besides its header (the enabled
// state of its check box). The outline is always available.
bool gerberKindHasContent(const Board& board, GerberKind kind);

// The file of one kind for the board, built in memory.
GerberOutput gerberLayerFile(const Board& board, GerberKind kind, const GerberOptions& options, bool useOrigin);

}  // namespace tracora
