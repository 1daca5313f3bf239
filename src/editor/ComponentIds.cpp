// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ComponentIds.h"

#include <QString>
#include <cctype>

#include "model/Ansi.h"

namespace tracora {
namespace {

// IDs are ANSI text: folded as the characters they stand for, so that two
// different IDs never fold to the same key.
std::string folded(std::string_view id) { return fromAnsi(std::string(id)).toCaseFolded().toStdString(); }

}  // namespace

std::string componentIdPrefix(std::string_view id) {
  size_t end = id.size();
  while (end > 0 && (std::isdigit(static_cast<unsigned char>(id[end - 1])) || id[end - 1] == '?' || id[end - 1] == '*'))
    --end;
  return std::string(id.substr(0, end));
}

std::unordered_set<std::string> takenComponentIds(const ObjectList& list) {
  std::unordered_set<std::string> taken;
  for (const LayoutObject& o : list)
    if (o.component && o.isIdText()) taken.insert(folded(o.text));
  return taken;
}

std::string nextFreeComponentId(std::string_view prefix, std::unordered_set<std::string>& taken) {
  for (unsigned n = 1;; ++n) {
    std::string id = std::string(prefix) + std::to_string(n);
    if (taken.insert(folded(id)).second) return id;
  }
}

}  // namespace tracora
