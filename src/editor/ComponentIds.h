// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// IDs for new components: the library macro's ID ("R?", "U?") gives the
// prefix, the board the numbers already taken.

#include <string>
#include <string_view>
#include <unordered_set>

#include "model/ObjectList.h"

namespace tracora {

// The ID before its trailing run of digits and placeholders '?' and '*':
// "R?" -> "R", "U12" -> "U", "REF**" -> "REF"; "" when nothing is left.
std::string componentIdPrefix(std::string_view id);

// The IDs of a list's components, letter case folded.
std::unordered_set<std::string> takenComponentIds(const ObjectList& list);

// prefix + the smallest number from 1 that is not taken (case ignored);
// the result is added to `taken`.
std::string nextFreeComponentId(std::string_view prefix, std::unordered_set<std::string>& taken);

}  // namespace tracora
