// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the layer buttons and the status bar say about a layer: its name,
// whether it is shown and active, and the key that reaches it.

#include <QString>

#include "model/Texts.h"

namespace tracora {

// "C1 - Copper Top".
QString layerFullName(int layer, Language language);
// The tool tip of both buttons of a layer: name, state, key.
QString layerButtonTip(int layer, bool visible, bool active, Language language);
// The status bar's note of the layer new objects go to.
QString activeLayerNote(int layer, Language language);

}  // namespace tracora
