// SPDX-License-Identifier: GPL-3.0-or-later
// The rubberband function: tracks ending on the pads of a moved, turned,
// mirrored or aligned component keep their ends on the pad centres (read
// back from the written file), in the command's one undo step.
#include <gtest/gtest.h>

#include <functional>

#include "EditorTestBoard.h"
#include "editor/TransformCommands.h"
#include "model/GeometryPoints.h"

namespace tracora {
namespace {

using test::EditorBoard;

PointD centreOf(const LayoutObject& pad) { return pad.type == Kind::Smd ? smdCentre(pad) : PointD{pad.x, pad.y}; }

// A component off the 1.27 mm grid: a through-hole pad, an SMD pad and a via
// on C1, a track from each pad to a free end, the via's track on C2, and a
// track on C2 passing the through-hole pad (another layer: stays).
struct Component : EditorBoard {
  Component() {
    for (LayoutObject o : {test::pad(300300, -200300), LayoutObject::makeSmd({340300, -200300}, 9000, Layer::C1, 18000),
                           test::pad(320300, -230300)}) {
      o.component = 1;
      add(std::move(o));
    }
    objects()[2].via = 1;
    add(test::track({{300300, -200300}, {300300, -100000}, {200000, -100000}}));
    add(test::track({{100000, -300000}, {340300, -200300}}));
    add(test::track({{320300, -230300}, {320300, -400000}}, Layer::C2));
    add(test::track({{300300, -200300}, {500000, -50000}}, Layer::C2));
    for (size_t i = 0; i < 3; ++i) objects()[i].selected = 1;
  }
  // Reads the board back from the written project.
  ObjectList savedObjects() {
    ReadResult read = readProject(writeProject(project), QStringLiteral("t.trc6"));
    EXPECT_TRUE(read.project.has_value());
    return std::move(read.project->boards.front()->objects);
  }
};

struct Command {
  const char* name;
  std::function<void(Editor&)> run;
};

const Command kCommands[] = {
    {"move", [](Editor& e) { commitMove(e, {12345, -6789}); }},
    {"rotate", [](Editor& e) { rotateSelection(e); }},
    {"rotate back", [](Editor& e) { rotateSelection(e, true); }},
    {"mirror horizontally", [](Editor& e) { mirrorSelection(e, MirrorAxis::Horizontal); }},
    {"mirror vertically", [](Editor& e) { mirrorSelection(e, MirrorAxis::Vertical); }},
    {"align to grid", [](Editor& e) { alignToGrid(e); }},
};

TEST(Rubberband, TrackEndsStayOnTheirPadCentresInOneUndoStep) {
  for (int level : {1, 2})
    for (const Command& command : kCommands) {
      SCOPED_TRACE(std::string(command.name) + " at level " + std::to_string(level));
      Component b;
      b.editor.settings.rubberband = level;
      const ObjectList before = b.objects();
      const QByteArray file = writeProject(b.project);
      command.run(b.editor);
      const ObjectList after = b.savedObjects();
      ASSERT_FALSE(centreOf(after[0]).x == centreOf(before[0]).x && centreOf(after[0]).y == centreOf(before[0]).y)
          << "the pad did not move";
      // Attached ends on their pad centres, the free ends where they were.
      const std::pair<size_t, size_t> ends[] = {{3, 0}, {4, 1}, {5, 0}};
      const size_t padOf[] = {0, 1, 2};
      for (size_t k = 0; k < 3; ++k) {
        const auto [t, v] = ends[k];
        const PointD c = centreOf(after[padOf[k]]);
        EXPECT_NEAR(after[t].points[v].x, c.x, 0.5) << "track " << t;
        EXPECT_NEAR(after[t].points[v].y, c.y, 0.5) << "track " << t;
        const size_t free = v == 0 ? after[t].points.size() - 1 : 0;
        EXPECT_EQ(after[t].points[free], before[t].points[free]);
      }
      EXPECT_EQ(after[3].points[1], before[3].points[1]);
      EXPECT_EQ(after[6].points, before[6].points) << "a track on another layer followed";
      ASSERT_TRUE(b.editor.undo());
      EXPECT_EQ(writeProject(b.project), file);
      EXPECT_FALSE(b.editor.canUndo());
    }
}

TEST(Rubberband, TheLevelDecidesHowFarFromTheCentreAVertexIsTaken) {
  // Ends of 0.2 mm tracks at 0.15 mm and 0.75 mm from the centre of a pad
  // of 0.8 mm outer radius, and one 1 mm away, beyond its edge.
  struct Case {
    int level;
    bool near, edge, beyond;
  };
  for (const Case c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{2, true, true, false}}) {
    SCOPED_TRACE(c.level);
    EditorBoard b;
    b.add(test::pad(300000, -200000)).selected = 1;
    b.add(test::track({{301500, -200000}, {400000, -200000}}));
    b.add(test::track({{300000, -207500}, {300000, -300000}}));
    b.add(test::track({{290000, -200000}, {200000, -200000}}));
    b.editor.settings.rubberband = c.level;
    commitMove(b.editor, {0, 10000});
    EXPECT_EQ(b.objects()[1].points[0].y == -190000, c.near);
    EXPECT_EQ(b.objects()[2].points[0].y == -197500, c.edge);
    EXPECT_EQ(b.objects()[3].points[0].y == -190000, c.beyond);
  }
}

}  // namespace
}  // namespace tracora
