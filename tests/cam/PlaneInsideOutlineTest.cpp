// SPDX-License-Identifier: GPL-3.0-or-later
// The ground plane of a new board stays inside its outline: the board as
// the New board dialog makes it (outline 20 mm inside the workspace), the
// plane on C1, a thermal pad whose spokes reach past the outline. GEOS
// builds the outline from the outline object's own data and takes the
// board-edge distance off it; the plane raster and gerbv's rendering of the
// Gerber file must put no copper outside that.

#include <geos_c.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "GerbvPicture.h"
#include "GerbvReader.h"
#include "cam/GerberLayers.h"
#include "checks/GeosOracle.h"
#include "checks/PlaneArea.h"
#include "checks/PlaneRaster.h"
#include "io/AtomicFileWrite.h"
#include "model/BoardOps.h"
#include "model/Project.h"

namespace tracora {
namespace {

using test::Geos;

constexpr std::int32_t kEdge = 3000;  // the default board-edge distance

Board newBoardWithPlane(NewBoardKind kind) {
  NewBoardInput input;
  input.kind = kind;
  input.widthMm = input.heightMm = input.diameterMm = 50;
  input.distanceMm = 20;
  Project project;
  const int index = addPlannedBoard(project, "Plane", planNewBoard(input, false), false);
  Board b = std::move(project.board(size_t(index)));
  b.header.groundPlane[Layer::C1 - 1] = 1;
  // 1.2 mm inside the outline's left end: the pad keeps 0.4 mm, its spokes
  // reach 0.05 mm past the outline.
  const float y = kind == NewBoardKind::Round ? -450000.f : -300000.f;
  LayoutObject pad = LayoutObject::makePad({212000, y}, Layer::C1, 1, 3000, 8000);
  pad.clearance = 4000;
  pad.thermal = 1;
  pad.spokePercent = 100;
  pad.setSpokeByte(0, 85);
  b.objects.append(std::move(pad));
  LayoutObject track = LayoutObject::makeTrack(4000, Layer::C1);
  track.clearance = 4000;
  track.points = {{300000, -300000}, {500000, -500000}};
  b.objects.append(std::move(track));
  return b;
}

// The outline as GEOS sees it from the object on layer O, less the distance.
Geos::Geometry insetOutline(const Geos& g, const Board& b, double extra) {
  for (const LayoutObject& o : b.objects) {
    if (o.layer != Layer::O) continue;
    Geos::Geometry inside;
    if (o.type == Kind::Circle) {
      inside = g.disc({o.x, o.y}, (double(o.size1) + o.size2) / 2);
    } else {
      std::vector<Geos::P> ring;
      for (PointF p : o.points) ring.push_back({p.x, p.y});
      ring.pop_back();  // the track ends where it starts
      inside = g.area(ring, 0);
    }
    return g.own(GEOSBuffer_r(g.h(), inside.get(), -kEdge + extra, 32));
  }
  return g.empty();
}

// Rows of copper samples: row y (board units) holds copper at x0 .. x1.
struct CopperRun {
  double y, x0, x1;
};

// The runs that do not lie within `allowed`, measured along their row.
std::vector<CopperRun> runsOutside(const Geos& g, const GEOSGeometry* allowed, const std::vector<CopperRun>& runs) {
  std::vector<CopperRun> outside;
  double lastY = 1e300;
  std::vector<std::pair<double, double>> spans;
  for (const CopperRun& r : runs) {
    if (r.y != lastY) {
      lastY = r.y;
      spans.clear();
      Geos::Geometry line = g.lineString({{-1e7, r.y}, {1e7, r.y}});
      Geos::Geometry cut = g.own(GEOSIntersection_r(g.h(), line.get(), allowed));
      for (int i = 0, n = GEOSGetNumGeometries_r(g.h(), cut.get()); i < n; ++i) {
        const auto box = g.box(GEOSGetGeometryN_r(g.h(), cut.get(), i));
        if (box[0] <= box[2]) spans.push_back({box[0], box[2]});
      }
    }
    bool inside = false;
    for (auto [a, b] : spans) inside = inside || (a <= r.x0 && r.x1 <= b);
    if (!inside) outside.push_back(r);
  }
  return outside;
}

std::vector<CopperRun> runsOf(int width, int height, const std::function<bool(int, int)>& copper,
                        const std::function<double(int)>& boardX, const std::function<double(int)>& boardY) {
  std::vector<CopperRun> runs;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      if (!copper(i, j)) continue;
      const int start = i;
      while (i + 1 < width && copper(i + 1, j)) ++i;
      runs.push_back({boardY(j), boardX(start), boardX(i)});
    }
  return runs;
}

std::string describe(const std::vector<CopperRun>& runs) {
  std::string s;
  for (size_t k = 0; k < runs.size() && k < 3; ++k)
    s += " y " + std::to_string(runs[k].y / 10000) + " mm x " + std::to_string(runs[k].x0 / 10000) + ".." +
         std::to_string(runs[k].x1 / 10000) + " mm;";
  return s;
}

class PlaneInsideOutline : public ::testing::TestWithParam<NewBoardKind> {};

TEST_P(PlaneInsideOutline, RasterAndGerberKeepTheBoardEdgeDistance) {
  ASSERT_EQ(planeEdgeDistance(), kEdge);
  const Board b = newBoardWithPlane(GetParam());
  Geos g;

  const std::optional<PlaneRaster> raster = planeRaster(b, Layer::C1);
  ASSERT_TRUE(raster);
  const double pixel = double(b.header.width) / raster->width();
  const std::vector<CopperRun> planeRuns = runsOf(
      raster->width(), raster->height(), [&](int i, int j) { return raster->isCopper({i, j}); },
      [&](int i) { return i * pixel; }, [&](int j) { return -j * pixel; });
  ASSERT_GT(planeRuns.size(), 1000u);
  // A pixel either way of the inset.
  const Geos::Geometry rasterAllowed = insetOutline(g, b, 1.5 * pixel);
  const std::vector<CopperRun> strayPlane = runsOutside(g, rasterAllowed.get(), planeRuns);
  EXPECT_TRUE(strayPlane.empty()) << strayPlane.size() << " rows of plane copper outside the outline less "
                                  << kEdge << " units:" << describe(strayPlane);
  // The plane does fill the inset: half a millimetre inside it is copper.
  EXPECT_TRUE(raster->isCopper(raster->pixelOf({450000, -200000 - kEdge - 5000})));

  ASSERT_TRUE(test::gerbvAvailable());
  QTemporaryDir dir;
  const QString gbr = dir.filePath("top.gbr");
  ASSERT_TRUE(writeFileAtomically(gbr, gerberLayerFile(b, GerberKind::CopperTop, {}, false).bytes, nullptr));
  const test::PictureWindow window = test::PictureWindow::ofBoard(OutputFrame::forBoard(b.header, false, false), 20);
  QString log;
  const QImage picture = test::gerbvPicture(gbr, window, &log);
  ASSERT_FALSE(picture.isNull()) << log.toStdString();
  const double upp = window.unitsPerPx();
  const std::vector<CopperRun> gerberRuns = runsOf(
      picture.width(), picture.height(), [&](int i, int j) { return qGray(picture.pixel(i, j)) > 127; },
      [&](int i) { return (i - window.marginPx + 0.5) * upp; }, [&](int j) { return -(j - window.marginPx + 0.5) * upp; });
  ASSERT_GT(gerberRuns.size(), 500u);
  const Geos::Geometry gerberAllowed = insetOutline(g, b, 1.5 * upp);
  const std::vector<CopperRun> strayGerber = runsOutside(g, gerberAllowed.get(), gerberRuns);
  EXPECT_TRUE(strayGerber.empty()) << strayGerber.size() << " rows of Gerber copper outside the outline less "
                                   << kEdge << " units:" << describe(strayGerber);
}

INSTANTIATE_TEST_SUITE_P(NewBoards, PlaneInsideOutline, ::testing::Values(NewBoardKind::Rectangle, NewBoardKind::Round),
                         [](const auto& info) {
                           return std::string(info.param == NewBoardKind::Round ? "Round" : "Rectangle");
                         });

}  // namespace
}  // namespace tracora
