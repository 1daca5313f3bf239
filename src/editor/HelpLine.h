// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status bar's help line: what the current mode expects next.

#include "editor/EditorState.h"
#include "model/Texts.h"

namespace tracora {

struct HelpSituation {
  bool overNode = false;           // Standard: the pointer is on a node handle
  bool rubberRectangle = false;    // Standard: a selection frame is drawn
  bool connectionPending = false;  // Connection: the first pad is chosen
};

TextId helpLine(const EditorState& state, const HelpSituation& situation = {});

}  // namespace tracora
