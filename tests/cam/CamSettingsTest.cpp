// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "BoardFixture.h"
#include "cam/CamSettings.h"
#include "checks/GroundPlane.h"

namespace tracora {
namespace {

// The INI file does not exist yet, so every section is missing and each value falls back to its
// default.
TEST(CamSettings, MissingSectionsGiveTheDefaults) {
  QTemporaryDir dir;
  QSettings ini(dir.filePath("TRACORA60.INI"), QSettings::IniFormat);
  const GerberSettings g = readGerberSettings(ini);
  EXPECT_EQ(g.suffix(GerberKind::CopperTop), "_copper_top.gbr");
  EXPECT_EQ(g.suffix(GerberKind::SmdMaskBottom), "_smdmask_bottom.gbr");
  EXPECT_EQ(g.options.maskOffsetPads, 3000);
  EXPECT_EQ(g.options.maskOffsetSmdPads, 1000);
  EXPECT_EQ(g.options.maskOffsetOthers, 1000);
  EXPECT_EQ(g.options.smdMaskOffset, 0);
  const ExcellonOptions e = readExcellonSettings(ini);
  EXPECT_EQ(e.format.unit, DrillUnit::Inch24);
  EXPECT_FALSE(e.format.deleteLeadingZeros);
}

TEST(CamSettings, WrittenSectionsReadBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath("TRACORA60.INI");
  GerberSettings g = GerberSettings::defaults();
  g.suffixes[0] = "_top.gtl";
  // Offsets are stored in hundredths of a millimetre. 2500 units are 0.25 mm, so one hundredth is
  // 100 units.
  g.options.maskOffsetPads = -2500;  // -0.25 mm, stored as -25
  g.options.smdMaskOffset = 700;
  ExcellonOptions e;
  e.format = {DrillUnit::Mm33, true, true};
  e.m71Units = e.suppressG90 = e.suppressComments = true;
  {
    QSettings ini(path, QSettings::IniFormat);
    writeGerberSettings(ini, g);
    writeExcellonSettings(ini, e);
  }
  QSettings ini(path, QSettings::IniFormat);
  // The raw keys are read as well as the parsed settings, so the stored scale and the unit flag
  // are checked directly.
  EXPECT_EQ(ini.value("Gerber/LS_Offset_LA").toInt(), -25);
  EXPECT_EQ(ini.value("Excellon/Zoll").toInt(), 0);
  const GerberSettings g2 = readGerberSettings(ini);
  EXPECT_EQ(g2.suffixes, g.suffixes);
  EXPECT_EQ(g2.options.maskOffsetPads, -2500);
  EXPECT_EQ(g2.options.smdMaskOffset, 700);
  const ExcellonOptions e2 = readExcellonSettings(ini);
  EXPECT_EQ(e2.format.unit, DrillUnit::Mm33);
  EXPECT_TRUE(e2.format.deleteLeadingZeros && e2.format.decimalPoint && e2.m71Units && e2.suppressG90 &&
              e2.suppressComments);
}

TEST(CamSettings, OffsetsAreStoredRoundedToHundredths) {
  QTemporaryDir dir;
  QSettings ini(dir.filePath("TRACORA60.INI"), QSettings::IniFormat);
  // units -> stored hundredths of a mm: to nearest, halves to even, never cut
  const std::pair<std::int32_t, int> cases[] = {{3000, 30}, {2997, 30}, {-2997, -30}, {2950, 30},
                                                {2850, 28}, {-2850, -28}, {1049, 10}, {1051, 11}};
  for (const auto& [units, stored] : cases) {
    GerberSettings g = GerberSettings::defaults();
    g.options.maskOffsetPads = g.options.maskOffsetSmdPads = g.options.maskOffsetOthers = g.options.smdMaskOffset =
        units;
    // The same INI is reused for every case, and each write overwrites all four keys.
    writeGerberSettings(ini, g);
    for (const char* key : {"LS_Offset_LA", "LS_Offset_SMD", "LS_Offset_Sonstige", "SMD_Maske_Offset"})
      EXPECT_EQ(ini.value(QString("Gerber/") + key).toInt(), stored) << key << " " << units;
  }
}

// A pad cuts the plane by its own clearance, and cuts nothing at zero clearance. A hatched zone
// cuts its own area, and so does a cutout zone, which is not plane copper. A mask-only zone cuts
// nothing. A via placed on C2 still counts for the C1 plane, and counts for I2 only once an inner
// layer exists. A flag set for S1 does not give that layer a ground plane.
TEST(GroundPlaneDefinition, WhatEachObjectCuts) {
  Board b = test::emptyBoard();
  LayoutObject& pad = test::addPad(b, 0, 0, 6000, 12000);
  pad.clearance = 4000;
  EXPECT_EQ(planeCutout(pad).cut, PlaneCut::Clearance);
  EXPECT_EQ(planeCutout(pad).grow, 4000);
  pad.clearance = 0;
  EXPECT_EQ(planeCutout(pad).cut, PlaneCut::None);
  LayoutObject& zone = test::addZone(b, {{0, 0}, {1000, 0}, {1000, -1000}}, 500);
  zone.clearance = 0;
  EXPECT_EQ(planeCutout(zone).cut, PlaneCut::None);
  zone.thermal = 1;  // hatched: the plane must not show between the hatch lines
  EXPECT_EQ(planeCutout(zone).cut, PlaneCut::OwnArea);
  zone.cutout = 1;
  EXPECT_EQ(planeCutout(zone).cut, PlaneCut::OwnArea);
  EXPECT_FALSE(isPlaneCopper(zone));
  zone.cutout = 0;
  zone.maskOnly = 1;
  EXPECT_EQ(planeCutout(zone).cut, PlaneCut::None);
  EXPECT_FALSE(isPlaneCopper(zone));
  LayoutObject& via = test::addPad(b, 0, 0, 6000, 12000, Layer::C2);
  via.via = 1;
  EXPECT_TRUE(isOnPlaneLayer(via, Layer::C1, b.header));
  EXPECT_FALSE(isOnPlaneLayer(via, Layer::I1, b.header));
  b.header.innerLayers = 1;
  EXPECT_TRUE(isOnPlaneLayer(via, Layer::I2, b.header));
  EXPECT_FALSE(hasGroundPlane(b.header, Layer::C1));
  b.header.groundPlane[Layer::S1 - 1] = 1;
  EXPECT_FALSE(hasGroundPlane(b.header, Layer::S1));
}

}  // namespace
}  // namespace tracora
