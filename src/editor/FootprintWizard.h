// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The footprint wizard's pads: single and dual rows, four sides, one or two
// circles, generated from a few numbers (lengths in mm).

#include <QString>
#include <optional>
#include <vector>

#include "model/LayoutObject.h"
#include "model/Texts.h"

namespace tracora {

enum class FootprintType { SingleRow, DualRow, Quad, SingleCircle, DualCircle };

struct FootprintParameters {
  FootprintType type = FootprintType::SingleRow;
  bool smd = false;
  double outer = 1.6, drill = 0.8;  // through-hole pads
  double smdX = 0.8, smdY = 1.6;    // SMD pads
  double d = 2.54, y = 0, x = 0;
  int n = 8, m = 8;
  // The defaults of a type (pad sizes included).
  static FootprintParameters defaults(FootprintType type, bool smd = false);
};

// "Default": the pad sizes and the values the type uses go back to the
// type's defaults; the type, the pad kind and the values only other types
// use stay.
void resetToTypeDefaults(FootprintParameters& p);

inline constexpr size_t kMaxFootprintPads = 2000;

size_t footprintPadCount(const FootprintParameters& p);
// The pads on `layer`, in the order they are generated.
std::vector<LayoutObject> generateFootprint(const FootprintParameters& p, std::uint8_t layer);
// Why the parameters cannot make a footprint (too many pads, pads that
// overlap), or nothing.
std::optional<QString> footprintProblem(const FootprintParameters& p, Language language);

QStringList footprintTypeNames(Language language);

}  // namespace tracora
