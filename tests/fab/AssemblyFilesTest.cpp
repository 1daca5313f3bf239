// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "fab/AssemblyFiles.h"

namespace tracora {
namespace {

// Builds a part that every export accepts: usePickPlace and hasPosition are both set, and the
// value and package are fixed at 10k and R0805. Tests clear one of the flags or change a field
// afterwards to make a part differ.
ExportedComponent part(const char* id, double x, double y, const char* rotation, bool top) {
  ExportedComponent c;
  c.id = QString::fromLatin1(id);
  c.value = QStringLiteral("10k");
  c.package = QStringLiteral("R0805");
  c.rotation = QString::fromLatin1(rotation);
  c.top = top;
  c.usePickPlace = c.hasPosition = true;
  c.x = x;
  c.y = y;
  return c;
}

// Where an assembly house expects a part: seen from the top for both sides,
// mm from the bottom-left corner; a bottom part's rotation as seen from
// below (the sense reversed), always in [0, 360).
TEST(Placement, PartsComeOutWhereTheHouseExpectsThem) {
  // Board units are 10000 per mm, and board y runs negative downward from the top edge. The part
  // at (100000, -300000) is therefore 10 mm right of the corner and 30 mm below the top, which is
  // 50 - 30 = 20 mm above the bottom.
  constexpr std::int32_t kHeight = 500000;  // 50 mm
  const struct {
    const char* rotation;
    bool top;
    double expected;
  } cases[] = {
      {"0", true, 0},        {"90", true, 90},    {"-90", true, 270},     {"450", true, 90},
      {"359.9996", true, 0}, {"0", false, 0},     {"90", false, 270},     {"270", false, 90},
      {"-45", false, 45},    {"180", false, 180}, {"22.5", false, 337.5}, {"---", false, 0},
  };
  // Every case uses the same position, so only the side and the rotation vary. A top rotation is
  // only wrapped into [0, 360), so -90 gives 270 and 450 gives 90. A bottom rotation is negated
  // first, so 90 gives 270 and 22.5 gives 337.5. 359.9996 comes out as 0, and the non-numeric
  // "---" gives 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rotation) + (c.top ? " top" : " bottom"));
    const Placement p = placementOf(part("R1", 100000, -300000, c.rotation, c.top), kHeight);
    EXPECT_DOUBLE_EQ(p.xMm, 10.0);
    EXPECT_DOUBLE_EQ(p.yMm, 20.0);
    EXPECT_DOUBLE_EQ(p.rotation, c.expected);
    EXPECT_EQ(p.top, c.top);
  }
}

TEST(Placement, FileHasTheHouseColumnsAndOnlyPlaceableParts) {
  // R1 is a bottom part at 90, so its row reads 270.000 and Bottom. R2 loses hasPosition and is
  // left out. Rows end in CRLF, with four decimals for mm and three for the rotation.
  std::vector<ExportedComponent> parts = {part("R1", 100000, -300000, "90", false),
                                          part("R2", 250000, -125000, "0", true)};
  parts[1].hasPosition = false;  // no pick-and-place data
  EXPECT_EQ(positionsCsv(parts, 500000),
            "Designator,Val,Package,Mid X,Mid Y,Rotation,Layer\r\n"
            "R1,10k,R0805,10.0000,20.0000,270.000,Bottom\r\n");
}

TEST(PartList, GroupsByValueAndPackage) {
  // R1 and R2 share value and package and collapse into one row with quantity 2. The designator
  // list is quoted because it holds a comma, as is the value "100n, 50V". A package of "---" is
  // written as an empty footprint.
  std::vector<ExportedComponent> parts = {part("R1", 0, 0, "0", true), part("R2", 0, 0, "0", true),
                                          part("R3", 0, 0, "0", true), part("C1", 0, 0, "0", true)};
  parts[2].value = QStringLiteral("4k7");
  parts[3].value = QStringLiteral("100n, 50V");
  parts[3].package = QStringLiteral("---");  // no package known
  EXPECT_EQ(bomCsv(parts),
            "Comment,Designator,Footprint,Quantity\r\n"
            "10k,\"R1,R2\",R0805,2\r\n"
            "4k7,R3,R0805,1\r\n"
            "\"100n, 50V\",C1,,1\r\n");
}

}  // namespace
}  // namespace tracora
