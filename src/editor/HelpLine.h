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
// The help line in the program language; the photo view, which zooms like
// the Zoom mode, says that it is the photo view.
QString helpLineText(const EditorState& state, const HelpSituation& situation, Language language);

}  // namespace tracora
