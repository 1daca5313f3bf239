#pragma once
// The custom colours of the colour picker, kept in "COLORS.DAT" in the data
// folder as lines "ColorA=BBGGRR" .. "ColorP=BBGGRR" (Windows colour values).

#include <QString>

namespace tracora {

void loadCustomColours(const QString& dataFolder);
void saveCustomColours(const QString& dataFolder);

}  // namespace tracora
