// SPDX-License-Identifier: GPL-3.0-or-later
// Route all on small boards made for one situation each: a connection that
// needs vias, one that needs a route of the same run ripped up, one walled
// in that is reported and left. Every route keeps the rules (by the design
// rule check), joins its pads through copper and no other net's, and the
// run is one undo step that a click on a routed track dissolves.

#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <functional>

#include "EditorTestBoard.h"
#include "checks/Connectivity.h"
#include "checks/DesignRuleCheck.h"
#include "editor/RouteAllCommand.h"
#include "editor/RouteCommands.h"
#include "editor/Selection.h"

namespace tracora {
namespace {

using test::EditorBoard;

constexpr float kMm = 10000;

void connect(LayoutObject& a, LayoutObject& b) {
  a.connections.push_back(b.id());
  b.connections.push_back(a.id());
}

LayoutObject smd(float x, float y, std::uint8_t layer = Layer::C1, float size = 1.5f) {
  return LayoutObject::makeSmd({x * kMm, y * kMm}, size * kMm, layer, size * kMm);
}

LayoutObject line(std::vector<PointF> mm, std::uint8_t layer = Layer::C1, std::int32_t width = 3000) {
  LayoutObject t = LayoutObject::makeTrack(width, layer);
  for (PointF p : mm) t.points.push_back({p.x * kMm, p.y * kMm});
  return t;
}

// The rules the routes keep, without those of silkscreen and mask that the
// hand-made pads do not meet.
DrcSettings copperRules() {
  DrcSettings s;
  s.silkMin = s.silkOnPad = s.padWithoutMask = s.maskOnNonPad = false;
  s.unrouted = false;
  return s;
}

RouteAllSettings settingsFor(const Editor& editor) {
  RouteAllSettings s = routeAllSettings(editor, {4000, 2000, 8000, false}, DrcSettings{});
  return s;
}

struct Pair {
  ObjectId a, b;
};

struct Case {
  const char* name;
  // Builds the board; returns the connections and the expected outcome.
  std::function<std::vector<Pair>(EditorBoard&)> build;
  size_t routed;
  size_t vias;  // at least
  std::function<void(const EditorBoard&, const RouteAllReport&)> check;
};

Pair joined(EditorBoard& b, LayoutObject pa, LayoutObject pb) {
  LayoutObject& a = b.add(std::move(pa));
  LayoutObject& c = b.add(std::move(pb));
  connect(a, c);
  return {a.id(), c.id()};
}

bool copperJoins(const Board& board, ObjectId a, ObjectId b) {
  Connectivity c(board);
  const auto set = c.flood(size_t(board.objects.indexOf(a)));
  return std::find(set.begin(), set.end(), std::uint32_t(board.objects.indexOf(b))) != set.end();
}

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"a wall across the top layer: under it through two vias",
       [](EditorBoard& b) {
         b.add(line({{50, -0.6f}, {50, -49.4f}}));
         return std::vector<Pair>{joined(b, smd(20, -25), smd(80, -25))};
       },
       1, 2, nullptr},
      {"a pad on each side: one via",
       [](EditorBoard& b) { return std::vector<Pair>{joined(b, smd(20, -25), smd(80, -25, Layer::C2))}; }, 1, 1,
       nullptr},
      {"the short connection first blocks the long one: ripped up and routed around",
       [](EditorBoard& b) {
         // The bottom layer is full, the top holds a box: R and S close to
         // its sides, Q just above its floor, P above the line R-S with room
         // above.
         LayoutObject plane = LayoutObject::makeZone(0, Layer::C2);
         plane.points = {{kMm, -kMm}, {99 * kMm, -kMm}, {99 * kMm, -49 * kMm}, {kMm, -49 * kMm}};
         b.add(std::move(plane));
         b.add(line({{40, -16}, {50, -16}, {50, -35}, {40, -35}, {40, -16}}));
         const Pair x = joined(b, smd(41.2f, -27.5f), smd(48.8f, -27.5f));
         const Pair y = joined(b, smd(45, -21), smd(45, -33.5f));
         return std::vector<Pair>{x, y};
       },
       2, 0,
       [](const EditorBoard& b, const RouteAllReport&) {
         // The connection R-S (from S at y -27.5 mm) goes over P now.
         float top = -1e9f;
         for (const LayoutObject& o : b.project.active()->objects)
           if (o.type == Kind::Track && o.autorouted && o.points.front().y == -27.5f * kMm)
             for (PointF p : o.points) top = std::max(top, p.y);
         EXPECT_GT(top, -21 * kMm);
       }},
      {"a pad walled in by a part: reported and left",
       [](EditorBoard& b) {
         LayoutObject ring = LayoutObject::makeCircle({20 * kMm, -25 * kMm}, 1.7f * kMm, Layer::C1, 1.4f * kMm);
         ring.component = 7;
         b.add(std::move(ring));
         LayoutObject id = LayoutObject::makeText({20 * kMm, -20 * kMm}, "K1", false, false, Layer::S1, 1, 1, 10000, 0);
         id.form = 1;
         id.component = 7;
         b.add(std::move(id));
         return std::vector<Pair>{joined(b, smd(20, -25, Layer::C1, 1), smd(80, -25)),
                                  joined(b, smd(20, -40), smd(80, -40))};
       },
       1, 0,
       [](const EditorBoard& b, const RouteAllReport& report) {
         ASSERT_EQ(report.left.size(), 1u);
         EXPECT_EQ(report.left[0].reason, RouteLeftReason::BlockedByPart);
         EXPECT_EQ(report.left[0].blockingComponent, 7);
         const QStringList lines = routeAllReportLines(*b.project.active(), report, Language::English);
         ASSERT_EQ(lines.size(), 1);
         EXPECT_TRUE(lines[0].contains(QStringLiteral("blocked by a part (K1)"))) << lines[0].toStdString();
         // The rubberband stays.
         const LayoutObject* a = b.project.active()->objects.find(report.left[0].a);
         ASSERT_TRUE(a);
         EXPECT_EQ(a->connections.size(), 1u);
       }},
  };
  return table;
}

