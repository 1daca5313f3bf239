// SPDX-License-Identifier: GPL-3.0-or-later
// What one mouse move costs in the drawing modes, on a generated
// 100 000-object board shown whole at 1920 x 1080:
//   BM_CaptureNearestPad   the capture of the nearest target through the index
//   BM_CaptureFullScan     the same without the index, for comparison
//   BM_TrackPreview        effective point, bend and the track preview over
//                          the saved picture of the board
//   BM_DragPreview1000     the displacement of a 1 000-object selection and
//                          its drag overlay over the saved picture
// No full repaint happens in any of them: the picture of the board is
// painted once and reused as the canvas does.
//
//   QT_QPA_PLATFORM=offscreen ./modes_bench

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "checks/ObjectBounds.h"
#include "editor/Editor.h"
#include "editor/ModeController.h"
#include "editor/PathTool.h"
#include "editor/PointSnap.h"
#include "editor/SelectionDrag.h"
#include "generator/BoardGenerator.h"
#include "model/GeometryBounds.h"
#include "model/SpatialIndex.h"
#include "view/DragOverlay.h"
#include "view/PaintScene.h"
#include "view/Viewport.h"

namespace {

using namespace tracora;

constexpr std::size_t kObjects = 100000;

// The board in a window of 1920 x 1080, its picture painted once.
struct Canvas {
  Project project = gen::generateProject({.seed = 1, .objects = kObjects, .boards = 1});
  Editor editor{project};
  Viewport view;
  SpatialIndex paintIndex;
  Scene scene;
  QImage picture{1920, 1080, QImage::Format_ARGB32_Premultiplied};
  ScreenTransform t;

  Canvas() {
    Board& b = *editor.board();
    b.header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
    b.header.activeLayer = Layer::C1;
    view.setBoardSize(b.header.width, b.header.height);
    view.setClientSize(1920, 1080);
    view.zoomBoard();
    b.header.zoom = view.zoom();
    std::vector<Rect> rects;
    const GeometryContext context = GeometryContext::forBoard(b.header);
    for (const LayoutObject& o : b.objects) rects.push_back(clearanceBounds(o, context));
    paintIndex = SpatialIndex(std::move(rects));
    scene.objects = &b.objects;
    scene.header = &b.header;
    scene.index = &paintIndex;
    t = ScreenTransform{view.zoom(), double(view.scrollX()), double(view.scrollY())};
    paintScene(picture, scene, t);
  }
  Board& board() { return *editor.board(); }
  // A pointer position inside the board, different at every call.
  PointF pointer(std::size_t i) const {
    const auto& h = project.active()->header;
    return {float((i * 7919) % std::size_t(h.width)), -float((i * 104729) % std::size_t(h.height))};
  }
};

Canvas& canvas() {
  static Canvas c;
  return c;
}

void BM_CaptureNearestPad(benchmark::State& state) {
  Canvas& c = canvas();
  const CaptureIndex index(c.board());
  std::size_t i = 0, captured = 0;
  for (auto _ : state) {
    const SnapResult r = capturePoint(c.board(), c.pointer(i++), false, &index);
    captured += r.captured;
    benchmark::DoNotOptimize(r);
  }
  state.counters["captured"] = double(captured) / double(i);
}
BENCHMARK(BM_CaptureNearestPad)->Unit(benchmark::kMicrosecond);

void BM_CaptureFullScan(benchmark::State& state) {
  Canvas& c = canvas();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(capturePoint(c.board(), c.pointer(i++), false));
}
BENCHMARK(BM_CaptureFullScan)->Unit(benchmark::kMicrosecond);

void BM_BuildCaptureIndex(benchmark::State& state) {
  Canvas& c = canvas();
  for (auto _ : state) benchmark::DoNotOptimize(CaptureIndex(c.board()));
}
BENCHMARK(BM_BuildCaptureIndex)->Unit(benchmark::kMillisecond);

void BM_TrackPreview(benchmark::State& state) {
  Canvas& c = canvas();
  const CaptureIndex index(c.board());
  ModeController modes(c.editor);
  modes.options.captureIndex = &index;
  modes.setMouseMode(MouseMode::Track);
  const PointF start = c.pointer(1);
  modes.press(PointerEvent{start, false, false, false, Button::Left});
  auto* tool = dynamic_cast<PathTool*>(modes.tool());
  std::size_t i = 0;
  for (auto _ : state) {
    const PointF p{start.x + float(i % 200) * 500, start.y - float(i % 100) * 500};
    ++i;
    modes.move(PointerEvent{p, false, false, false, Button::None});
    // The overlay: the saved picture and the preview on top.
    QImage composed = c.picture;
    QPainter painter(&composed);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF line;
    for (PointF q : tool->preview()) line << c.t.map(q);
    painter.setPen(QPen(Qt::red, std::max(1.0, c.t.length(tool->element()->width)), Qt::SolidLine, Qt::RoundCap));
    painter.drawPolyline(line);
    painter.end();
    benchmark::DoNotOptimize(composed.constBits());
  }
  modes.key(KeyEvent{Key::Escape});
  // Leaves the board as it was for the other benchmarks.
  if (c.board().history.undo.size()) c.editor.undo();
}
BENCHMARK(BM_TrackPreview)->Unit(benchmark::kMillisecond);

void BM_DragPreview1000(benchmark::State& state) {
  Canvas& c = canvas();
  Board& b = c.board();
  // 1 000 elements spread over the board, selected and out of normal drawing.
  std::vector<std::size_t> chosen;
  for (std::size_t k = 0; k < 1000; ++k) chosen.push_back((k * 97) % b.objects.size());
  for (std::size_t k : chosen) b.objects[k].selected = 1;
  const CaptureIndex index(b);
  ModeOptions options;
  options.captureIndex = &index;
  const PointF press{float(b.objects[chosen[0]].x), float(b.objects[chosen[0]].y)};
  SelectionMove move(c.editor, options, chosen[0], press);
  DragState drag;
  for (std::size_t k : chosen) drag.objects.push_back(&b.objects[k]);
  std::size_t i = 0;
  for (auto _ : state) {
    const PointF p{press.x + float(i % 50) * 2000, press.y - float(i % 30) * 2000};
    ++i;
    move.move(PointerEvent{p, false, false, false, Button::Left});
    drag.dx = move.displacement().x;
    drag.dy = move.displacement().y;
    QImage composed = c.picture;
    paintDragOverlay(composed, c.scene, c.t, drag);
    benchmark::DoNotOptimize(composed.constBits());
  }
  for (std::size_t k : chosen) b.objects[k].selected = 0;
}
BENCHMARK(BM_DragPreview1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
