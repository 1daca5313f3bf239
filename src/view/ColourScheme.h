// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 12 colours of a colour scheme (Windows colour values 0x00BBGGRR, 48
// bytes in their files) and the colours derived from it.

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

namespace tracora {

namespace SchemeEntry {
inline constexpr int Background = 0;  // entries 1..7 are the layers C1..O
inline constexpr int Rubberband = 8;
inline constexpr int Via = 9;
inline constexpr int LineGrid = 10;
inline constexpr int DotGrid = 11;
inline constexpr int Count = 12;
}  // namespace SchemeEntry

inline constexpr int kColourSchemeBytes = 48;

struct ColourScheme {
  std::array<std::uint32_t, SchemeEntry::Count> colours{};

  static ColourScheme standard();
  // The 48 bytes of a scheme file, little-endian. A buffer of any other size
  // gives the Standard scheme; negative values of the entries that must be
  // real colours become 0.
  static ColourScheme fromBytes(const QByteArray& bytes);
  QByteArray toBytes() const;
  // "C_USER" + n + ".DAT" in the data folder; a missing file gives Standard.
  static QString userSchemeFileName(int n);
  static ColourScheme loadUser(const QString& dataFolder, int n);
  bool saveUser(const QString& dataFolder, int n) const;

  QColor colour(int entry) const;
  // Layer colour for layer lookups: white for codes outside 1..7.
  QColor layerColour(int layer) const;

  friend bool operator==(const ColourScheme&, const ColourScheme&) = default;
};

QColor fromWindowsColour(std::uint32_t bgr);
std::uint32_t toWindowsColour(const QColor& colour);

// c darkened by k: c + (black - c) * k per channel.
QColor darkened(const QColor& c, double k);
// Each channel replaced by 255 minus itself.
QColor complement(const QColor& c);

// The colours that follow from a scheme, recomputed when the scheme changes.
struct DerivedColours {
  QColor background;
  QColor contrast;
  bool darkBackground = true;
  QColor selection;

  static DerivedColours of(const ColourScheme& scheme);
};

}  // namespace tracora
