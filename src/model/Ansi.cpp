// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ansi.h"

#include <array>

namespace tracora {
namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves
// undefined, which we pass through as the C1 control of the same value.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t decodeByte(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) {
    char16_t c = kHighTable[b - 0x80];
    return c ? c : char16_t(b);
  }
  return char16_t(b);
}

}  // namespace

QString fromAnsi(const std::string& bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (unsigned char b : bytes) out.append(QChar(decodeByte(b)));
  return out;
}

std::string toAnsi(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar ch : text) {
    char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    char found = '?';
    for (int i = 0; i < 32; ++i) {
      if (kHighTable[i] == u || (kHighTable[i] == 0 && u == 0x80 + i)) {
        found = static_cast<char>(0x80 + i);
        break;
      }
    }
    out.push_back(found);
  }
  return out;
}

}  // namespace tracora
