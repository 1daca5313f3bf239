// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stroke text that replaces a system-font text of an old file.

#include <optional>

#include "io/ProjectFile.h"

namespace tracora {

// A bold, normal-style stroke text of the old string, height, rotation,
// layer and groups, moved so that the corner of its strokes' box that
// matches the rotation (left-bottom for 0, right-bottom for 90, right-top
// for 180, left-top for 270) lies on the old position. Nothing when the
// strokes cannot be made (height out of range).
std::optional<LayoutObject> strokeTextFromLegacy(const LegacyText& old);

}  // namespace tracora
