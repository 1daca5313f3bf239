// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a row of the footprint table into a macro: plated pads with their
// plane clearance, a silkscreen body kept clear of the lands, pin-1 and
// polarity marks, and the two labels with the component data, moved to the
// macro's reference point.

#include <QString>

#include "FootprintTable.h"
#include "editor/Components.h"
#include "model/ObjectList.h"

namespace tracora::footprints {

inline constexpr std::int32_t kSilkWidth = 1500;      // 0.15 mm
inline constexpr std::int32_t kSilkToLand = 2000;     // 0.2 mm from every land edge
inline constexpr std::int32_t kLabelHeight = 10000;   // 1 mm, bold: 0.16 mm strokes

// Through-hole pads are plated through (copper on both sides) unless
// `bottomOnly`: then they are copper on C2 alone, for single-sided boards.
ObjectList buildFootprint(const FootprintRow& row, const StrokeGenerator& strokes, bool bottomOnly = false);
// "<folder>/<name>.lmk" below root.
QString footprintPath(const QString& root, const FootprintRow& row);
// The second description line: where the pads come from.
std::string padSource(const FootprintRow& row);
// Writes every footprint of the table; false with a message on the first failure.
bool writeStarterLibrary(const QString& root, const StrokeGenerator& strokes, QString* error, bool bottomOnly = false);

}  // namespace tracora::footprints
