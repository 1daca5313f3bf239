// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cam/DrillNumberFormat.h"

namespace tracora {
namespace {

// One row of the table: the name becomes the test name, units is the value in board units, and
// text is the expected output.
struct NumberCase {
  const char* name;
  std::int64_t units;
  DrillNumberFormat format;
  const char* text;
};

class DrillNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DrillNumber, IsWrittenAsExpected) {
  const NumberCase& c = GetParam();
  auto t = formatDrillNumber(c.units, c.format);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(*t, c.text);
}

// Fields are the unit, then whether leading zeros are dropped, then whether a decimal point is
// written, as the cases below show.
constexpr DrillNumberFormat inch{DrillUnit::Inch24, false, false};
constexpr DrillNumberFormat mm32{DrillUnit::Mm32, false, false};
constexpr DrillNumberFormat mm33{DrillUnit::Mm33, false, false};
constexpr DrillNumberFormat mm32Point{DrillUnit::Mm32, false, true};
constexpr DrillNumberFormat mm32NoZerosPoint{DrillUnit::Mm32, true, true};
constexpr DrillNumberFormat inchNoZeros{DrillUnit::Inch24, true, false};
constexpr DrillNumberFormat mm33Point{DrillUnit::Mm33, false, true};

// Worked case: 12345 units are about 0.0486 inch, which is kept to three decimals as 0.049 and
// written 000490. 123456 units are 12.3456 mm, written 01235 in 3.2. 50 units (0.005 mm) rounds
// down to 0 and 150 units (0.015 mm) rounds up to 0.02, both to the even hundredth.
INSTANTIATE_TEST_SUITE_P(
    Formats, DrillNumber,
    ::testing::Values(NumberCase{"OneInch", 254000, inch, "010000"},
                      NumberCase{"InchLastDigitAlwaysZero", 12345, inch, "000490"},
                      NumberCase{"InchNegative", -254000, inch, "-010000"},
                      NumberCase{"Mm32", 123456, mm32, "01235"},
                      NumberCase{"Mm33EndsInZero", 123456, mm33, "012350"},
                      NumberCase{"Mm32WithPoint", 123456, mm32Point, "012.35"},
                      NumberCase{"NoZerosWithPoint", 500, mm32NoZerosPoint, ".05"},
                      NumberCase{"NoZerosWithPointNegative", -500, mm32NoZerosPoint, "-.05"},
                      NumberCase{"InchNoZeros", 254000, inchNoZeros, "10000"},
                      NumberCase{"Zero", 0, inch, "000000"},
                      NumberCase{"Mm33Point", 10000, mm33Point, "001.000"},
                      NumberCase{"HalfHundredthToEven", 50, mm32, "00000"},
                      NumberCase{"HalfHundredthToEvenUp", 150, mm32, "00002"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrillNumber, ValueTooWideForFixedDigitsIsRefusedNotCut) {
  // 1000 mm needs six digits in 3.2; cutting to five would move the hole to 0.
  EXPECT_FALSE(formatDrillNumber(10000000, mm32).has_value());
  // Without leading zeros there is no fixed width, so the six digits of 1000.00 mm fit.
  EXPECT_EQ(*formatDrillNumber(10000000, DrillNumberFormat{DrillUnit::Mm32, true, false}), "100000");
  EXPECT_EQ(*formatDrillNumber(10000000, mm32Point), "1000.00");
}

// A diameter gets the fewest decimals that hold it, but at least one. For example, 8000 units are
// 0.31496 inch and come out as 0.0315.
TEST(ToolDiameter, ShortestFormWithPoint) {
  EXPECT_EQ(toolDiameterText(10000, DrillUnit::Mm32), "1.0");
  EXPECT_EQ(toolDiameterText(8000, DrillUnit::Mm33), "0.8");
  EXPECT_EQ(toolDiameterText(8000, DrillUnit::Inch24), "0.0315");
  EXPECT_EQ(toolDiameterText(254000, DrillUnit::Inch24), "1.0");
  EXPECT_EQ(toolDiameterText(123456, DrillUnit::Mm32), "12.35");  // 12.346 to four digits
  EXPECT_EQ(toolDiameterText(6000, DrillUnit::Mm32), "0.6");
  EXPECT_EQ(toolDiameterText(1000000, DrillUnit::Mm32), "100.0");
}

}  // namespace
}  // namespace tracora
