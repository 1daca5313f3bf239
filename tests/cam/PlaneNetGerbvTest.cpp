// SPDX-License-Identifier: GPL-3.0-or-later
// gerbv renders the bottom copper of a board whose bottom plane is on GND:
// a track from a GND pad lies in plane copper, the plane keeps its distance
// from a track of another pad. Points are taken from the tracks' own fields;
// the picture of the layer agrees with gerbv's.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "GerbvPicture.h"
#include "GerbvReader.h"
#include "cam/GerberLayers.h"
#include "io/AtomicFileWrite.h"

namespace tracora {
namespace {

constexpr float kMm = 10000;

TEST(PlaneNetGerbv, TrackOfThePlanesNetMergesWithThePlane) {
  ASSERT_TRUE(test::gerbvAvailable());
  Board b("Plane", BoardHeader::forSize(200000, 200000, true));
  b.header.groundPlane[Layer::C2 - 1] = 1;
  b.header.planeNet[Layer::C2 - 1] = "GND";
  for (auto [x, y, net] : {std::tuple{5.f, 5.f, "GND"}, {15.f, 15.f, "SIG"}}) {
    LayoutObject p = LayoutObject::makePad({x * kMm, -y * kMm}, Layer::C2, 1, 4000, 9000);
    p.clearance = 4000;
    p.net = net;
    b.objects.append(p);
  }
  // Both tracks 0.4 mm wide with 0.4 mm clearance, running 7 mm from their pads.
  for (float x : {5.f, 15.f}) {
    LayoutObject t = LayoutObject::makeTrack(4000, Layer::C2);
    t.points = {{x * kMm, -(x == 5 ? 5 : 15) * kMm}, {x * kMm, -(x == 5 ? 12 : 8) * kMm}};
    t.clearance = 4000;
    b.objects.append(t);
  }

  QTemporaryDir dir;
  const QString gbr = dir.filePath("bottom.gbr");
  ASSERT_TRUE(writeFileAtomically(gbr, gerberLayerFile(b, GerberKind::CopperBottom, {}, false).bytes, nullptr));
  const test::PictureWindow window = test::PictureWindow::ofBoard(OutputFrame::forBoard(b.header, false, false), 50);
  QString log;
  const QImage picture = test::gerbvPicture(gbr, window, &log);
  ASSERT_FALSE(picture.isNull()) << log.toStdString();
  const double u = window.unitsPerPx();
  auto dark = [&](double x, double y) {
    const int i = int(std::floor(x / u + window.marginPx)), j = int(std::floor(-y / u + window.marginPx));
    return qRed(picture.pixel(i, j)) > 127;
  };
  // Across each track halfway along, from 1 mm left to 1 mm right of its
  // centre line: copper all the way for GND; for SIG, no copper between its
  // edge and its clearance (0.2 to 0.6 mm off the centre line, 1 pixel kept).
  for (int k : {2, 3}) {
    const LayoutObject& t = b.objects[size_t(k)];
    const double y = (double(t.points[0].y) + t.points[1].y) / 2, x = t.points[0].x;
    size_t copper = 0, probed = 0;
    for (double off = -10000; off <= 10000; off += u) {
      const double d = std::fabs(off);
      if (d < t.width / 2.0 + u || (k == 3 && d > t.width / 2.0 + t.clearance - u)) continue;
      ++probed;
      copper += dark(x + off, y) ? 1 : 0;
    }
    ASSERT_GT(probed, 20u);
    if (k == 2)
      EXPECT_EQ(copper, probed) << "GND track: the plane is cleared beside it";
    else
      EXPECT_EQ(copper, 0u) << "SIG track: plane copper within its clearance";
    EXPECT_TRUE(dark(x, y)) << "the track itself";
  }
  // The pictures of layers (fab/LayerPicture) draw the same as gerbv.
  const test::PictureDifference d =
      test::compareAwayFromEdges(expectedLayerPicture(b, GerberKind::CopperBottom, {}, window), picture, window);
  EXPECT_LE(d.differing, test::kStrayPixelBound) << d.where.toStdString();
}

}  // namespace
}  // namespace tracora
