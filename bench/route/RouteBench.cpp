// SPDX-License-Identifier: GPL-3.0-or-later
// One autorouted connection on a generated board.
//
//   BM_RouteLongest/N   the longest connection of the generated N-object
//                       board that the router can lay on C1 (w 0.4 mm,
//                       d 0.2 mm, at a 0.2 mm routing grid): obstacles,
//                       wave, trace-back and the final check
//   BM_RouteAcross/N    (N = 200 gives a board of 116 x 96 mm) two pads added at opposite ends of the board's
//                       longer axis (up to the 800-cell window), the
//                       connection routed through everything between them
//   BM_RouteAcrossPlane/N  the same with the ground plane of C1 on
//   BM_RouteAndUndo/N   the longest connection routed through the editor
//                       (track, connection removed, one undo step), then
//                       undone
//
//   BM_RouteAllExample  Route all on the example board with its tracks
//                       taken off (rubberbands only), with the panel's
//                       defaults (w 0.4 mm, d 0.2 mm, grid from the board)
//   BM_RouteAll/N       Route all on a two-layer board of eight-pin parts
//                       with N connections (w 0.3 mm, d 0.2 mm, 0.635 mm
//                       grid, vias of 1.2 mm)
//
// The board header is sized by the generator to fit its objects; the
// counters report its size in mm and the pads' distance (Route all: the
// connections routed and their total).

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

#include "checks/AutoRouter.h"
#include "checks/ObjectBounds.h"
#include "editor/Editor.h"
#include "checks/RouterGrid.h"
#include "editor/RouteAllCommand.h"
#include "editor/RouteCommands.h"
#include "generator/BoardGenerator.h"
#include "generator/Rubberbands.h"
#include "io/ProjectFile.h"

using namespace tracora;

namespace {

const RouteSettings kSettings{4000, 2000, 2000, false};

struct Case {
  Project project;
  ObjectId a, b;
  double distance = 0;  // units between the pads
  bool found = false;
};

double padDistance(const Board& board, ObjectId a, ObjectId b) {
  const GeometryContext ctx = GeometryContext::forBoard(board.header);
  const auto ca = centre(*board.objects.find(a), ctx), cb = centre(*board.objects.find(b), ctx);
  return std::hypot(ca->x - cb->x, ca->y - cb->y);
}

Project generated(std::size_t objects) {
  Project p = gen::generateProject({.seed = 7, .objects = objects, .boards = 1, .multilayer = false});
  p.active()->header.activeLayer = Layer::C1;
  return p;
}

// The longest routable connection: candidates by distance, longest first.
Case& longest(std::size_t objects) {
  static std::map<std::size_t, Case> cases;
  auto it = cases.find(objects);
  if (it != cases.end()) return it->second;
  Case& c = cases[objects];
  c.project = generated(objects);
  const Board& board = *c.project.active();
  std::vector<std::tuple<double, ObjectId, ObjectId>> pairs;
  for (const LayoutObject& o : board.objects)
    if (o.isPadLike())
      for (ObjectId partner : o.connections)
        if (o.id() < partner && board.objects.find(partner))
          pairs.emplace_back(padDistance(board, o.id(), partner), o.id(), partner);
  std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return std::get<0>(x) > std::get<0>(y); });
  for (size_t k = 0; k < pairs.size() && k < 60; ++k) {
    const auto& [d, a, b] = pairs[k];
    if (planRoute(board, a, b, kSettings).status == RouteStatus::Successful) {
      c.a = a;
      c.b = b;
      c.distance = d;
      c.found = true;
      break;
    }
  }
  return c;
}

// Two pads at the ends of the longer axis, 1.5 mm inside the board (at most
// 790 cells apart), in the middle of the other axis.
Case& across(std::size_t objects) {
  static std::map<std::size_t, Case> cases;
  auto it = cases.find(objects);
  if (it != cases.end()) return it->second;
  Case& c = cases[objects];
  c.project = generated(objects);
  Board& board = *c.project.active();
  const BoardHeader& h = board.header;
  const double span = std::min<double>(std::max(h.width, h.height) - 30000, 790.0 * kSettings.pitch);
  const bool wide = h.width >= h.height;
  const PointF mid{float(h.width / 2.0), float(-h.height / 2.0)};
  PointF pa = mid, pb = mid;
  if (wide) pa.x -= float(span / 2), pb.x += float(span / 2);
  else pa.y -= float(span / 2), pb.y += float(span / 2);
  LayoutObject& a = board.objects.append(LayoutObject::makePad(pa, Layer::C1, 1, 3000, 8000));
  LayoutObject& b = board.objects.append(LayoutObject::makePad(pb, Layer::C1, 1, 3000, 8000));
  a.connections.push_back(b.id());
  b.connections.push_back(a.id());
  c.a = a.id();
  c.b = b.id();
  c.distance = span;
  c.found = planRoute(board, c.a, c.b, kSettings).status == RouteStatus::Successful;
  return c;
}

