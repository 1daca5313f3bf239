// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "view/ListPreview.h"

using namespace tracora;

// The extent is 100 by 50 units. At zoom 1 in 110 by 110 pixels it leaves 5 pixels left and right
// and 30 above and below, so the corner (1000, -2000) lands at (5, 30).
TEST(ListPreview, FitsAndCentresTheExtent) {
  // 100 x 50 units into a 110 x 110 box: scale 1, centred vertically.
  const ScreenTransform t = previewTransform(Rect{1000, -2050, 1100, -2000}, QSize(110, 110));
  EXPECT_DOUBLE_EQ(t.zoom, 1.0);
  EXPECT_EQ(t.map(1000, -2000), QPointF(5, 30));
  EXPECT_EQ(t.map(1100, -2050), QPointF(105, 80));
}

TEST(ListPreview, NeverBelowMinimumScale) {
  // An extent of 2e9 units in 20 pixels would need a far smaller zoom, so the zoom is clamped at
  // 0.00001.
  const ScreenTransform t = previewTransform(Rect{0, -2000000000, 2000000000, 0}, QSize(20, 20));
  EXPECT_DOUBLE_EQ(t.zoom, 0.00001);
}

TEST(ListPreview, DrawsTheList) {
  ObjectList list;
  LayoutObject track = LayoutObject::makeTrack(10000, Layer::C1);
  track.points = {{0, 0}, {100000, 0}};
  list.append(std::move(track));
  const QImage image = drawListPreview(list, QSize(120, 60), ColourScheme::standard());
  // The track runs through the image centre in C1's standard colour, while the edge keeps the
  // black background.
  EXPECT_EQ(image.pixelColor(60, 30), QColor(30, 106, 249));
  EXPECT_EQ(image.pixelColor(60, 2), QColor(0, 0, 0));
}