TEST(RouteAll, SmallCases) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    EditorBoard b;
    b.board().header.activeLayer = Layer::C1;
    const std::vector<Pair> pairs = c.build(b);
    const QByteArray before = writeProject(b.project);
    const RouteAllReport report = routeAll(b.editor, settingsFor(b.editor), false);
    const Board& board = b.board();
    EXPECT_EQ(report.total, pairs.size());
    EXPECT_EQ(report.routed, c.routed);
    EXPECT_EQ(report.left.size(), pairs.size() - c.routed);
    size_t vias = 0;
    for (const LayoutObject& o : board.objects) vias += o.isVia() ? 1 : 0;
    EXPECT_GE(vias, c.vias);
    for (const Pair& p : pairs) {
      const bool left = std::any_of(report.left.begin(), report.left.end(),
                                    [&](const LeftConnection& l) { return l.a == p.a && l.b == p.b; });
      EXPECT_EQ(copperJoins(board, p.a, p.b), !left);
      // Routed tracks name their two pads, as the one-click router's do.
      for (const LayoutObject& o : board.objects)
        if (o.type == Kind::Track && o.autorouted && o.routeStart == p.a) EXPECT_EQ(o.routeEnd, p.b);
    }
    // The pads of different connections stay apart.
    for (size_t i = 0; i + 1 < pairs.size(); ++i) EXPECT_FALSE(copperJoins(board, pairs[i].a, pairs[i + 1].a));
    const DrcResult drc = runDrc(board, copperRules(), wholeBoardArea(board));
    EXPECT_TRUE(drc.entries.empty()) << drc.entries.size() << " findings, the first of kind "
                                     << int(drc.entries.empty() ? 0 : int(drc.entries[0].kind));
    if (c.check) c.check(b, report);
    // One undo step takes it all back.
    if (c.routed > 0) {
      ASSERT_TRUE(b.editor.undo());
      EXPECT_EQ(writeProject(b.project), before);
      EXPECT_FALSE(b.editor.canUndo());
    } else {
      EXPECT_FALSE(b.editor.canUndo());
    }
  }
}

TEST(RouteAll, AClickDissolvesARouteOnBothLayersWithItsVias) {
  EditorBoard b;
  b.board().header.activeLayer = Layer::C1;
  b.add(line({{50, -0.6f}, {50, -49.4f}}));
  const Pair p = joined(b, smd(20, -25), smd(80, -25));
  const size_t before = b.board().objects.size();
  ASSERT_EQ(routeAll(b.editor, settingsFor(b.editor), false).routed, 1u);
  ASSERT_GT(b.board().objects.size(), before + 2);
  for (LayoutObject& o : b.board().objects)
    if (o.type == Kind::Track && o.autorouted) {
      setSelected(o, true);
      break;
    }
  EXPECT_EQ(resolveRoute(b.editor), RouteStatus::Resolved);
  EXPECT_EQ(b.board().objects.size(), before);
  const LayoutObject* a = b.board().objects.find(p.a);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->connections, std::vector<ObjectId>{p.b});
}

