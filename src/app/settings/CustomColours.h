// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The custom colours of the colour picker, kept in "COLORS.DAT" in the data
// folder as lines "ColorA=BBGGRR" .. "ColorP=BBGGRR" (Windows colour values).
// Reading ignores every line that is not of that form and files far larger
// than one of ours.

#include <QString>

namespace tracora {

void loadCustomColours(const QString& dataFolder);
void saveCustomColours(const QString& dataFolder);

}  // namespace tracora
