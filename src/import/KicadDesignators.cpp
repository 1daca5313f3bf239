// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/KicadDesignators.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include "editor/ComponentIds.h"

namespace tracora {
namespace {

// KiCad's libraries by the start of their names, with the reference
// prefix of the parts in them; longer starts first where they overlap.
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> kLibraries{{
    {"Audio_Module", "A"},   {"Battery", "BT"},         {"Buzzer_Beeper", "BZ"},  {"Button_Switch", "SW"},
    {"Capacitor", "C"},      {"Connector", "J"},        {"Converter", "U"},       {"Crystal", "Y"},
    {"Diode", "D"},          {"Display", "DS"},         {"Ferrite", "FB"},        {"Fiducial", "FID"},
    {"Filter", "FL"},        {"Fuse", "F"},             {"Heatsink", "HS"},       {"Inductor", "L"},
    {"Jumper", "JP"},        {"LED", "D"},              {"Module", "A"},          {"MountingEquipment", "H"},
    {"MountingHole", "H"},   {"NetTie", "NT"},          {"Optocoupler", "U"},     {"Oscillator", "X"},
    {"Package", "U"},        {"Potentiometer", "RV"},   {"RF_Antenna", "AE"},     {"RF", "U"},
    {"Relay", "K"},          {"Resistor", "R"},         {"Sensor", "U"},          {"Socket", "J"},
    {"Speaker", "LS"},       {"Symbol", "SYM"},         {"TerminalBlock", "J"},   {"TestPoint", "TP"},
    {"Transformer", "T"},    {"Transistor", "Q"},       {"Valve", "V"},           {"Varistor", "RV"},
}};

// Footprint names that start with a part's kind ("R_0603", "LED_D5.0mm").
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kNames{{
    {"R", "R"}, {"C", "C"}, {"CP", "C"}, {"L", "L"}, {"D", "D"}, {"LED", "D"}, {"Fuse", "F"}, {"Crystal", "Y"},
}};

// An empty start always matches. A start longer than s never matches, because substr stops at the
// end of s.
bool startsWith(std::string_view s, std::string_view start) { return s.substr(0, start.size()) == start; }

}  // namespace

std::string kicadReferencePrefix(const std::string& reference, const std::string& library, const std::string& footprint) {
  const std::string own = componentIdPrefix(reference);
  // The reference's own prefix wins unless it is empty, is "REF", or holds any of '$', '{' or '}'.
  // In those cases the library decides, then the footprint name.
  if (!own.empty() && own != "REF" && own.find_first_of("${}") == std::string::npos) return own;
  const std::pair<std::string_view, std::string_view>* best = nullptr;
  for (const auto& entry : kLibraries)
    if (startsWith(library, entry.first) && (!best || entry.first.size() > best->first.size())) best = &entry;
  if (best) return std::string(best->second);
  // Only the part before the first underscore counts, so "LED_D5.0mm" gives "LED" and then "D". A
  // name with no underscore is compared whole, because find returns npos.
  const std::string_view first = std::string_view(footprint).substr(0, footprint.find('_'));
  for (const auto& [name, prefix] : kNames)
    if (first == name) return std::string(prefix);
  // An empty or unknown library, together with a footprint name not in the table, falls back to
  // "U".
  return "U";
}

}  // namespace tracora
