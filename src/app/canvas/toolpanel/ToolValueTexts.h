// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a length field of the tool bar sets, said for the mode in use: its
// tool tip and the text the help line shows while the pointer is on it.

#include <QString>

#include "editor/MouseMode.h"
#include "editor/ToolValueEdits.h"
#include "model/Texts.h"

namespace tracora {

QString toolValueText(ToolValue value, MouseMode mode, Language language);

}  // namespace tracora
