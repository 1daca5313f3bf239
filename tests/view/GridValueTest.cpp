// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/GridValue.h"

#include <gtest/gtest.h>

using namespace tracora;

// Pairs a stored grid code with the length in millimetres it must decode to.
struct DecodeCase {
  GridValueCode code;
  double mm;
};

TEST(GridValueCode, DecodesEveryMenuValue) {
  // Each code is checked to 1e-12 against its millimetre value. Both 10001275 and 30000500 decode
  // to 1.27, so one length can have more than one code.
  const DecodeCase cases[] = {{10001275, 1.27},     {20793754, 0.079375}, {10000104, 0.01},
                              {23968753, 0.0396875}, {10158752, 0.15875}, {10031753, 0.3175},
                              {10000010, 1},         {10002505, 2.5},     {30000500, 1.27}};
  for (const auto& c : cases) EXPECT_NEAR(decodeGridValue(c.code), c.mm, 1e-12) << c.code;
}

TEST(GridValueCode, EncodesDialogEntries) {
  // The unit tells encodeGridValue how to read the text: 79.375 in µm gives the code that decodes
  // to 0.079375 mm above.
  EXPECT_EQ(encodeGridValue("79.375", GridCodeUnit::Um), 20793754);
  EXPECT_EQ(encodeGridValue("1.5", GridCodeUnit::Mm), 10000156);
  EXPECT_EQ(encodeGridValue("1", GridCodeUnit::Mm), 10000010);
  // A comma works as the decimal separator and gives the code that decodes to 1.27 mm.
  EXPECT_EQ(encodeGridValue("1,27", GridCodeUnit::Mm), 10001275);
  // Text with two dots and a seven-digit number both give no code.
  EXPECT_FALSE(encodeGridValue("1.2.3", GridCodeUnit::Mm));
  EXPECT_FALSE(encodeGridValue("1234567", GridCodeUnit::Mm));
}

TEST(GridValueCode, EncodeDecodeRoundTrip) {
  // Entries with a leading point, a trailing point and whole numbers. Each is encoded in each unit
  // and decoded back to millimetres, with 0.001 mm per µm and 0.0254 mm per mil.
  for (const char* entry : {"0.5", "12.5", ".25", "5.", "250", "0.001"})
    for (GridCodeUnit unit : {GridCodeUnit::Mm, GridCodeUnit::Um, GridCodeUnit::Mil}) {
      const auto code = encodeGridValue(entry, unit);
      ASSERT_TRUE(code) << entry;
      const double factor = unit == GridCodeUnit::Mm ? 1 : unit == GridCodeUnit::Um ? 0.001 : 0.0254;
      EXPECT_NEAR(decodeGridValue(*code), QString(entry).toDouble() * factor, 1e-12) << entry;
    }
}

TEST(GridValueCode, MatchesCurrentGrid) {
  // The second argument is in board units: 12700 matches the 1.27 mm code and 12701 does not, so
  // the match is exact and has no tolerance.
  EXPECT_TRUE(gridCodeMatches(10001275, 12700));
  EXPECT_TRUE(gridCodeMatches(20793754, 793.75));
  EXPECT_FALSE(gridCodeMatches(10001275, 12701));
}

TEST(FormatGridValue, ShortestTexts) {
  // Arguments are board units, and the text is the shortest form: 396.875 switches to µm as
  // 39.6875, while 3175 stays in mm as 0.3175.
  EXPECT_EQ(formatGridValue(12700, LengthUnit::Mm), "1.27 mm");
  EXPECT_EQ(formatGridValue(12700, LengthUnit::Mil), "50 mil");
  EXPECT_EQ(formatGridValue(396.875, LengthUnit::Mm), QString::fromUtf8("39.6875 µm"));
  EXPECT_EQ(formatGridValue(3175, LengthUnit::Mm), "0.3175 mm");
  EXPECT_EQ(formatGridValue(100, LengthUnit::Mm), "0.01 mm");
  EXPECT_EQ(formatGridValue(10000, LengthUnit::Mm), "1 mm");
  // Menu captions add the other unit in brackets. Button captions are padded with leading spaces,
  // and the padding differs between mm and mil.
  EXPECT_EQ(gridMenuCaption(10001275, LengthUnit::Mm), "1.27 mm (50 mil)");
  EXPECT_EQ(gridButtonCaption(12700, LengthUnit::Mm), "  1.27 mm");
  EXPECT_EQ(gridButtonCaption(12700, LengthUnit::Mil), "     50 mil");
}

TEST(FormatLength, MmAndMil) {
  EXPECT_EQ(formatLength(12700, LengthUnit::Mm), "1.270 mm");
  EXPECT_EQ(formatLength(12700, LengthUnit::Mil), "50.0 mil");
}

#include "view/CustomGrid.h"

TEST(CustomGrid, LimitsNameTheEntryUnit) {
  auto r = checkCustomGrid("0.0005", GridCodeUnit::Mm, Language::English);
  EXPECT_FALSE(r.code);
  EXPECT_EQ(r.message, "The grid must be at least 0.001 mm.");
  r = checkCustomGrid("15", GridCodeUnit::Mm, Language::German);
  EXPECT_FALSE(r.code);
  EXPECT_EQ(r.message, QString::fromUtf8("Das Raster darf 10 mm nicht überschreiten."));
  r = checkCustomGrid("20000", GridCodeUnit::Um, Language::French);
  EXPECT_EQ(r.message, QString::fromUtf8("Le pas de la grille ne doit pas dépasser 10000 µm."));
  r = checkCustomGrid("abc", GridCodeUnit::Mil, Language::English);
  EXPECT_EQ(r.message, "The grid must be at least 0.03937 mil.");
  r = checkCustomGrid("79.375", GridCodeUnit::Um, Language::English);
  EXPECT_EQ(r.code, 20793754);
  EXPECT_EQ(checkCustomGrid("10", GridCodeUnit::Mm, Language::English).code, 10000100);
}

TEST(CustomGrid, EntryFilter) {
  EXPECT_TRUE(customGridEntryAllowed("12345"));
  EXPECT_FALSE(customGridEntryAllowed("123456"));
  EXPECT_TRUE(customGridEntryAllowed("1.2345"));
  EXPECT_FALSE(customGridEntryAllowed("1.23456"));
  EXPECT_FALSE(customGridEntryAllowed("1.2.3"));
  EXPECT_FALSE(customGridEntryAllowed("1e3"));
}

TEST(CustomGrid, UserGridsStaySortedWithoutDuplicates) {
  std::vector<GridValueCode> grids{10001005};        // 1 mm
  EXPECT_EQ(addUserGrid(grids, 10000505), 0u);       // 0.5 mm goes first
  EXPECT_EQ(addUserGrid(grids, 10000010), 1u);       // 1 mm again: the existing item
  EXPECT_EQ(grids.size(), 2u);
  EXPECT_EQ(addUserGrid(grids, 30000500), 2u);       // 50 mil = 1.27 mm last
}
