// SPDX-License-Identifier: GPL-3.0-or-later
// The photo view and the scanned template at 1920 x 1080 on generated
// boards: a full repaint from above and from below (the mirror of the
// picture included), and a large one-bit scan drawn whole and zoomed in.
//
//   QT_QPA_PLATFORM=offscreen ./photo_view_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "generator/BoardGenerator.h"
#include "model/GeometryBounds.h"
#include "model/SpatialIndex.h"
#include "view/PaintScene.h"
#include "view/PhotoView.h"
#include "view/ScannedTemplate.h"
#include "view/Viewport.h"

using namespace tracora;

namespace {

// A 20000-object test board with ground plane on C1 only, a spatial index of each object's
// clearance bounds in object order, and a viewport fitted to a 1920 x 1080 window.
struct GeneratedBoard {
  Board board;
  std::unique_ptr<SpatialIndex> index;
  Viewport view;

  explicit GeneratedBoard(std::size_t objects) {
    gen::generateBoard(board, objects, 7, true);
    board.header.groundPlane = {};
    board.header.groundPlane[Layer::C1 - 1] = 1;
    board.header.activeLayer = Layer::C1;
    std::vector<Rect> rects;
    const GeometryContext context = GeometryContext::forBoard(board.header);
    for (const LayoutObject& o : board.objects) rects.push_back(clearanceBounds(o, context));
    index = std::make_unique<SpatialIndex>(std::move(rects));
    view.setBoardSize(board.header.width, board.header.height);
    view.setClientSize(1920, 1080);
    view.zoomBoard();
  }
  ScreenTransform transform() const { return {view.zoom(), double(view.scrollX()), double(view.scrollY())}; }
};

// The static board is built once, on the first call and before any timed loop, and all three paint
// benchmarks share it; only the photo options differ between them.
void paintBoard(benchmark::State& state, bool photo, bool bottom) {
  static GeneratedBoard g(20000);
  Scene scene;
  scene.objects = &g.board.objects;
  scene.header = &g.board.header;
  scene.index = g.index.get();
  if (photo) {
    PhotoOptions o;
    o.bottom = bottom;
    scene.photo = o;
  }
  // One picture is allocated outside the loop, so each iteration measures only the repaint.
  QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    paintScene(picture, scene, g.transform());
    // Marking the pixels as used keeps the repaint from being dropped as dead work.
    benchmark::DoNotOptimize(picture.constBits());
  }
}

void BM_NormalView20k(benchmark::State& state) { paintBoard(state, false, false); }
void BM_PhotoViewTop20k(benchmark::State& state) { paintBoard(state, true, false); }
void BM_PhotoViewBottom20k(benchmark::State& state) { paintBoard(state, true, true); }

// A 600 dpi one-bit scan of 200 x 150 mm (4724 x 3543 pixels).
void drawScan(benchmark::State& state, double zoomFactor) {
  // Colour index 0 is black and 1 white; after the white fill a black row is drawn every 40 rows,
  // 89 rows in all (0 to 3520).
  QImage scan(4724, 3543, QImage::Format_Mono);
  scan.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  scan.fill(1);
  for (int y = 0; y < scan.height(); y += 40)
    for (int x = 0; x < scan.width(); ++x) scan.setPixel(x, y, 0);
  // A factor of 1 gives 0.00096 pixels per unit, 2000000 units across 1920 pixels; the 10x case
  // gives 0.0096.
  const double zoom = 1920.0 / 2000000 * zoomFactor;
  const ScreenTransform t{zoom, 0, 0};
  QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // A new painter per iteration, ended before the pixels are marked so the drawing is complete.
    QPainter p(&picture);
    drawTemplatePicture(p, t, scan, 600, 0, 0, Qt::green, Qt::black, picture.rect());
    p.end();
    benchmark::DoNotOptimize(picture.constBits());
  }
}

void BM_TemplateWhole(benchmark::State& state) { drawScan(state, 1); }
void BM_TemplateZoomed10x(benchmark::State& state) { drawScan(state, 10); }

}  // namespace

BENCHMARK(BM_NormalView20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoViewTop20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoViewBottom20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateZoomed10x)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The offscreen platform is set before the application object exists so no display is needed;
  // Initialize then takes the benchmark library's own flags from the arguments.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