TEST(RouteAll, OnlyTheSelectionWhenAsked) {
  EditorBoard b;
  b.board().header.activeLayer = Layer::C1;
  const Pair first = joined(b, smd(20, -10), smd(80, -10));
  joined(b, smd(20, -40), smd(80, -40));
  setSelected(*b.board().objects.find(first.a), true);
  const RouteAllReport report = routeAll(b.editor, settingsFor(b.editor), true);
  EXPECT_EQ(report.total, 1u);
  EXPECT_EQ(report.routed, 1u);
  EXPECT_TRUE(copperJoins(b.board(), first.a, first.b));
}

// A bottom plane on GND: a connection of two GND pads, one joined to the
// plane (on the plane's layer, or a through-hole pad on the other side whose
// barrel the plane joins by spokes), may end in the plane joined to that pad.
// The far pad gets a short route into the plane, or none when the plane
// joins it too; the pads are joined (through the plane).
TEST(RouteAll, AConnectionOfThePlanesNetEndsInThePlane) {
  struct Setup {
    const char* what;
    std::uint8_t nearLayer;
    bool nearHole;  // a through-hole pad, else SMD
    std::uint8_t farLayer;
    bool farHole;
  };
  for (const Setup& setup : {Setup{"far pad on the other side", Layer::C2, false, Layer::C1, false},
                             Setup{"far pad on the plane's side", Layer::C2, false, Layer::C2, false},
                             Setup{"through-hole pad on the other side", Layer::C1, true, Layer::C1, false},
                             Setup{"two through-hole pads on the other side", Layer::C1, true, Layer::C1, true}}) {
    SCOPED_TRACE(setup.what);
    EditorBoard b;
    Board& board = b.board();
    board.header.activeLayer = Layer::C1;
    board.header.groundPlane[Layer::C2 - 1] = 1;
    board.header.planeNet[Layer::C2 - 1] = "GND";
    auto pad = [](float x, std::uint8_t layer, bool hole) {
      return hole ? LayoutObject::makePad({x * kMm, -25 * kMm}, layer, 1, 0.4f * kMm, 0.9f * kMm) : smd(x, -25, layer);
    };
    LayoutObject onPlane = pad(80, setup.nearLayer, setup.nearHole), far = pad(20, setup.farLayer, setup.farHole);
    for (LayoutObject* p : {&onPlane, &far}) {
      p->net = "GND";
      p->clearance = 4000;
    }
    const Pair pair = joined(b, onPlane, far);
    const RouteAllReport report = routeAll(b.editor, settingsFor(b.editor), false);
    ASSERT_EQ(report.routed, 1u);
    double length = 0;
    for (const LayoutObject& o : board.objects)
      if (o.type == Kind::Track && o.autorouted)
        for (size_t k = 1; k < o.points.size(); ++k)
          length += std::hypot(double(o.points[k].x) - o.points[k - 1].x, double(o.points[k].y) - o.points[k - 1].y);
    EXPECT_LT(length, 5 * kMm) << "a short route into the plane, not across the board";
    if (setup.nearHole && setup.farHole) {
      EXPECT_EQ(board.objects.size(), 2u) << "the plane joins both barrels: nothing to lay";
      ASSERT_FALSE(board.history.undo.empty());
      EXPECT_EQ(board.history.undo.back()->label(), (UndoLabel{UndoAction::Change, 2}));
    }
    EXPECT_TRUE(copperJoins(board, pair.a, pair.b));
    DrcSettings rules = copperRules();
    rules.unrouted = true;
    rules.boardEdge = false;
    const DrcResult drc = runDrc(board, rules, wholeBoardArea(board));
    EXPECT_TRUE(drc.entries.empty()) << drc.entries.size() << " findings, the first of kind "
                                     << int(drc.entries.empty() ? 0 : int(drc.entries[0].kind));
    const LayoutObject* a = board.objects.find(pair.a);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->connections.empty()) << "the connection is done";
  }
}

// Stopped at once: nothing is laid, everything is reported as not tried.
TEST(RouteAll, StoppedBeforeTheFirstRouteLaysNothing) {
  struct Stop : PlaneProgress {
    void progress(size_t, size_t) override {}
    bool cancelled() override { return true; }
  } stop;
  EditorBoard b;
  b.board().header.activeLayer = Layer::C1;
  joined(b, smd(20, -10), smd(80, -10));
  const RouteAllReport report = routeAll(b.editor, settingsFor(b.editor), false, &stop);
  EXPECT_TRUE(report.cancelled);
  EXPECT_EQ(report.routed, 0u);
  ASSERT_EQ(report.left.size(), 1u);
  EXPECT_EQ(report.left[0].reason, RouteLeftReason::NotTried);
  EXPECT_FALSE(b.editor.canUndo());
}

}  // namespace
}  // namespace tracora
