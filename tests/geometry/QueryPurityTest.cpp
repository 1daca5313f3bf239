// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "SampleBoard.h"
#include "checks/HatchLines.h"
#include "checks/HitTest.h"
#include "checks/ObjectBounds.h"
#include "checks/OutlinePolygon.h"
#include "checks/OutlineShapes.h"
#include "checks/ThermalSpokes.h"
#include "io/ProjectFile.h"
#include "model/BoardOps.h"
#include "model/GeometryBounds.h"
#include "model/GeometryPick.h"
#include "model/PadShape.h"

using namespace tracora;
using namespace tracora::test;

namespace {

// The per-object flags compared before and after the queries, alongside the saved bytes; the
// defaulted == compares all six fields.
struct MemoryState {
  std::uint8_t drawMark, closed, copied, visible, selected;
  std::int32_t importIndex;
  friend bool operator==(const MemoryState&, const MemoryState&) = default;
};

// One entry per object in list order, so an object added, removed or moved by a query also makes
// the two vectors differ.
std::vector<MemoryState> memoryState(const ObjectList& list) {
  std::vector<MemoryState> out;
  for (const LayoutObject& o : list)
    out.push_back({o.drawMark, o.closed, o.copied, o.visible, o.selected, o.importIndex});
  return out;
}

// Every query of the geometry layer, on every object, in every variant.
void runEveryQuery(const ObjectList& list) {
  GeometryContext plain;
  // A second context with a copper plane on C1, a chamfer and a zoom, so each query also runs with
  // plane settings and not only with the defaults.
  GeometryContext plane = planeOn(Layer::C1);
  plane.chamfer = copperCheckChamfer(1500);
  plane.zoom = 0.002;
  for (const GeometryContext& ctx : {plain, plane}) {
    for (const LayoutObject& o : list) {
      // Three growth values, zero included, so each outline and bounds query runs once without
      // growth and twice with it.
      for (std::int32_t grow : {0, 1490, 8000}) {
        outlinePolygon(o, 1.0, ctx, grow);
        // The same outline again with the context's zoom as the scale instead of 1.0.
        outlinePolygon(o, ctx.zoom, ctx, grow);
        bounds(o, ctx, grow);
        clearanceBounds(o, ctx, grow);
        kindContours(o, ctx, grow, [](std::span<const IntPoint>) {});
      }
      // Each object is probed at its own reference point.
      const IntPoint probe = referencePoint(o);
      hitTest(o, probe, false, ctx);
      hitTest(o, probe, true, ctx);
      nodeHit(o, probe, ctx.zoom);
      grabPoint(o, {double(probe.x), double(probe.y)});
      centre(o, ctx);
      angleAround(o, {1, 2});
      // Hole and spoke queries are only made for pad-like objects; spoke indices run 1 to 8.
      if (o.isPadLike()) {
        holePolygon(o);
        spokeWidth(o, 1000);
        for (int k = 1; k <= 8; ++k) spokeQuad(o, k, padRotation(o), 500, 1000);
      }
      if (o.type == Kind::Zone) hatchLines(o, 3000);
    }
    listBounds(list, false, ctx);
    allBounds(list, ctx);
    selectionCentre(list, ctx);
    // Built once per context and shared by both hitObjects calls; (40000, -40000) is the centre of
    // the first arc that fillWithEveryKind adds.
    const SpatialIndex index = boundsIndex(list, ctx);
    hitObjects(list, index, {40000, -40000}, true, ctx);
    hitObjects(list, index, {40000, -40000}, false, ctx);
  }
}

}  // namespace

TEST(QueryPurity, BoardSavedAfterEveryQueryIsByteIdentical) {
  Project project;
  addBoard(project, "Purity", 1600000, 1000000);
  Board& board = *project.active();
  fillWithEveryKind(board.objects);
  // Index 3 is the fourth pad (form 4), so the selection queries have one selected object.
  board.objects[3].selected = 1;
  const QByteArray before = writeProject(project);
  const std::vector<MemoryState> memoryBefore = memoryState(board.objects);
  // An empty save would make the byte comparison pass without testing anything.
  ASSERT_FALSE(before.isEmpty());

  runEveryQuery(board.objects);

  EXPECT_EQ(writeProject(project), before);
  EXPECT_EQ(memoryState(board.objects), memoryBefore);
}
