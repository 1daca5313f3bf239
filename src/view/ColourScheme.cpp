// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ColourScheme.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include "model/Rounding.h"

namespace tracora {

// Each entry packs red in the low byte, green in the next and blue in the third, as the Windows
// COLORREF layout does. bgr(30, 106, 249) gives 30 + 106·256 + 249·65536 = 16345630.
ColourScheme ColourScheme::standard() {
  auto bgr = [](int r, int g, int b) { return std::uint32_t(r | (g << 8) | (b << 16)); };
  ColourScheme s;
  s.colours = {bgr(0, 0, 0),       bgr(30, 106, 249),  bgr(255, 0, 0),    bgr(0, 186, 0),
               bgr(225, 215, 4),   bgr(194, 124, 20),  bgr(238, 182, 98), bgr(255, 255, 255),
               bgr(215, 215, 215), bgr(81, 227, 253),  bgr(70, 70, 70),   bgr(170, 170, 170)};
  return s;
}

ColourScheme ColourScheme::fromBytes(const QByteArray& bytes) {
  // Any other length, short or long, gives the whole standard scheme rather than a partial one.
  if (bytes.size() != kColourSchemeBytes) return standard();
  ColourScheme s;
  for (int i = 0; i < SchemeEntry::Count; ++i) {
    // Entries are 32-bit little-endian signed values at offset 4·i.
    const auto value = qFromLittleEndian<std::int32_t>(bytes.constData() + 4 * i);
    // background, C1, S1, C2, S2
    const bool mustBeColour = i <= 4 || i == SchemeEntry::Rubberband || i == SchemeEntry::Via;
    // In the entries listed, a negative value becomes 0 (black). In the others the bit pattern is
    // kept, so -1 is stored as 0xFFFFFFFF.
    s.colours[size_t(i)] = (mustBeColour && value < 0) ? 0u : std::uint32_t(value);
  }
  return s;
}

QByteArray ColourScheme::toBytes() const {
  QByteArray bytes(kColourSchemeBytes, '\0');
  for (int i = 0; i < SchemeEntry::Count; ++i) qToLittleEndian<std::uint32_t>(colours[size_t(i)], bytes.data() + 4 * i);
  return bytes;
}

QString ColourScheme::userSchemeFileName(int n) { return QStringLiteral("C_USER%1.DAT").arg(n); }

ColourScheme ColourScheme::loadUser(const QString& dataFolder, int n) {
  QFile file(QDir(dataFolder).filePath(userSchemeFileName(n)));
  if (!file.open(QIODevice::ReadOnly)) return standard();
  // Reading one byte more than a scheme holds lets fromBytes reject a file that is too long. A
  // missing or unreadable file gives the standard scheme.
  return fromBytes(file.read(kColourSchemeBytes + 1));
}

bool ColourScheme::saveUser(const QString& dataFolder, int n) const {
  // QSaveFile replaces the file only on commit, so a failed open or a short write leaves the old
  // scheme file as it was.
  QSaveFile file(QDir(dataFolder).filePath(userSchemeFileName(n)));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = toBytes();
  if (file.write(bytes) != bytes.size()) return false;
  return file.commit();
}

QColor fromWindowsColour(std::uint32_t bgr) { return QColor(bgr & 255, (bgr >> 8) & 255, (bgr >> 16) & 255); }

std::uint32_t toWindowsColour(const QColor& c) {
  return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

QColor ColourScheme::colour(int entry) const {
  // An out-of-range entry gives black instead of indexing past the array.
  if (entry < 0 || entry >= SchemeEntry::Count) return Qt::black;
  return fromWindowsColour(colours[size_t(entry)]);
}

// Layers 1..7 take scheme entries 1..7; any other layer number is drawn white.
QColor ColourScheme::layerColour(int layer) const { return (layer >= 1 && layer <= 7) ? colour(layer) : Qt::white; }

QColor darkened(const QColor& c, double k) {
  // Example: k = 0.25 turns a channel of 200 into 150. The clamp keeps the results of k below 0 or
  // above 1 within 0..255, and alpha is kept.
  auto channel = [k](int v) { return std::clamp(roundToInt32(v * (1 - k)), 0, 255); };
  return QColor(channel(c.red()), channel(c.green()), channel(c.blue()), c.alpha());
}

QColor complement(const QColor& c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue(), c.alpha()); }

DerivedColours DerivedColours::of(const ColourScheme& scheme) {
  DerivedColours d;
  d.background = scheme.colour(SchemeEntry::Background);
  d.contrast = complement(d.background);
  // A background whose channels sum to less than 383, about half of 3·255, counts as dark. Black
  // (sum 0) picks (255, 170, 255) for the selection, while white (sum 765) picks (255, 0, 255).
  d.darkBackground = d.background.red() + d.background.green() + d.background.blue() < 383;
  d.selection = d.darkBackground ? QColor(255, 170, 255) : QColor(255, 0, 255);
  return d;
}

}  // namespace tracora
