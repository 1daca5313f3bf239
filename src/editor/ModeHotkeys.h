// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mode hotkeys: one letter per mode in a fixed order, "_" for none.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "editor/MouseMode.h"

namespace tracora {

// The order of the letters in the hotkey string.
inline constexpr std::array<MouseMode, 15> kHotkeyModes = {
    MouseMode::Zoom,         MouseMode::Track,      MouseMode::Pad,       MouseMode::SmdPad,
    MouseMode::Circle,       MouseMode::Rectangle,  MouseMode::Zone,      MouseMode::SpecialShape,
    MouseMode::Text,         MouseMode::Connection, MouseMode::Autoroute, MouseMode::Test,
    MouseMode::Measure,      MouseMode::PhotoView,  MouseMode::SolderMask};

// German and French use L for Track and T for Text, English the other way round.
inline constexpr std::string_view kDefaultHotkeys = "ZLPSRQFNTCAXMVO";
inline constexpr std::string_view kDefaultHotkeysEnglish = "ZTPSRQFNLCAXMVO";

// Fifteen characters, each an upper-case letter A..Z or "_", no letter twice.
// Digits are the grid keys and are not allowed.
bool validHotkeys(std::string_view hotkeys);
// The hotkeys, upper-cased, or the fallback when they are not valid.
std::string hotkeysOrDefault(std::string_view hotkeys, std::string_view fallback);

// The mode of a letter (either case), if the hotkeys give it one.
std::optional<MouseMode> modeForHotkey(std::string_view hotkeys, char letter);
// The letter of a mode, or 0.
char hotkeyOf(std::string_view hotkeys, MouseMode mode);

}  // namespace tracora
