// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checks of the custom-grid dialog: an entry in mm, µm or mil must lie
// between 0.001 mm and 10 mm; the message names the limit in the entry's unit.

#include <QString>
#include <optional>
#include <vector>

#include "model/Texts.h"
#include "view/GridValue.h"

namespace tracora {

struct CustomGridResult {
  std::optional<GridValueCode> code;  // set when accepted
  QString message;                    // the warning otherwise
};

// An unparsable entry counts as 0 and is rejected like a too small one.
CustomGridResult checkCustomGrid(const QString& entry, GridCodeUnit unit, Language language);

// Whether the dialog's edit accepts this text: digits and one separator, at
// most 5 characters without a separator and 6 with one.
bool customGridEntryAllowed(const QString& text);

// The user grids: one item per value, in ascending order. Adding a value
// that exists (within 1e-10 mm) returns its index and adds nothing.
size_t addUserGrid(std::vector<GridValueCode>& grids, GridValueCode code);

}  // namespace tracora
