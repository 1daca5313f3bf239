// SPDX-License-Identifier: GPL-3.0-or-later
// What the cursor feedback adds to one mouse move on a generated
// 100 000-object board shown whole at 1920 x 1080:
//   BM_HoverName        the name of the element under the pointer (one
//                       element of the board is named; the pick runs only
//                       near it), BM_CollectNamed once per board change,
//                       BM_PickElement the pick itself for comparison
//   BM_PickElementIndexed the pick with an index of the board's elements,
//                       BM_BuildPickIndex once per board change
//   BM_InfoBoxPaint     the info box of a track being drawn, painted over
//                       a copy of the board's picture
//   BM_ArcHandleMove    one move of a circle's stop handle
//
//   QT_QPA_PLATFORM=offscreen ./feedback_bench

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "editor/ArcHandleDrag.h"
#include "editor/Editor.h"
#include "editor/HoverName.h"
#include "editor/PickElement.h"
#include "generator/BoardGenerator.h"
#include "view/CursorInfo.h"
#include "view/Viewport.h"

namespace {

using namespace tracora;

struct Board100k {
  Project project = gen::generateProject({.seed = 1, .objects = 100000, .boards = 1});
  Editor editor{project};
  Viewport view;
  Board100k() {
    Board& b = *editor.board();
    b.header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
    view.setBoardSize(b.header.width, b.header.height);
    view.setClientSize(1920, 1080);
    view.zoomBoard();
    b.header.zoom = view.zoom();
    // One pad in the middle of the list carries a name.
    for (size_t k = b.objects.size() / 2; k < b.objects.size(); ++k)
      if (b.objects[k].type == Kind::Pad) {
        b.objects[k].name = "R1";
        break;
      }
  }
  PointF pointer(std::size_t i) const {
    const auto& h = project.active()->header;
    return {float((i * 7919) % std::size_t(h.width)), -float((i * 104729) % std::size_t(h.height))};
  }
};

Board100k& board() {
  static Board100k b;
  return b;
}

void BM_HoverName(benchmark::State& state) {
  Board100k& c = board();
  const Board& b = *c.editor.board();
  const NamedElements named(b);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(named.nameAt(b, c.pointer(++i), b.header.zoom));
}
void BM_HoverNameIndexed(benchmark::State& state) {
  Board100k& c = board();
  const Board& b = *c.editor.board();
  const NamedElements named(b);
  const PickIndex index(b);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(named.nameAt(b, c.pointer(++i), b.header.zoom, &index));
}
BENCHMARK(BM_HoverNameIndexed)->Unit(benchmark::kMicrosecond);
// Once per change of the board.
void BM_CollectNamed(benchmark::State& state) {
  const Board& b = *board().editor.board();
  for (auto _ : state) benchmark::DoNotOptimize(NamedElements(b).empty());
}
BENCHMARK(BM_CollectNamed)->Unit(benchmark::kMillisecond);

// For comparison: the pick that the lookup avoids where nothing named is near.
void BM_PickElement(benchmark::State& state) {
  Board100k& c = board();
  const Board& b = *c.editor.board();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(pickElement(b, c.pointer(++i), b.header.zoom));
}
BENCHMARK(BM_PickElement)->Unit(benchmark::kMillisecond);

// The same pick with candidates from an index built once per board change.
void BM_PickElementIndexed(benchmark::State& state) {
  Board100k& c = board();
  const Board& b = *c.editor.board();
  const PickIndex index(b);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(pickElement(b, c.pointer(++i), b.header.zoom, &index));
}
BENCHMARK(BM_PickElementIndexed)->Unit(benchmark::kMicrosecond);
// Once per change of the board.
void BM_BuildPickIndex(benchmark::State& state) {
  const Board& b = *board().editor.board();
  for (auto _ : state) benchmark::DoNotOptimize(PickIndex(b).count());
}
BENCHMARK(BM_BuildPickIndex)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_HoverName)->Unit(benchmark::kMicrosecond);

void BM_InfoBoxPaint(benchmark::State& state) {
  QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::darkGray);
  CursorReadout r;
  r.point = {123456, -234567};
  r.from = PointF{100000, -200000};
  const CursorInfoStyle style;
  std::size_t i = 0;
  for (auto _ : state) {
    QImage composed = picture;
    QPainter p(&composed);
    const QStringList lines = cursorInfoLines(r, LengthUnit::Mm, Language::English);
    const QPointF at(double(++i % 1800), double(i % 1000));
    benchmark::DoNotOptimize(paintCursorInfo(p, QRectF(0, 0, 1920, 1080), at, lines, style, false, "R1"));
  }
}
BENCHMARK(BM_InfoBoxPaint)->Unit(benchmark::kMicrosecond);

void BM_ArcHandleMove(benchmark::State& state) {
  Project project;
  project.boards.push_back(std::make_unique<Board>("Board 1", BoardHeader::forSize(1000000, 1000000)));
  project.activeBoard = 0;
  Editor editor{project};
  Board& b = *editor.board();
  b.header.grid = 10000;
  b.objects.append(LayoutObject::makeCircle({50000, -50000}, 12000, Layer::C1, 8000));
  ArcHandleDrag drag(editor, b.objects[0].id(), kArcStopHandle, {60000, -50000});
  int i = 0;
  for (auto _ : state) {
    const double a = (++i % 360) * 3.14159265 / 180;
    const PointerEvent e{{float(50000 + 10000 * std::cos(a)), float(-50000 + 10000 * std::sin(a))}};
    benchmark::DoNotOptimize(drag.move(e));
  }
  drag.release();
}
BENCHMARK(BM_ArcHandleMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
