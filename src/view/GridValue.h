// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Grid values as the 8-digit GridValueCode (unit digit, six value digits,
// separator position) and the texts that show lengths and grids.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace tracora {

enum class LengthUnit { Mm, Mil };

// Unit digit of a GridValueCode, also the unit list of the custom-grid dialog.
enum class GridCodeUnit { Mm = 1, Um = 2, Mil = 3 };

using GridValueCode = std::int32_t;

// The value of a code in millimetres (0 for codes that do not decode).
double decodeGridValue(GridValueCode code);
// The unit digit of a code.
GridCodeUnit gridCodeUnit(GridValueCode code);
// Encodes an entry of the custom-grid dialog: digits with at most one
// separator ('.' or ','). nullopt when the entry does not fit six digits.
std::optional<GridValueCode> encodeGridValue(const QString& entry, GridCodeUnit unit);
// The entry of the custom-grid dialog that gives this code (for prefilling).
QString gridCodeEntry(GridValueCode code);

// "1.270 mm" / "50.0 mil" with the locale's separator.
QString formatLength(double units, LengthUnit unit);
// A grid in its shortest form: "1.27 mm", "39.6875 µm", "50 mil".
QString formatGridValue(double units, LengthUnit unit);
// The caption of the grid button: the grid padded to 9 (mm) or 11 (mil) characters.
QString gridButtonCaption(double units, LengthUnit unit);
// A menu caption: value in the current unit, then the other in parentheses.
QString gridMenuCaption(GridValueCode code, LengthUnit unit);
// Whether a menu item with this code is the current grid.
bool gridCodeMatches(GridValueCode code, double gridUnits);

inline constexpr std::array<GridValueCode, 8> kStandardGrids{23968753, 20793754, 10158752, 10031753,
                                                             10006354, 10001275, 10002545, 10005085};
inline constexpr std::array<GridValueCode, 11> kMetricGrids{10000104, 10000204, 10000254, 10000504,
                                                            10000105, 10000205, 10000255, 10000505,
                                                            10001005, 10002005, 10002505};
inline constexpr std::array<GridValueCode, 9> kDefaultGridHotkeys{10002545, 10001275, 10006354, 10031753, 10158752,
                                                                  20793754, 23968753, 10001005, 10000105};
inline constexpr std::array<int, 5> kGridMarkIntervals{0, 2, 4, 5, 10};
inline constexpr double kDefaultGrid = 12700;

inline double gridCodeToUnits(GridValueCode code) { return decodeGridValue(code) * 10000.0; }

}  // namespace tracora
