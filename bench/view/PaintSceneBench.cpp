// SPDX-License-Identifier: GPL-3.0-or-later
// Full repaints of generated boards at 1920 x 1080 with antialiasing and two
// ground planes, whole board in view and zoomed in. Prints the median wall
// time and the median processor time of all threads (the machine's
// other load shows in the first only).
//
//   QT_QPA_PLATFORM=offscreen ./view_bench [objects...]
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "generator/BoardGenerator.h"
#include "model/GeometryBounds.h"
#include "model/SpatialIndex.h"
#include "view/PaintScene.h"
#include "view/PlaneNetCache.h"
#include "view/Viewport.h"

using namespace tracora;

namespace {

struct Timing {
  double wallMs = 0;
  double cpuMs = 0;
};

double processCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

Timing median(const std::function<void()>& run, int repeats) {
  std::vector<double> wall, cpu;
  run();  // warm-up: buffers and caches
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuMs();
    run();
    cpu.push_back(processCpuMs() - cpuStart);
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

void benchBoard(std::size_t objects, bool savePicture) {
  Board board;
  gen::generateBoard(board, objects, 7, true);
  board.header.groundPlane = {};
  board.header.groundPlane[Layer::C1 - 1] = 1;
  board.header.groundPlane[Layer::C2 - 1] = 1;
  board.header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
  board.header.activeLayer = Layer::C1;

  Viewport view;
  view.setBoardSize(board.header.width, board.header.height);
  view.setClientSize(1920, 1080);
  view.zoomBoard();

  std::vector<Rect> rects;
  const GeometryContext context = GeometryContext::forBoard(board.header);
  for (const LayoutObject& o : board.objects) rects.push_back(clearanceBounds(o, context));
  const SpatialIndex index(std::move(rects));

  Scene scene;
  scene.objects = &board.objects;
  scene.header = &board.header;
  scene.index = &index;
  QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  auto transform = [&] { return ScreenTransform{view.zoom(), double(view.scrollX()), double(view.scrollY())}; };

  const Timing whole = median([&] { paintScene(picture, scene, transform()); }, 9);
  if (savePicture) picture.save("board.png");
  scene.options.transparent = true;
  const Timing transparent = median([&] { paintScene(picture, scene, transform()); }, 5);
  scene.options.transparent = false;

  // Zoomed in 10x on the middle of the board.
  view.setZoom(QPointF(board.header.width / 2.0, board.header.height / 2.0), view.zoom() * 10);
  const Timing zoomed = median([&] { paintScene(picture, scene, transform()); }, 9);
  if (savePicture) picture.save("board-zoomed.png");

  // The C2 plane on GND (every third pad GND, the others a net each): each
  // picture floods the copper, unless the window keeps it between pictures.
  size_t k = 0;
  for (LayoutObject& o : board.objects)
    if (o.isPadLike() && !o.isVia()) o.net = k++ % 3 == 0 ? "GND" : "N" + std::to_string(k);
  board.header.planeNet[Layer::C2 - 1] = "GND";
  const Timing zoomedNet = median([&] { paintScene(picture, scene, transform()); }, 9);
  PlaneNetCache cache;
  scene.netCopper = &cache.of(board.objects, board.header, 0);
  const Timing zoomedKept = median([&] { paintScene(picture, scene, transform()); }, 9);
  scene.netCopper = nullptr;

  std::printf("%7zu objects, 1920 x 1080, two ground planes (wall / cpu ms):\n", objects);
  std::printf("  whole board        %7.1f / %7.1f\n", whole.wallMs, whole.cpuMs);
  std::printf("  whole, transparent %7.1f / %7.1f\n", transparent.wallMs, transparent.cpuMs);
  std::printf("  zoomed in 10x      %7.1f / %7.1f\n", zoomed.wallMs, zoomed.cpuMs);
  std::printf("  zoomed, plane net  %7.1f / %7.1f\n", zoomedNet.wallMs, zoomedNet.cpuMs);
  std::printf("  same, copper kept  %7.1f / %7.1f\n", zoomedKept.wallMs, zoomedKept.cpuMs);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::vector<std::size_t> sizes;
  bool save = false;
  for (int i = 1; i < argc; ++i) {
    if (QByteArray(argv[i]) == "--save") save = true;
    else sizes.push_back(std::strtoull(argv[i], nullptr, 10));
  }
  if (sizes.empty()) sizes = {20000, 100000};
  for (std::size_t n : sizes) benchBoard(n, save);
  return 0;
}
