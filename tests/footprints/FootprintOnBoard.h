// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A footprint laid alone on a board for the design rule check, and the
// check's findings as readable lines. Shared by the tests of the starter
// library and of converted KiCad footprints.

#include <string>
#include <vector>

#include "checks/DesignRuleCheck.h"
#include "checks/ObjectBounds.h"
#include "model/GeometryTransform.h"

namespace tracora::footprint_test {

inline constexpr std::int32_t kFreeBoardAround = 40000;  // 4 mm around the footprint

inline constexpr std::int32_t kOutlineInset = 10000;  // the outline 1 mm inside the board's edges

// A plane on a board of one footprint joins none of its pads (they belong to
// no net and carry no thermal mark): the check says so once per plane, and
// that is all it may say about the planes.
inline DrcResult withoutFloatingPlanes(DrcResult r) {
  std::erase_if(r.entries, [](const DrcEntry& e) { return e.kind == DrcKind::PlaneUnconnected; });
  return r;
}

// The footprint alone on a board, 4 mm from every edge, inside a closed
// outline on O as every real board has (the plane follows it).
inline Board boardWith(const ObjectList& macro, bool plane) {
  const Rect box = allBounds(macro, GeometryContext{});
  Board board;
  board.header = BoardHeader::forSize(box.maxX - box.minX + 2 * kFreeBoardAround,
                                      box.maxY - box.minY + 2 * kFreeBoardAround);
  board.header.groundPlane[Layer::C1 - 1] = plane;
  board.header.groundPlane[Layer::C2 - 1] = plane;
  for (const LayoutObject& o : macro) {
    LayoutObject copy = o;
    translate(copy, kFreeBoardAround - box.minX, -kFreeBoardAround - box.maxY);
    board.objects.append(std::move(copy));
  }
  const float left = kOutlineInset, right = float(board.header.width - kOutlineInset);
  const float top = -kOutlineInset, bottom = float(kOutlineInset - board.header.height);
  LayoutObject outline = LayoutObject::makeTrack(1000, Layer::O);
  outline.points = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  board.objects.append(std::move(outline));
  return board;
}

// One line per finding: its kind, layer and objects (kind, name, first point in mm).
inline std::string findings(const Board& board, const DrcResult& r) {
  std::string s;
  for (const DrcEntry& e : r.entries) {
    s += "  kind " + std::to_string(int(e.kind)) + " on layer " + std::to_string(e.layer);
    for (ObjectId id : e.objects) {
      const LayoutObject* o = board.objects.find(id);
      if (!o) continue;
      const PointF at = o->points.empty() ? PointF{o->x, o->y} : o->points.front();
      s += " [kind " + std::to_string(int(o->type)) + " '" + o->name + "' at " + std::to_string(at.x / kUnitsPerMm) +
           ", " + std::to_string(at.y / kUnitsPerMm) + "]";
    }
    s += "\n";
  }
  return s;
}

}  // namespace tracora::footprint_test
