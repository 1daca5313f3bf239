// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text for a widget caption: the "\r" line breaks of the texts become
// real line breaks.

#include "model/Texts.h"

namespace tracora {

inline QString uiText(TextId id, Language language) {
  QString s = text(id, language);
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

}  // namespace tracora