void report(benchmark::State& state, const Case& c) {
  const BoardHeader& h = c.project.active()->header;
  state.counters["board_w_mm"] = h.width / 10000.0;
  state.counters["board_h_mm"] = h.height / 10000.0;
  state.counters["pads_mm"] = c.distance / 10000.0;
  state.counters["routed"] = c.found ? 1 : 0;
}

void BM_RouteLongest(benchmark::State& state) {
  Case& c = longest(std::size_t(state.range(0)));
  const Board& board = *c.project.active();
  for (auto _ : state) benchmark::DoNotOptimize(planRoute(board, c.a, c.b, kSettings));
  report(state, c);
}
BENCHMARK(BM_RouteLongest)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RouteAcross(benchmark::State& state) {
  Case& c = across(std::size_t(state.range(0)));
  const Board& board = *c.project.active();
  for (auto _ : state) benchmark::DoNotOptimize(planRoute(board, c.a, c.b, kSettings));
  report(state, c);
}
BENCHMARK(BM_RouteAcross)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same with the ground plane of C1 on: the pads' net then reaches
// through the plane, whose regions the router's net marking builds.
void BM_RouteAcrossPlane(benchmark::State& state) {
  Case& c = across(std::size_t(state.range(0)));
  Board board = *c.project.active();
  board.header.groundPlane[Layer::C1 - 1] = 1;
  RoutePlan plan;
  for (auto _ : state) benchmark::DoNotOptimize(plan = planRoute(board, c.a, c.b, kSettings));
  report(state, c);
  state.counters["routed"] = plan.status == RouteStatus::Successful ? 1 : 0;
}
BENCHMARK(BM_RouteAcrossPlane)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RouteAndUndo(benchmark::State& state) {
  Case& c = longest(std::size_t(state.range(0)));
  Editor editor(c.project);
  for (auto _ : state) {
    benchmark::DoNotOptimize(routeConnection(editor, c.a, c.b, kSettings));
    editor.undo();
  }
  report(state, c);
}
BENCHMARK(BM_RouteAndUndo)->Arg(10000)->Unit(benchmark::kMillisecond);

void routeAllOnce(benchmark::State& state, const Project& source, const RouteSettings& route,
                  std::int32_t viaDiameter, std::int32_t viaDrill) {
  RouteAllResult result;
  for (auto _ : state) {
    const Board& board = *source.active();
    RouteAllSettings s;
    s.route = route;
    s.viaDiameter = viaDiameter;
    s.viaDrill = viaDrill;
    result = planAllRoutes(board, openConnections(board, false), s);
    benchmark::DoNotOptimize(result);
  }
  state.counters["routed"] = double(result.routed.size());
  state.counters["total"] = double(result.total);
}

void BM_RouteAllExample(benchmark::State& state) {
  static Project project = [] {
    ReadResult read = readProjectFile(QStringLiteral(TRACORA_EXAMPLE_FILE));
    Project p;
    if (read.ok()) applyLoadedProject(p, std::move(*read.project), false);
    if (p.active()) gen::tracksToRubberbands(*p.active());
    return p;
  }();
  if (!project.active()) {
    state.SkipWithError("the example cannot be read");
    return;
  }
  RouteSettings route;
  route.pitch = routerGridPitch(0.4f, 0.2f, project.active()->header.grid, true);
  routeAllOnce(state, project, route, 18000, 6000);
}
BENCHMARK(BM_RouteAllExample)->Unit(benchmark::kMillisecond);

void BM_RouteAll(benchmark::State& state) {
  static std::map<std::size_t, Project> projects;
  const std::size_t n = std::size_t(state.range(0));
  if (!projects.count(n)) projects.emplace(n, gen::routingProject(3, n));
  routeAllOnce(state, projects.at(n), {3000, 2000, 6350, false}, 12000, 5000);
}
BENCHMARK(BM_RouteAll)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
