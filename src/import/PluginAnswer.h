// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a plug-in's exit code does with the board: delete the objects that
// were sent (tracked by id, so objects gone meanwhile are simply skipped),
// insert the answer at its coordinates, or hand it over for placing.

#include <vector>

#include "model/LayoutObject.h"

namespace tracora {

class Editor;

enum class PluginAction { Nothing, ReplaceSent, Insert, ReplaceSentAndPlace, Place, Error };
PluginAction pluginAction(int exitCode);

// Carries out 1 and 2 (and the deleting part of 3) as one undo step; for 3
// and 4 the answer goes to the clipboard for placing. Inserted objects get
// group and component numbers apart from the board's, and are selected.
void applyPluginAnswer(Editor& editor, PluginAction action, const std::vector<ObjectId>& sent,
                       std::vector<LayoutObject> answer);

}  // namespace tracora
