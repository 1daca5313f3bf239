// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/CustomColourFile.h"

#include <QList>
#include <cctype>

namespace tracora {

// Reads lines of the form ColorX=hex, where X is a letter from 'A' onward. An oversized file gives
// the default-constructed colours, and a bad line is skipped, leaving that entry as it was.
CustomColours parseCustomColours(const QByteArray& bytes) {
  CustomColours colours;
  if (bytes.size() > kCustomColourFileLimit) return colours;
  for (QByteArray line : bytes.split('\n')) {
    line = line.trimmed();
    // A length of 8 to 13 means 1 to 6 hex digits after "ColorX=".
    if (line.size() < 8 || line.size() > 13 || !line.startsWith("Color") || line[6] != '=') continue;
    const int index = line[5] - 'A';
    if (index < 0 || index >= kCustomColourCount) continue;
    std::uint32_t value = 0;
    bool hex = true;
    for (char c : line.mid(7)) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (!std::isxdigit(u)) {
        hex = false;
        break;
      }
      // Upper- and lower-case hex digits are both accepted, so "ColorB=ff8000" sets entry 1 to
      // 0xFF8000.
      value = value * 16 + std::uint32_t(std::isdigit(u) ? u - '0' : std::tolower(u) - 'a' + 10);
    }
    if (hex && value <= 0xffffff) colours[size_t(index)] = value;
  }
  return colours;
}

// Each entry is masked to 24 bits and written as six upper-case hex digits, so 0xff becomes
// "ColorA=0000FF" followed by CR LF.
QByteArray formatCustomColours(const std::array<std::uint32_t, kCustomColourCount>& colours) {
  QByteArray out;
  for (int i = 0; i < kCustomColourCount; ++i)
    out += "Color" + QByteArray(1, char('A' + i)) + '=' +
           QByteArray::number(colours[size_t(i)] & 0xffffff, 16).toUpper().rightJustified(6, '0') + "\r\n";
  return out;
}

}  // namespace tracora
