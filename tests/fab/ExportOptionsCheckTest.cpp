// SPDX-License-Identifier: GPL-3.0-or-later
// The check of /EXPORT and the export dialogs takes the files as the options
// wrote them: mirrored, from the origin or the corner, holes punched or
// marked (slots as slots), masks inverted, openings grown or shrunk, drill
// files in mm or inch and mirrored. A right file never fails.

#include <gtest/gtest.h>

#include "fab/FabricationCheck.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

TEST(FabricationCheck, WrittenFilesAgreeUnderEveryOutputOption) {
  Board b;
  gen::generateBoard(b, 800, 9, true);
  b.header.groundPlane[Layer::C2 - 1] = 1;
  // Some slots, punched and drilled as slots.
  int drilled = 0;
  for (LayoutObject& o : b.objects)
    if (o.type == Kind::Pad && o.size2 > 0 && drilled++ % 4 == 0) o.slot = {o.size1 / 2, -o.size1 / 3};
  for (int variant = 0; variant < 4; ++variant) {
    GerberOptions o;
    o.mirror = variant & 1;
    o.punchHoles = variant & 2;
    o.centrePunch = variant == 3;
    o.invertedSolderMask = variant & 1;
    o.invertedSmdMask = variant & 2;
    o.includeFrame = true;
    o.maskOffsetPads = -2000 + 3000 * (variant & 1);
    o.smdMaskOffset = -3000 + 2000 * variant;
    ExcellonOptions e;
    e.side = variant & 1 ? DrillSide::BottomGerber : DrillSide::Top;
    e.format.unit = DrillUnit(variant % 3);
    for (bool useOrigin : {false, true}) {
      SCOPED_TRACE(QStringLiteral("variant %1, %2").arg(variant).arg(useOrigin ? "origin" : "corner").toStdString());
      for (const GerberKindInfo& k : allGerberKinds()) {
        const GerberOutput out = gerberLayerFile(b, k.kind, o, useOrigin);
        const FileCheck c = checkGerberFile(b, k.kind, o, useOrigin, k.layerName, out.bytes);
        EXPECT_TRUE(c.agrees) << c.problem.toStdString();
      }
      const ExcellonOutput out = excellonText(b, e, useOrigin);
      const FileCheck c = checkDrillFile(b, e, useOrigin, QStringLiteral("drill"), out.text);
      EXPECT_TRUE(c.agrees) << c.problem.toStdString();
    }
  }
}

}  // namespace
}  // namespace tracora
