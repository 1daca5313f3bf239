// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a row of the footprint table into a macro: pads, a silkscreen body,
// a pin-1 mark and the two labels, moved to the macro's reference point.

#include <QString>

#include "FootprintTable.h"
#include "editor/Components.h"
#include "model/ObjectList.h"

namespace tracora::footprints {

inline constexpr std::int32_t kSilkWidth = 1500;  // 0.15 mm

ObjectList buildFootprint(const FootprintRow& row, const StrokeGenerator& strokes);
// "<folder>/<name>.lmk" below root.
QString footprintPath(const QString& root, const FootprintRow& row);
// Writes every footprint of the table; false with a message on the first failure.
bool writeStarterLibrary(const QString& root, const StrokeGenerator& strokes, QString* error);

}  // namespace tracora::footprints
