#pragma once
// The colour schemes the settings dialog edits: the fixed "Standard" scheme
// and three user schemes, each in its own 48-byte file in the data folder.

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

namespace tracora {

inline constexpr int kSchemeColourCount = 12;
inline constexpr int kUserSchemeCount = 3;

// Windows colour values 0x00BBGGRR: background, C1, S1, C2, S2, I1, I2, O,
// rubberband, via, line grid, dot grid.
using SchemeColours = std::array<std::uint32_t, kSchemeColourCount>;

SchemeColours standardSchemeColours();
QColor schemeToQColor(std::uint32_t windowsColour);
std::uint32_t qColorToScheme(const QColor& colour);

// "C_USER" + n + ".DAT", n = 1..3.
QString userSchemeFile(const QString& dataFolder, int n);
// A missing or short file gives the Standard colours; negative values of
// the entries that must be real colours become 0.
SchemeColours readUserScheme(const QString& dataFolder, int n);
bool writeUserScheme(const QString& dataFolder, int n, const SchemeColours& colours);

// The custom colours of the colour picker, kept in "COLORS.DAT".
void loadCustomColours(const QString& dataFolder);
void saveCustomColours(const QString& dataFolder);

}  // namespace tracora
