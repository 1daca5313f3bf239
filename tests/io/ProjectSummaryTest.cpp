// SPDX-License-Identifier: GPL-3.0-or-later
// The text of --info: a via counts on every copper layer of its board.

#include <gtest/gtest.h>

#include "io/ProjectSummary.h"

namespace tracora {
namespace {

// Three vias and one plain pad, all stored on C2.
Project padsOnC2(bool multilayer) {
  Project project;
  auto board = std::make_unique<Board>("Vias", BoardHeader::forSize(400000, 300000));
  board->header.innerLayers = multilayer;
  for (int i = 0; i < 4; ++i) {
    LayoutObject pad = LayoutObject::makePad({float(20000 + 20000 * i), -100000}, Layer::C2, 1, 3000, 8000);
    pad.via = i < 3 ? 1 : 0;
    board->objects.append(pad);
  }
  project.boards.push_back(std::move(board));
  return project;
}

TEST(ProjectSummary, ViasCountOnEveryCopperLayer) {
  const std::string two = describeProject(padsOnC2(false)).toStdString();
  EXPECT_NE(two.find("  pads: 4 (C1 3, C2 4; 3 vias)\n"), std::string::npos) << two;
  EXPECT_NE(two.find("  Layers in use: C1 C2\n"), std::string::npos) << two;
  const std::string four = describeProject(padsOnC2(true)).toStdString();
  EXPECT_NE(four.find("  pads: 4 (C1 3, C2 4, I1 3, I2 3; 3 vias)\n"), std::string::npos) << four;
}

}  // namespace
}  // namespace tracora
