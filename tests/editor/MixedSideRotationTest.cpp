// SPDX-License-Identifier: GPL-3.0-or-later
// Rotating components of both sides at once: each by the rule of its side.
#include "BoardSketch.h"
#include "editor/TransformCommands.h"

namespace tracora {
namespace {

using namespace sketch;

struct MixedSideRotation : Sketch {};

TEST_F(MixedSideRotation, EachComponentTurnsItsPlacementByItsOwnSide) {
  LayoutObject topId = label(1, "R1", 1);  // labels on S1: top side
  topId.componentData().pnpRotation = 0;
  LayoutObject bottomId = label(1, "R2", 2);
  bottomId.layer = Layer::S2;
  for (TextStroke& s : bottomId.strokes) s.layer = Layer::S2;
  bottomId.componentData().pnpRotation = 0;
  LayoutObject bottomBody = in(circle(300000, -300000, Layer::S2), 2);
  // the bottom component first, so a rule taken from the first would be wrong for the second
  build({chosen(bottomBody), chosen(bottomId), chosen(in(circle(100000, -100000), 1)), chosen(topId)});
  editor.settings.rotationAngle = 90;
  rotateSelection(editor);
  EXPECT_DOUBLE_EQ(objects()[1].componentData().pnpRotation, 90);   // bottom: with the turn
  EXPECT_DOUBLE_EQ(objects()[3].componentData().pnpRotation, 270);  // top: against it
}

}  // namespace
}  // namespace tracora
