// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Placing the components a netlist lists but the board lacks: each one's
// footprint is looked up by the netlist's footprint field (FootprintLookup),
// labelled with the netlist's ID and value, and laid out in a row to the
// right of the board outline, top edges level with the outline's top, for
// the user to move onto the board. The import then matches them like every
// other component.
//
// Every footprint is read before the board is touched; placing, a larger
// work area when the row needs one, and the import are one undo step.

#include <cstddef>

#include "import/FootprintLookup.h"
#include "import/NetlistMatch.h"

namespace tracora {

class Editor;

// Room between the board outline and the row, and between the parts of the
// row (units).
inline constexpr double kRowGapToBoard = 5 * kUnitsPerMm;
inline constexpr double kRowGapBetweenParts = 2.54 * kUnitsPerMm;

// How many of the components the plan found missing name a footprint.
size_t missingWithFootprint(const Netlist& netlist, const NetlistReport& planned);

// Places the components `planned` found missing whose footprints are found,
// then plans and applies the import on the board with them (see
// applyNetlistImport). The returned plan's report lists the placed and the
// unplaced components; the unplaced stay missing.
NetlistPlan placeMissingAndImport(Editor& editor, const Netlist& netlist, const NetlistReport& planned,
                                  const FootprintLibraries& libraries);

}  // namespace tracora
