// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The OK and Cancel buttons of our dialogs, captioned in the user's
// language and named so that tests find them.

#include <QDialog>
#include <QDialogButtonBox>

#include "model/Texts.h"

namespace tracora {

// Buttons "B_OK" and "B_Cancel" that accept and reject `dialog`.
QDialogButtonBox* okCancelButtons(QDialog* dialog, Language language);

}  // namespace tracora
