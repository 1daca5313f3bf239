// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ModeHotkeys.h"

#include <cctype>

namespace tracora {

namespace {
// Casts to unsigned char before toupper, because a negative char value is undefined for toupper.
// Non-letters come back unchanged, so '_' passes through as it is.
char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }
}  // namespace

bool validHotkeys(std::string_view keys) {
  if (keys.size() != kHotkeyModes.size()) return false;
  for (size_t i = 0; i < keys.size(); ++i) {
    const char c = upper(keys[i]);
    if (c == '_') continue;
    if (c < 'A' || c > 'Z') return false;
    // Compares each letter with all earlier ones, ignoring case, so "z" and "Z" count as a
    // duplicate. Underscores skip this check above, so any number of modes may have no key.
    for (size_t j = 0; j < i; ++j)
      if (upper(keys[j]) == c) return false;
  }
  return true;
}

std::string hotkeysOrDefault(std::string_view keys, std::string_view fallback) {
  if (!validHotkeys(keys)) return std::string(fallback);
  std::string s(keys);
  for (char& c : s) c = upper(c);
  return s;
}

std::optional<MouseMode> modeForHotkey(std::string_view keys, char letter) {
  const char c = upper(letter);
  if (c < 'A' || c > 'Z') return std::nullopt;
  // Stops at the shorter of the two lengths, so an unchecked or short string is never read past
  // its end. An underscore never matches, because the letter was already limited to A..Z.
  for (size_t i = 0; i < keys.size() && i < kHotkeyModes.size(); ++i)
    if (upper(keys[i]) == c) return kHotkeyModes[i];
  return std::nullopt;
}

char hotkeyOf(std::string_view keys, MouseMode mode) {
  for (size_t i = 0; i < keys.size() && i < kHotkeyModes.size(); ++i)
    if (kHotkeyModes[i] == mode && keys[i] != '_') return upper(keys[i]);
  return 0;
}

}  // namespace tracora
