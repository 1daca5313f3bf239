// SPDX-License-Identifier: GPL-3.0-or-later
// The bundled example's bottom plane is on the net GND: rendered by gerbv
// from our Gerber file, the plane region found by a flood fill of that
// picture alone touches exactly the pads of GND on the bottom side (and the
// barrels of the top side's through-hole pads of GND). On a small board the
// picture shows the spokes to such a barrel, and a cleared ring about the
// barrel of another net.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "GerbvPicture.h"
#include "GerbvReader.h"
#include "cam/GerberLayers.h"
#include "checks/GroundPlane.h"
#include "io/AtomicFileWrite.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

// The largest 4-connected white region of the picture, as a mask.
std::vector<std::uint8_t> largestWhiteRegion(const QImage& picture) {
  const int w = picture.width(), h = picture.height();
  std::vector<int> label(size_t(w) * size_t(h), 0);
  auto white = [&](int x, int y) { return qRed(picture.pixel(x, y)) > 127; };
  int next = 0, best = 0;
  size_t bestSize = 0;
  std::vector<std::pair<int, int>> stack;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (label[size_t(y) * w + x] || !white(x, y)) continue;
      ++next;
      size_t size = 0;
      stack.assign(1, {x, y});
      label[size_t(y) * w + x] = next;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        ++size;
        const int nx[4] = {cx - 1, cx + 1, cx, cx}, ny[4] = {cy, cy, cy - 1, cy + 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
          int& l = label[size_t(ny[k]) * w + nx[k]];
          if (l || !white(nx[k], ny[k])) continue;
          l = next;
          stack.push_back({nx[k], ny[k]});
        }
      }
      if (size > bestSize) bestSize = size, best = next;
    }
  std::vector<std::uint8_t> mask(label.size(), 0);
  for (size_t i = 0; i < label.size(); ++i) mask[i] = label[i] == best && best != 0;
  return mask;
}

TEST(ExamplePlaneNet, GerbvPictureJoinsExactlyTheGroundPads) {
  ASSERT_TRUE(test::gerbvAvailable());
  const ReadResult r = readProjectFile(QStringLiteral(TRACORA_EXAMPLE_FILE));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const Board& b = *r.project->boards.front();
  ASSERT_TRUE(b.header.groundPlaneOn(Layer::C2));
  ASSERT_EQ(b.header.planeNetOf(Layer::C2), "GND");

  QTemporaryDir dir;
  const QString gbr = dir.filePath("bottom.gbr");
  ASSERT_TRUE(writeFileAtomically(gbr, gerberLayerFile(b, GerberKind::CopperBottom, {}, false).bytes, nullptr));
  const test::PictureWindow window = test::PictureWindow::ofBoard(OutputFrame::forBoard(b.header, false, false), 50);
  QString log;
  const QImage picture = test::gerbvPicture(gbr, window, &log);
  ASSERT_FALSE(picture.isNull()) << log.toStdString();
  const std::vector<std::uint8_t> plane = largestWhiteRegion(picture);

  // Every pad and via of the bottom side, and every through-hole pad of the
  // top side with copper about its hole (its plated barrel crosses the
  // bottom plane), from its own fields.
  std::set<std::string> touching, ofNet;
  size_t others = 0;
  const double u = window.unitsPerPx();
  for (const LayoutObject& o : b.objects) {
    const bool barrel = o.type == Kind::Pad && !o.via && o.layer == Layer::C1 && o.size2 > 0 &&
                        std::nearbyint(o.size2) < std::nearbyint(o.size1);
    if (o.type != Kind::Pad || (o.layer != Layer::C2 && !o.isVia() && !barrel)) continue;
    const int i = int(std::floor(o.x / u + window.marginPx)), j = int(std::floor(-o.y / u + window.marginPx));
    ASSERT_TRUE(i >= 0 && j >= 0 && i < picture.width() && j < picture.height());
    const std::string name = o.name + "@" + std::to_string(std::lround(o.x)) + "," + std::to_string(std::lround(o.y));
    if (plane[size_t(j) * picture.width() + i]) touching.insert(name);
    if (o.net == "GND") ofNet.insert(name);
    else ++others;
  }
  EXPECT_GE(ofNet.size(), 9u);  // three pads of the connectors, six vias
  EXPECT_GE(others, 4u);
  EXPECT_EQ(touching, ofNet);
}

TEST(ExamplePlaneNet, GerbvPictureShowsSpokesToTheBarrelOfAPadOnTheOtherSide) {
  ASSERT_TRUE(test::gerbvAvailable());
  Board b("Barrel", BoardHeader::forSize(200000, 200000, true));
  b.header.groundPlane[Layer::C2 - 1] = 1;
  b.header.planeNet[Layer::C2 - 1] = "GND";
  auto pad = [&](float x, int layer, const char* net) {
    LayoutObject& p = b.objects.append(LayoutObject::makePad({x, -100000}, std::uint8_t(layer), 1, 4000, 9000));
    p.clearance = 4000;
    p.net = net;
  };
  pad(50000, Layer::C1, "GND");   // joined on C2 through its barrel
  pad(100000, Layer::C1, "SIG");  // cleared on C2
  pad(150000, Layer::C2, "GND");  // the plane's own pad

  QTemporaryDir dir;
  const QString gbr = dir.filePath("bottom.gbr");
  ASSERT_TRUE(writeFileAtomically(gbr, gerberLayerFile(b, GerberKind::CopperBottom, {}, false).bytes, nullptr));
  const test::PictureWindow window = test::PictureWindow::ofBoard(OutputFrame::forBoard(b.header, false, false), 50);
  QString log;
  const QImage picture = test::gerbvPicture(gbr, window, &log);
  ASSERT_FALSE(picture.isNull()) << log.toStdString();
  const std::vector<std::uint8_t> plane = largestWhiteRegion(picture);
  const double u = window.unitsPerPx();
  auto pixel = [&](double x, double y) {
    return QPoint(int(std::floor(x / u + window.marginPx)), int(std::floor(-y / u + window.marginPx)));
  };
  auto copper = [&](double x, double y) { return qRed(picture.pixel(pixel(x, y))) > 127; };
  auto inPlane = [&](double x, double y) {
    const QPoint p = pixel(x, y);
    return plane[size_t(p.y()) * picture.width() + p.x()] != 0;
  };

  for (size_t i = 0; i < 2; ++i) {
    const LayoutObject& o = b.objects[i];
    const bool gnd = o.net == "GND";
    SCOPED_TRACE(o.net);
    // Halfway through the clearance ring, from the pad's own fields: the
    // spokes of the bottom side (second byte of `spokes`) point up, right,
    // down and left; the ring between them is free.
    const double r = double(o.size1) + o.clearance / 2.0;
    const std::uint32_t bottomSpokes = (std::uint32_t(o.spokes) >> 8) & 255u;
    for (int k = 1; k <= 8; ++k) {
      const double a = (k - 1) * 45.0 * std::numbers::pi / 180;  // clockwise from straight up
      const double x = o.x + r * std::sin(a), y = o.y + r * std::cos(a);
      const bool spoke = gnd && ((bottomSpokes >> (k - 1)) & 1);
      EXPECT_EQ(copper(x, y), spoke) << "spoke " << k;
    }
    EXPECT_EQ(inPlane(o.x, o.y), gnd) << "the barrel";
  }
  EXPECT_TRUE(inPlane(b.objects[2].x, b.objects[2].y));
}

}  // namespace
}  // namespace tracora
