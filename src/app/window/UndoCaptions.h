// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captions of Undo and Redo that name the step they take back or redo
// ("Undo: move 3 objects").

#include <QString>

#include "model/Texts.h"
#include "model/UndoHistory.h"

namespace tracora {

// What the step did, with its number of objects: "move 3 objects".
QString undoActionText(const UndoLabel& label, Language language);
// `command` is the plain caption of Undo or Redo ("&Undo"); without a step
// it stays as it is.
QString undoCaption(const QString& command, const UndoStep* step, Language language);

}  // namespace tracora
