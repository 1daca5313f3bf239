#pragma once
// Texts of the picture, print and component-data dialogs in German,
// English and French.

#include <QString>

#include "model/Texts.h"

namespace tracora {

inline QString pick(Language l, const char* de, const char* en, const char* fr) {
  return QString::fromUtf8(l == Language::German ? de : l == Language::French ? fr : en);
}

}  // namespace tracora
