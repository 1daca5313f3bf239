// SPDX-License-Identifier: GPL-3.0-or-later
// The custom-colour file: well-formed lines load, everything else is
// skipped, and what is written reads back.

#include <gtest/gtest.h>

#include "io/CustomColourFile.h"

using namespace tracora;

// The lines for slots A, B, D, E, F and H must be rejected: non-hex digits, too many digits,
// trailing junk, an empty value, a sign. A lowercase key, an out-of-range letter, binary bytes and
// a bare "Color" fill no slot.
TEST(CustomColourFile, OnlyWellFormedLinesCount) {
  const CustomColours c = parseCustomColours(
      "ColorA=GGGGGG\r\nColorB=1000000\r\nColora=00FF00\r\nColorZ=00FF00\r\n\x01\x02\xff\r\n"
      "ColorC=0000ff\r\nColorD=00FF00 junk\r\nColorE=\r\nColorF=-1\r\n  ColorG=12  \r\nColorH=+FF\nColor");
  for (int i : {0, 1, 3, 4, 5, 7}) EXPECT_FALSE(c[size_t(i)]) << i;
  ASSERT_TRUE(c[2]);
  // Lowercase hex digits are accepted.
  EXPECT_EQ(*c[2], 0x0000ffu);
  ASSERT_TRUE(c[6]);
  // Spaces around the line are tolerated, and a short value is read as given: "12" is 0x12.
  EXPECT_EQ(*c[6], 0x12u);
}

TEST(CustomColourFile, InputAboveTheLimitYieldsNothing) {
  const QByteArray sound = "ColorA=0000FF\r\n";
  EXPECT_TRUE(parseCustomColours(sound)[0]);
  // The same good line, followed by kCustomColourFileLimit spaces, goes over the limit, and then
  // not even slot A is read.
  EXPECT_FALSE(parseCustomColours(sound + QByteArray(kCustomColourFileLimit, ' '))[0]);
}

TEST(CustomColourFile, WrittenColoursReadBack) {
  std::array<std::uint32_t, kCustomColourCount> colours{};
  // Slot i gets i × 0x0f0f0f, so slot 1 is written as the uppercase "0F0F0F" with CRLF line ends.
  for (int i = 0; i < kCustomColourCount; ++i) colours[size_t(i)] = std::uint32_t(i) * 0x0f0f0fu;
  const QByteArray bytes = formatCustomColours(colours);
  EXPECT_TRUE(bytes.startsWith("ColorA=000000\r\nColorB=0F0F0F\r\n"));
  const CustomColours back = parseCustomColours(bytes);
  for (int i = 0; i < kCustomColourCount; ++i) {
    ASSERT_TRUE(back[size_t(i)]) << i;
    EXPECT_EQ(*back[size_t(i)], colours[size_t(i)]);
  }
}
