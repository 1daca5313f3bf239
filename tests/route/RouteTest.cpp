// SPDX-License-Identifier: GPL-3.0-or-later
// The autorouter through the editor: every route keeps the minimum distance
// to all other copper (by the design rule check and by GEOS), joins its two
// pads and stays on the board; failing cases change nothing; resolving
// brings the connection back in one undo step.

#include <gtest/gtest.h>

#include <random>

#include "EditorTestBoard.h"
#include "checks/GeosOracle.h"
#include "checks/Connectivity.h"
#include "checks/DesignRuleCheck.h"
#include "checks/LayeredOutlines.h"
#include "checks/ObjectBounds.h"
#include "checks/OutlinePolygon.h"
#include "checks/RandomBoard.h"
#include "editor/ModeController.h"
#include "editor/RouteCommands.h"
#include "editor/Selection.h"
#include "model/GeometryBounds.h"

namespace tracora {
namespace {

using test::EditorBoard;
using test::Geos;

bool lists(const LayoutObject& o, ObjectId id) {
  return std::find(o.connections.begin(), o.connections.end(), id) != o.connections.end();
}

void connect(LayoutObject& a, LayoutObject& b) {
  a.connections.push_back(b.id());
  b.connections.push_back(a.id());
}

DrcSettings copperOnly(std::int32_t d) {
  DrcSettings s;
  s.holes = s.drillMin = s.drillMax = s.trackMin = s.ringMin = s.silkMin = false;
  s.silkOnPad = s.holeOnSmd = s.padWithoutMask = s.maskOnNonPad = false;
  s.copperDistance = d;
  return s;
}

// A random copper board of 30 x 20 mm with two connected pads on C1 far
// apart, the active layer C1.
struct RandomRoute {
  Project project;
  Editor editor{project};
  ObjectId a, b;
  std::vector<double> turns;  // of the random board's SMD pads
  explicit RandomRoute(std::uint32_t seed, int objects) {
    Board board = test::randomCopperBoard(seed, objects, false, &turns);
    board.header.activeLayer = Layer::C1;
    board.header.grid = 2540;
    LayoutObject& pa = board.objects.append(LayoutObject::makePad({25000, -100000}, Layer::C1, 1, 2000, 6000));
    LayoutObject& pb = board.objects.append(LayoutObject::makePad({275000, -100000}, Layer::C1, 1, 2000, 6000));
    connect(pa, pb);
    turns.insert(turns.end(), {0, 0});
    a = pa.id();
    b = pb.id();
    project.boards.clear();
    project.boards.push_back(std::make_unique<Board>(std::move(board)));
    project.activeBoard = 0;
  }
  Board& board() { return *project.active(); }
};

struct RouteSummary {
  int routed = 0;
  double closest = 1e18;  // smallest GEOS distance of a route to other copper, minus d
};

// Routes once and checks every property of the result; counts successes.
void routeAndCheck(std::uint32_t seed, const RouteSettings& s, RouteSummary& summary) {
  RandomRoute r(seed, 90);
  Board& board = r.board();
  const ObjectList& list = board.objects;
  // The two pads' nets before routing: everything else is an obstacle.
  std::vector<std::uint8_t> net(list.size(), 0);
  {
    Connectivity c(board);
    for (ObjectId id : {r.a, r.b})
      for (std::uint32_t k : c.flood(size_t(list.indexOf(id)))) net[k] = 1;
  }
  const size_t before = list.size();
  const RouteStatus status = routeConnection(r.editor, r.a, r.b, s);
  if (status != RouteStatus::Successful) {
    EXPECT_EQ(status, RouteStatus::NotFound) << "seed " << seed;
    EXPECT_EQ(list.size(), before);
    EXPECT_FALSE(r.editor.canUndo());
    EXPECT_TRUE(lists(*list.find(r.a), r.b));
    return;
  }
  ++summary.routed;
  ASSERT_EQ(list.size(), before + 1);
  const size_t ti = list.size() - 1;
  const LayoutObject& track = list[ti];
  const LayoutObject& pa = *list.find(r.a);
  const LayoutObject& pb = *list.find(r.b);
  EXPECT_EQ(track.type, Kind::Track);
  EXPECT_EQ(track.layer, Layer::C1);
  EXPECT_EQ(track.width, s.width);
  EXPECT_TRUE(track.autorouted);
  EXPECT_EQ(track.routeStart, r.a);
  EXPECT_EQ(track.routeEnd, r.b);
  EXPECT_FALSE(lists(pa, r.b));
  EXPECT_FALSE(lists(pb, r.a));
  // From B's centre exactly to A's centre exactly.
  EXPECT_EQ(track.points.front(), (PointF{pb.x, pb.y}));
  EXPECT_EQ(track.points.back(), (PointF{pa.x, pa.y}));
  EXPECT_EQ(r.editor.board()->history.undo.size(), 1u);

  // On the board, width included.
  const Rect tb = bounds(track, GeometryContext::forBoard(board.header));
  EXPECT_GE(tb.minX, 0);
  EXPECT_LE(tb.maxX, board.header.width);
  EXPECT_GE(tb.minY, -board.header.height);
  EXPECT_LE(tb.maxY, 0);

  // The copper joins the two pads now.
  {
    Connectivity c(board);
    const auto set = c.flood(size_t(list.indexOf(r.a)));
    EXPECT_NE(std::find(set.begin(), set.end(), std::uint32_t(list.indexOf(r.b))), set.end()) << "seed " << seed;
  }

  // The design rule check finds nothing at the track.
  const DrcResult drc = runDrc(board, copperOnly(s.distance - 1), wholeBoardArea(board));
  for (const auto& [i, j] : drc.distancePairs)
    EXPECT_TRUE(i != ti && j != ti) << "seed " << seed << ": the track is too close to object " << (i == ti ? j : i);

  // GEOS measures the track against the true copper of every other copper
  // object of its layer.
  Geos geos;
  const auto shape = geos.copper(track);
  for (size_t i = 0; i < before; ++i) {
    const LayoutObject& o = list[i];
    if (net[i] || o.cutout || !onCopperLayer(o, Layer::C1, board.header)) continue;
    const double dist = geos.distance(shape.get(), geos.copper(o, r.turns[i]).get());
    summary.closest = std::min(summary.closest, dist - s.distance);
    EXPECT_GE(dist, s.distance - 1) << "seed " << seed << ": object " << i << " type " << int(o.type) << " layer " << int(o.layer) << " via " << int(o.via) << " at " << o.x << "," << o.y << " s1 " << o.size1 << " s2 " << o.size2 << " pts " << o.points.size();
  }
}

TEST(Autorouter, RoutesKeepTheDistanceJoinThePadsAndStayOnTheBoard) {
  const RouteSettings settings[] = {
      {2000, 1500, 5000, false},  // 0.2 mm track, 0.15 mm distance, 0.5 mm grid
      {3000, 2000, 3500, true},   // a finer grid than the track needs
  };
  for (const RouteSettings& s : settings) {
    RouteSummary summary;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) routeAndCheck(seed, s, summary);
    EXPECT_GE(summary.routed, 6) << "too few boards could be routed";
    const std::string grid = std::to_string(int(s.pitch));
    RecordProperty("routed_at_" + grid, summary.routed);
    RecordProperty("closest_minus_distance_at_" + grid, int(summary.closest));
  }
}

// A board with two connected pads 40 mm apart on C1 and what the case adds.
struct Fixture {
  EditorBoard b;
  ObjectId a, c;
  Fixture(PointF pa, PointF pc) {
    b.board().header.activeLayer = Layer::C1;
    LayoutObject& p = b.add(LayoutObject::makePad(pa, Layer::C1, 1, 2000, 6000));
    LayoutObject& q = b.add(LayoutObject::makePad(pc, Layer::C1, 1, 2000, 6000));
    connect(p, q);
    a = p.id();
    c = q.id();
  }
};

LayoutObject wall(std::vector<PointF> points, std::uint8_t layer = Layer::C1) {
  LayoutObject t = LayoutObject::makeTrack(4000, layer);
  t.points = std::move(points);
  return t;
}

struct FailCase {
  const char* name;
  PointF a, c;
  std::function<void(Fixture&)> add;
  RouteStatus expected;
  double pitch = 8000;
};

TEST(Autorouter, FailingCasesLeaveTheBoardAsItWas) {
  const RouteSettings s{4000, 2000, 8000, false};
  const FailCase cases[] = {
      {"a wall across the board", {200000, -250000}, {600000, -250000},
       [](Fixture& f) { f.b.add(wall({{400000, 0}, {400000, -500000}})); }, RouteStatus::NotFound},
      {"target pad enclosed", {200000, -250000}, {600000, -250000},
       [](Fixture& f) {
         f.b.add(wall({{560000, -210000}, {640000, -210000}, {640000, -290000}, {560000, -290000}, {560000, -210000}}));
       },
       RouteStatus::NotFound},
      {"start pad enclosed", {200000, -250000}, {600000, -250000},
       [](Fixture& f) {
         f.b.add(wall({{160000, -210000}, {240000, -210000}, {240000, -290000}, {160000, -290000}, {160000, -210000}}));
       },
       RouteStatus::NotFound},
      // The window, centred between the pads, reaches below the board's
      // bottom edge; clipped to the board it leaves no way round the wall.
      {"a wall across a tall board, pads near its bottom edge", {200000, -980000}, {600000, -980000},
       [](Fixture& f) {
         f.b.board().header = BoardHeader::forSize(2000000, 1000000);
         f.b.board().header.activeLayer = Layer::C1;
         f.b.add(wall({{400000, 0}, {400000, -998000}}));
       },
       RouteStatus::NotFound, 1000},
      // A track on C1 never reaches copper on C2: the route would lie
      // beside the pad, so the connection must stay.
      {"one end an SMD pad on the other side", {200000, -350000}, {600000, -250000},
       [](Fixture& f) {
         LayoutObject& smd = f.b.add(LayoutObject::makeSmd({200000, -250000}, 10000, Layer::C2, 10000));
         LayoutObject& c = *f.b.objects().find(f.c);
         std::erase(c.connections, f.a);
         std::erase(f.b.objects().find(f.a)->connections, f.c);
         connect(smd, c);
         f.a = smd.id();
       },
       RouteStatus::NotFound},
      // A through-hole pad other than a via has its ring on its own layer
      // only: the same holds.
      {"one end a through-hole pad on the other side", {200000, -350000}, {600000, -250000},
       [](Fixture& f) {
         LayoutObject& pad = f.b.add(LayoutObject::makePad({200000, -250000}, Layer::C2, 1, 2000, 6000));
         LayoutObject& c = *f.b.objects().find(f.c);
         std::erase(c.connections, f.a);
         std::erase(f.b.objects().find(f.a)->connections, f.c);
         connect(pad, c);
         f.a = pad.id();
       },
       RouteStatus::NotFound},
      {"both pads in one cell", {200000, -250000}, {201000, -250000}, [](Fixture&) {}, RouteStatus::NotFound},
      {"pad on the board's border", {200000, -250000}, {999000, -250000}, [](Fixture&) {}, RouteStatus::GridTooFine},
      {"pads more than 800 cells apart", {10000, -250000}, {990000, -250000}, [](Fixture&) {},
       RouteStatus::GridTooFine, 1000},
  };
  for (const FailCase& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f(k.a, k.c);
    k.add(f);
    const size_t count = f.b.objects().size();
    f.b.project.modified = false;
    RouteSettings settings = s;
    settings.pitch = k.pitch;
    EXPECT_EQ(routeConnection(f.b.editor, f.a, f.c, settings), k.expected);
    EXPECT_EQ(f.b.objects().size(), count);
    EXPECT_TRUE(lists(*f.b.objects().find(f.a), f.c));
    EXPECT_TRUE(lists(*f.b.objects().find(f.c), f.a));
    EXPECT_FALSE(f.b.editor.canUndo());
    EXPECT_FALSE(f.b.project.modified);
  }
}

// Cancels at the n-th question.
struct CancelAfter : PlaneProgress {
  int left;
  int reports = 0;
  explicit CancelAfter(int n) : left(n) {}
  void progress(size_t, size_t) override { ++reports; }
  bool cancelled() override { return --left < 0; }
};

TEST(Autorouter, ACancelledSearchIsNotFoundAndChangesNothing) {
  Fixture f({200000, -250000}, {600000, -250000});
  f.b.add(wall({{400000, 0}, {400000, -400000}}));  // a detour makes several passes
  CancelAfter cancel(1);
  EXPECT_EQ(routeConnection(f.b.editor, f.a, f.c, {4000, 2000, 8000, false}, &cancel), RouteStatus::NotFound);
  EXPECT_GT(cancel.reports, 0);
  EXPECT_EQ(f.b.objects().size(), 3u);
  EXPECT_FALSE(f.b.editor.canUndo());
  CancelAfter never(1 << 30);
  EXPECT_EQ(routeConnection(f.b.editor, f.a, f.c, {4000, 2000, 8000, false}, &never), RouteStatus::Successful);
}

// Records the search rectangles and when they were cleared.
struct AreaLog : RouteProgress {
  std::vector<std::optional<RouteSearchArea>> areas;
  int cancelAfter = 1 << 30;
  void progress(size_t, size_t) override {}
  bool cancelled() override { return --cancelAfter < 0; }
  void searchArea(const std::optional<RouteSearchArea>& area) override { areas.push_back(area); }
};

TEST(Autorouter, TheSearchRectangleIsReportedGrowingAndClearedAtTheEnd) {
  struct Case {
    const char* name;
    bool wall;
    int cancelAfter;
    RouteStatus expected;
  } cases[] = {
      {"straight route", false, 1 << 30, RouteStatus::Successful},
      {"detour round a wall", true, 1 << 30, RouteStatus::Successful},
      {"cancelled", true, 1, RouteStatus::NotFound},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f({200000, -250000}, {600000, -250000});
    if (k.wall) f.b.add(wall({{400000, 0}, {400000, -400000}}));
    AreaLog log;
    log.cancelAfter = k.cancelAfter;
    EXPECT_EQ(routeConnection(f.b.editor, f.a, f.c, {4000, 2000, 8000, false}, &log), k.expected);
    ASSERT_GE(log.areas.size(), 2u);
    // Cleared once, at the end.
    EXPECT_FALSE(log.areas.back().has_value());
    for (size_t i = 0; i + 1 < log.areas.size(); ++i) ASSERT_TRUE(log.areas[i].has_value()) << i;
    // The first pass covers both pads' grid points (8 mm apart on one row).
    const RouteSearchArea& first = *log.areas.front();
    EXPECT_LE(first.minX, 200000);
    EXPECT_GE(first.maxX, 600000);
    EXPECT_NEAR(first.minY, -250000, 8000);
    EXPECT_NEAR(first.maxY, -250000, 8000);
    // Each pass grows by 5 cells per side until the board stops it.
    for (size_t i = 1; i + 1 < log.areas.size(); ++i) {
      const RouteSearchArea &was = *log.areas[i - 1], &now = *log.areas[i];
      EXPECT_LE(now.minX, was.minX);
      EXPECT_LE(now.minY, was.minY);
      EXPECT_GE(now.maxX, was.maxX);
      EXPECT_GE(now.maxY, was.maxY);
      EXPECT_GT(now.maxX - now.minX + now.maxY - now.minY, was.maxX - was.minX + was.maxY - was.minY);
      EXPECT_NEAR(now.maxY - was.maxY, 5 * 8000, 5 * 8000 + 1);
    }
    if (k.wall && k.cancelAfter > 1) EXPECT_GE(log.areas.size(), 3u);  // the detour takes several passes
    // The rectangle stays on the board.
    for (size_t i = 0; i + 1 < log.areas.size(); ++i) {
      EXPECT_GE(log.areas[i]->minX, 0);
      EXPECT_LE(log.areas[i]->maxX, f.b.board().header.width);
      EXPECT_GE(log.areas[i]->minY, -double(f.b.board().header.height));
      EXPECT_LE(log.areas[i]->maxY, 0);
    }
  }
}

// A serpentine of walls, open alternately at the top and the bottom, makes
// the only path long. With 20 walls it is about 16 000 cells: routed, keeping
// its distance. With walls across the whole board it is far longer than a
// 16-bit wave label counts: the labels stop at their largest value instead of
// turning negative, and the router ends without hanging with "not found" and
// no change.
TEST(Autorouter, WaveLabelsSaturateOnAPathLongerThanTheyCount) {
  struct Case {
    int walls;
    RouteStatus expected;
  };
  for (const Case& c : {Case{20, RouteStatus::Successful}, Case{1000, RouteStatus::NotFound}}) {
    SCOPED_TRACE(c.walls);
    EditorBoard b;
    b.board().header = BoardHeader::forSize(800000, 800000);
    b.board().header.activeLayer = Layer::C1;
    LayoutObject& p = b.add(LayoutObject::makePad({3500, -400000}, Layer::C1, 1, 100, 300));
    LayoutObject& q = b.add(LayoutObject::makePad({795500, -400000}, Layer::C1, 1, 100, 300));
    connect(p, q);
    const ObjectId a = p.id(), z = q.id();
    // Walls every 4 cells (0.4 mm), 794 cells long.
    for (int k = 0; k < c.walls && 4000 * k + 2000 < 796000; ++k) {
      const float x = float(4000 * k + 2000);
      LayoutObject t = LayoutObject::makeTrack(400, Layer::C1);
      t.points = k % 2 ? std::vector<PointF>{{x, -6000}, {x, -800000}} : std::vector<PointF>{{x, 0}, {x, -794000}};
      b.add(std::move(t));
    }
    const size_t count = b.objects().size();
    const RouteSettings s{400, 300, 1000, false};
    ASSERT_EQ(routeConnection(b.editor, a, z, s), c.expected);
    if (c.expected == RouteStatus::Successful) {
      ASSERT_EQ(b.objects().size(), count + 1);
      const LayoutObject& track = b.objects().back();
      Geos geos;
      const auto shape = geos.copper(track);
      for (size_t i = 2; i < count; ++i)
        ASSERT_GE(geos.distance(shape.get(), geos.copper(b.objects()[i]).get()), s.distance - 1);
    } else {
      EXPECT_EQ(b.objects().size(), count);
      EXPECT_FALSE(b.editor.canUndo());
    }
  }
}

TEST(Autorouter, AViaOnTheOtherSideIsReached) {
  Fixture f({200000, -250000}, {600000, -250000});
  LayoutObject& via = f.b.add(LayoutObject::makePad({200000, -350000}, Layer::C2, 1, 2000, 6000));
  via.via = 1;
  LayoutObject& c = *f.b.objects().find(f.c);
  connect(via, c);
  EXPECT_EQ(routeConnection(f.b.editor, via.id(), f.c, {4000, 2000, 8000, false}), RouteStatus::Successful);
}

TEST(Autorouter, ObjectsOfThePadsOwnNetAreNoObstacles) {
  // A track already leaving pad A right across the straight path: it is
  // A's own copper, so the route may run over it.
  Fixture f({200000, -250000}, {600000, -250000});
  f.b.add(wall({{200000, -250000}, {400000, -250000}}));
  EXPECT_EQ(routeConnection(f.b.editor, f.a, f.c, {4000, 2000, 8000, false}), RouteStatus::Successful);
}

TEST(Autorouter, APadOnTheOtherSideBlocksOnlyWithItsDrillHole) {
  // A pad of another net on C2 right on the straight path: its ring lies on
  // the other layer, so the route crosses the ring's area and keeps its
  // distance only to the drill hole, taken as a square.
  Fixture f({200000, -250000}, {600000, -250000});
  const LayoutObject& other = f.b.add(LayoutObject::makePad({400000, -250000}, Layer::C2, 1, 3000, 40000));
  const RouteSettings s{4000, 2000, 8000, false};
  ASSERT_EQ(routeConnection(f.b.editor, f.a, f.c, s), RouteStatus::Successful);
  const LayoutObject& track = f.b.objects().back();
  Geos geos;
  const auto shape = geos.copper(track);
  EXPECT_GE(geos.distance(shape.get(), geos.disc({400000, -250000}, 3000).get()), s.distance - 1);
  EXPECT_TRUE(geos.intersects(shape.get(), geos.copper(other).get()));
}

TEST(Autorouter, OnTheEditorGridTheRoutePassesThroughTheOrigin) {
  // Turns lie on the routing grid, which passes through the board's origin.
  Fixture f({200000, -250000}, {600000, -250000});
  f.b.board().header.originX = 1234;
  f.b.board().header.originY = -3001;
  f.b.add(wall({{400000, -150000}, {400000, -350000}}));
  const double g = 6350;
  ASSERT_EQ(routeConnection(f.b.editor, f.a, f.c, {4000, 2000, g, true}), RouteStatus::Successful);
  const std::vector<PointF>& points = f.b.objects().back().points;
  ASSERT_GT(points.size(), 4u);
  for (size_t k = 1; k + 1 < points.size(); ++k) {
    const double i = (points[k].x - 1234) / g, j = (points[k].y + 3001) / g;
    EXPECT_NEAR(i, std::round(i), 1.0 / g) << k;
    EXPECT_NEAR(j, std::round(j), 1.0 / g) << k;
  }
}

TEST(Autorouter, ResolveBringsTheConnectionBackInOneUndoStep) {
  Fixture f({200000, -250000}, {600000, -250000});
  f.b.add(wall({{400000, -100000}, {400000, -400000}}));  // a detour is needed
  ASSERT_EQ(routeConnection(f.b.editor, f.a, f.c, {4000, 2000, 8000, true}), RouteStatus::Successful);
  ObjectList& list = f.b.objects();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_GT(list[3].points.size(), 2u);
  const ObjectId track = list[3].id();
  const size_t steps = f.b.board().history.undo.size();

  EXPECT_EQ(resolveRoute(f.b.editor), RouteStatus::Ready);  // nothing selected
  EXPECT_EQ(f.b.board().history.undo.size(), steps);

  test::expectUndoRedoExact(f.b, [&] {
    setSelected(*list.find(track), true);
    EXPECT_EQ(resolveRoute(f.b.editor), RouteStatus::Resolved);
  });
  EXPECT_EQ(f.b.board().history.undo.size(), steps + 1);
  EXPECT_EQ(list.find(track), nullptr);
  EXPECT_TRUE(lists(*list.find(f.a), f.c));
  EXPECT_TRUE(lists(*list.find(f.c), f.a));
  // Back to the routed board: the references still name the pads.
  ASSERT_TRUE(f.b.editor.undo());
  ASSERT_NE(list.find(track), nullptr);
  EXPECT_EQ(list.find(track)->routeStart, f.a);
  EXPECT_FALSE(lists(*list.find(f.a), f.c));
}

TEST(Autorouter, ResolveWithAPadGoneOnlyDropsTheMark) {
  Fixture f({200000, -250000}, {600000, -250000});
  ASSERT_EQ(routeConnection(f.b.editor, f.a, f.c, {4000, 2000, 8000, true}), RouteStatus::Successful);
  ObjectList& list = f.b.objects();
  const ObjectId track = list[2].id();
  {
    BoardChange change = f.b.editor.change();
    change.removeIf([&](const LayoutObject& o) { return o.id() == f.c; });
  }
  setSelected(*list.find(track), true);
  EXPECT_EQ(resolveRoute(f.b.editor), RouteStatus::Resolved);
  ASSERT_NE(list.find(track), nullptr);
  EXPECT_FALSE(list.find(track)->autorouted);
  EXPECT_TRUE(list.find(f.a)->connections.empty());
}

TEST(Autorouter, ModeHoversAndRoutesThenResolves) {
  Fixture f({200000, -250000}, {600000, -250000});
  ModeController modes(f.b.editor);
  std::vector<RouteStatus> told;
  modes.setToolFactory(MouseMode::Autoroute, [&](Editor& e, const ModeOptions&) {
    return std::make_unique<AutorouteTool>(
        e, [] { return RouteSettings{4000, 2000, 8000, true}; }, [&](RouteStatus s) { told.push_back(s); });
  });
  modes.setMouseMode(MouseMode::Autoroute);
  auto* tool = dynamic_cast<AutorouteTool*>(modes.tool());
  ASSERT_NE(tool, nullptr);
  f.b.board().header.zoom = 0.001;
  // Another connection, selected: hovering marks the one under the
  // pointer without selecting it, and a press routes the marked one.
  f.b.add(LayoutObject::makePad({200000, -450000}, Layer::C1, 1, 2000, 6000));
  f.b.add(LayoutObject::makePad({600000, -450000}, Layer::C1, 1, 2000, 6000));
  LayoutObject &p = f.b.objects()[2], &q = f.b.objects()[3];
  connect(p, q);
  p.selected = q.selected = 1;
  const ObjectId pq[] = {p.id(), q.id()};
  PointerEvent e;
  e.board = {400000, -250000};  // on the rubberband
  modes.move(e);
  EXPECT_EQ(tool->hover(), 1);
  EXPECT_EQ(tool->markedPads(), std::pair(f.b.objects()[0].id(), f.b.objects()[1].id()));
  EXPECT_FALSE(f.b.objects()[0].selected || f.b.objects()[1].selected);
  e.button = Button::Left;
  EXPECT_EQ(modes.press(e), ToolResponse::Committed);
  EXPECT_EQ(told, (std::vector<RouteStatus>{RouteStatus::Analyzing, RouteStatus::Successful}));
  ASSERT_EQ(f.b.objects().size(), 5u);
  for (const LayoutObject& o : f.b.objects()) EXPECT_FALSE(o.selected);
  EXPECT_TRUE(f.b.objects()[0].connections.empty());
  EXPECT_EQ(f.b.objects().find(pq[0])->connections, std::vector<ObjectId>{pq[1]});
  {  // the other pair goes, so the rest of the case sees the board it knows
    BoardChange change = f.b.editor.change();
    change.removeIf([&](const LayoutObject& o) { return o.id() == pq[0] || o.id() == pq[1]; });
  }

  e.button = Button::None;
  modes.move(e);  // now on the routed track
  EXPECT_EQ(tool->hover(), 2);
  EXPECT_TRUE(f.b.objects()[2].selected);
  e.board = {400000, -450000};  // off everything
  modes.move(e);
  EXPECT_EQ(tool->hover(), 0);
  EXPECT_FALSE(f.b.objects()[2].selected);
  e.board = {400000, -250000};
  modes.move(e);
  e.button = Button::Left;
  EXPECT_EQ(modes.press(e), ToolResponse::Committed);
  EXPECT_EQ(told.back(), RouteStatus::Resolved);
  EXPECT_EQ(f.b.objects().size(), 2u);
  EXPECT_TRUE(lists(f.b.objects()[0], f.a == f.b.objects()[0].id() ? f.c : f.a));
}

}  // namespace
}  // namespace tracora
