// SPDX-License-Identifier: GPL-3.0-or-later
// The autorouter's grid pitch follows the editor grid by powers of two.

#include <gtest/gtest.h>

#include "checks/RouterGrid.h"

namespace tracora {
namespace {

struct Case {
  float width, distance;  // mm, as the controls hold them
  double editorGrid;      // units
  bool onGrid;
  double pitch;           // units
};

TEST(RouterGrid, Table) {
  const Case cases[] = {
      {0.4f, 0.2f, 12700, true, 6350},   // 1.27 mm halved once
      // 0.1 mm doubled three times: base is 8000.0001 as the controls hold
      // 0.4 and 0.2, so 4000 still doubles (in exact arithmetic it would stop).
      {0.4f, 0.2f, 1000, true, 8000},
      {0.4f, 0.2f, 1000, false, 0.4f * 10000.0 + 2 * (0.2f * 10000.0)},
      {0.4f, 0.2f, 0, true, 0.4f * 10000.0 + 2 * (0.2f * 10000.0)},   // no editor grid: no endless loop
      {0.4f, 0.2f, -5, true, 0.4f * 10000.0 + 2 * (0.2f * 10000.0)},
      {0.25f, 0.2f, 500, true, 4000},    // base 6500: 500 -> 4000
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(routerGridPitch(c.width, c.distance, c.editorGrid, c.onGrid), c.pitch)
        << c.width << " " << c.distance << " " << c.editorGrid;
  // The result lies between base / 2 and base.
  for (double grid : {1.0, 254.0, 1270.0, 6350.0, 25400.0, 1e6}) {
    const double g = routerGridPitch(0.3f, 0.15f, grid, true);
    EXPECT_LE(g, 6000.0001);
    EXPECT_GT(g, 3000.00005);
  }
}

}  // namespace
}  // namespace tracora
