// SPDX-License-Identifier: GPL-3.0-or-later
// The element browser's groups and the footprint wizard's pads.

#include "editor/ElementBrowser.h"

#include <cmath>

#include "EditorTestBoard.h"
#include "editor/FootprintWizard.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"

namespace tracora {
namespace {

// Collects the group captions in the order browseElements returns them.
QStringList captions(const std::vector<BrowserGroup>& groups) {
  QStringList out;
  for (const BrowserGroup& g : groups) out << g.caption;
  return out;
}

// At 10000 units per mm, 8000 and 8004 both round to 8000, shown as 31.5 mil or 0.80 mm, and so
// share a group. 8060 is 31.7 mil, and in mm it rounds to 8100, shown as 0.81.
TEST(ElementBrowser, DrillKeysRoundToTheDisplayUnit) {
  ObjectList list;
  for (float drillRadius : {4000.0f, 4002.0f, 4030.0f})
    list.append(LayoutObject::makePad({0, 0}, Layer::C1, 1, drillRadius, 9000));
  // Drills 8000, 8004, 8060: mil rounds to 10 units, mm to 100.
  EXPECT_EQ(captions(browseElements(list, BrowserType::AllPads, 0, BrowserLayers::Copper, true, Language::English)),
            (QStringList{"31.5 mil   x 2", "31.7 mil   x 1"}));
  EXPECT_EQ(captions(browseElements(list, BrowserType::AllPads, 0, BrowserLayers::Copper, false, Language::English)),
            (QStringList{"0.80 mm   x 2", "0.81 mm   x 1"}));
  // Copper pads fall outside the silkscreen-and-outline filter, so no group is made.
  EXPECT_TRUE(browseElements(list, BrowserType::AllPads, 0, BrowserLayers::SilkscreenAndOutline, false,
                             Language::English)
                  .empty());
}

TEST(ElementBrowser, ATurnedOblongPadCountsAsTheOtherOrientation) {
  ObjectList list;
  LayoutObject& turned = list.append(LayoutObject::makePad({0, 0}, Layer::C1, 4, 4000, 9000));
  // Turned by 90 degrees, the oblong pad is grouped as vertical while its stored form stays 4.
  rotate(turned, {0, 0}, 90);
  list.append(LayoutObject::makePad({0, 0}, Layer::C1, 4, 4000, 9000));
  ASSERT_EQ(turned.form, 4) << "the stored form stays";
  const auto groups = browseElements(list, BrowserType::AllPads, 3, BrowserLayers::All, false, Language::English);
  EXPECT_EQ(captions(groups), (QStringList{"Rounded-horizontal   x 1", "Rounded-vertical   x 1"}));
  // The vertical group, second in the list, holds only the turned pad.
  EXPECT_EQ(groups[1].members, std::vector<ObjectId>{turned.id()});
}

TEST(ElementBrowser, SmdSizesTracksAndCirclesAndStrings) {
  ObjectList list;
  list.append(LayoutObject::makeSmd({0, 0}, 16000, Layer::C1, 8000));
  list.append(LayoutObject::makeSmd({0, 0}, 8000, Layer::C1, 16000));
  // 16000 by 8000 and 8000 by 16000 fall into one group, shown with the smaller side first.
  EXPECT_EQ(captions(browseElements(list, BrowserType::SmdPads, 0, BrowserLayers::Copper, false, Language::English)),
            (QStringList{"0.80 x 1.60 mm   x 2"}));
  list.append(LayoutObject::makeTrack(5000, Layer::C1));
  list.append(LayoutObject::makeCircle({0, 0}, 12000, Layer::C1, 7000));
  list.append(LayoutObject::makeTrack(3000, Layer::C1));
  // The circle joins the 5000 track in the 0.50 mm group, and the groups run from the narrowest
  // width up.
  EXPECT_EQ(captions(browseElements(list, BrowserType::Tracks, 0, BrowserLayers::Copper, false, Language::English)),
            (QStringList{"0.30 mm   x 1", "0.50 mm   x 2"}));
  // Texts differing only in letter case are all listed, none lost.
  for (const char* s : {"b", "A", "a", "B"}) list.append(LayoutObject::makeText({0, 0}, s, false, false, Layer::S1, 1, 1, 20000, 0));
  const auto strings = browseElements(list, BrowserType::Texts, 2, BrowserLayers::All, false, Language::English);
  // Texts are grouped ignoring case, two per group, so none drops out of the counts.
  EXPECT_EQ(captions(strings), (QStringList{"\"A\"   x 2", "\"b\"   x 2"}));
  // The count word follows both the number and the language.
  EXPECT_EQ(browserCount(1, Language::English), "1 Element");
  EXPECT_EQ(browserCount(4, Language::German), "4 Elemente");
}

TEST(ElementBrowser, AutoZoomShares) {
  EXPECT_EQ(autoZoomPercent(1), 2);
  EXPECT_EQ(autoZoomPercent(5), 22);
  EXPECT_EQ(autoZoomPercent(10), 92);
}

// A round pad has a centre point. An SMD pad is a polygon, and its centre is the midpoint of
// corners 0 and 2, the two ends of a diagonal.
PointF centreOf(const LayoutObject& pad) {
  if (pad.type == Kind::Pad) return {pad.x, pad.y};
  return {(pad.points[0].x + pad.points[2].x) / 2, (pad.points[0].y + pad.points[2].y) / 2};
}

TEST(FootprintWizard, QuadRowsAndColumns) {
  FootprintParameters p = FootprintParameters::defaults(FootprintType::Quad, true);
  p.n = 3, p.m = 2, p.d = 2.54, p.x = 10, p.y = 10;
  const auto pads = generateFootprint(p, Layer::C1);
  // Three pads on each of the two rows and two on each of the two columns give 2·3 + 2·2 = 10.
  ASSERT_EQ(pads.size(), 10u);
  ASSERT_EQ(footprintPadCount(p), 10u);
  const std::vector<std::pair<double, double>> expected = {{-2.54, -5}, {-2.54, 5}, {0, -5},   {0, 5},  {2.54, -5},
                                                           {2.54, 5},   {-5, -1.27}, {5, -1.27}, {-5, 1.27}, {5, 1.27}};
  for (size_t i = 0; i < pads.size(); ++i) {
    const PointF c = centreOf(pads[i]);
    // Coordinates are 10000 units per mm. Rows sit at y = ±5 mm, half of y = 10, with a 2.54
    // pitch. Columns sit at x = ±5 mm, with their pads at ±1.27.
    EXPECT_NEAR(c.x / 10000.0, expected[i].first, 1e-4) << i;
    EXPECT_NEAR(c.y / 10000.0, expected[i].second, 1e-4) << i;
    EXPECT_EQ(pads[i].clearance, 4000);
    // Adding 360 and taking the remainder by 180 maps turns of 0 and 180, or 90 and 270, to the
    // same value.
    const double turn = std::fmod(smdRotation(pads[i]) + 360, 180);
    EXPECT_NEAR(turn, i < 6 ? 0 : 90, 1e-3) << "column pads are turned by a quarter, " << i;
  }
}

TEST(FootprintWizard, SingleCircleAndThroughHolePads) {
  FootprintParameters p = FootprintParameters::defaults(FootprintType::SingleCircle);
  p.n = 4;
  p.d = 10;
  const auto pads = generateFootprint(p, Layer::C2);
  ASSERT_EQ(pads.size(), 4u);
  // With d = 10 the four pads lie 50000 units (5 mm) from the origin, at 90-degree steps starting
  // on the +x axis.
  const std::vector<std::pair<double, double>> at = {{50000, 0}, {0, 50000}, {-50000, 0}, {0, -50000}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(pads[i].x, at[i].first, 0.01);
    EXPECT_NEAR(pads[i].y, at[i].second, 0.01);
    EXPECT_EQ(pads[i].type, Kind::Pad);
    EXPECT_EQ(pads[i].form, 1);
    // size1 8000 is half the default 1.6 mm outer diameter, and size2 4000 half the default 0.8 mm
    // drill.
    EXPECT_FLOAT_EQ(pads[i].size1, 8000);
    EXPECT_FLOAT_EQ(pads[i].size2, 4000);
    EXPECT_EQ(pads[i].layer, Layer::C2);
  }
}

TEST(FootprintWizard, RefusesOverlapsAndHugeCounts) {
  struct Case {
    FootprintParameters p;
    bool refused;
  };
  FootprintParameters dense = FootprintParameters::defaults(FootprintType::SingleRow);
  dense.d = 1.0;  // pads of 1.6 mm one millimetre apart
  FootprintParameters soic = FootprintParameters::defaults(FootprintType::DualRow, true);
  soic.smdX = 0.6, soic.d = 1.27, soic.y = 5.4;  // a usual SO footprint
  FootprintParameters many = FootprintParameters::defaults(FootprintType::Quad);
  many.n = many.m = 99;
  many.d = 2.54, many.x = many.y = 300;
  FootprintParameters tooMany = FootprintParameters::defaults(FootprintType::DualCircle);
  tooMany.n = 1001;
  tooMany.d = 2000;
  // The default dual row, the SO footprint and the 99 x 99 quad pass. The dense row and 1001 pads
  // on a dual circle are refused.
  for (const Case& c : {Case{FootprintParameters::defaults(FootprintType::DualRow), false}, Case{dense, true},
                        Case{soic, false}, Case{many, false}, Case{tooMany, true}})
    EXPECT_EQ(footprintProblem(c.p, Language::English).has_value(), c.refused)
        << footprintProblem(c.p, Language::English).value_or("").toStdString();
  // A refused parameter set yields no pads.
  EXPECT_TRUE(generateFootprint(tooMany, Layer::C1).empty());
}

// "Default" resets what the type uses and keeps the values of other types.
TEST(FootprintWizard, DefaultResetsOnlyWhatTheTypeUses) {
  FootprintParameters typed;
  typed.smd = true;
  // Every field starts away from any default, so a kept value shows up as 3, 5 or 7.
  typed.outer = typed.drill = typed.smdX = typed.smdY = 3;
  typed.d = typed.y = typed.x = 7;
  typed.n = typed.m = 5;
  struct Case {
    FootprintType type;
    double y, x;
    int m;
  };
  // y, x and m expected after the reset; 7 or 5 means that type left the field alone.
  for (const Case& c : {Case{FootprintType::SingleRow, 7, 7, 5}, Case{FootprintType::DualRow, 2.54, 7, 5},
                        Case{FootprintType::Quad, 25.4, 25.4, 8}, Case{FootprintType::SingleCircle, 7, 7, 5},
                        Case{FootprintType::DualCircle, 2.54, 7, 5}}) {
    FootprintParameters p = typed;
    p.type = c.type;
    resetToTypeDefaults(p);
    const FootprintParameters d = FootprintParameters::defaults(c.type);
    EXPECT_EQ(p.type, c.type);
    // smd stays true through the reset.
    EXPECT_TRUE(p.smd);
    // The pad sizes are reset for every type.
    EXPECT_EQ(p.outer, 1.6);
    EXPECT_EQ(p.drill, 0.8);
    EXPECT_EQ(p.smdX, 0.8);
    EXPECT_EQ(p.smdY, 1.6);
    // n and d always take the type's defaults.
    EXPECT_EQ(p.n, d.n);
    EXPECT_EQ(p.d, d.d);
    EXPECT_EQ(p.y, c.y) << int(c.type);
    EXPECT_EQ(p.x, c.x) << int(c.type);
    EXPECT_EQ(p.m, c.m) << int(c.type);
  }
}

}  // namespace
}  // namespace tracora
