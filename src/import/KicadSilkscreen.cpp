// SPDX-License-Identifier: GPL-3.0-or-later
// Silkscreen kept off the lands: KiCad draws silkscreen lines over or close
// to pads, where ink cannot stay on bare copper; they are cut back so that
// their ink keeps the check's silkscreen limit from every land edge.

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "checks/DesignRuleCheck.h"
#include "checks/ObjectBounds.h"
#include "checks/OutlinePolygon.h"
#include "import/KicadReading.h"

namespace tracora::kicad {

namespace {

using ClipperLib::cInt;

// The lands of one side: pads and the copper that completes them, mask
// openings and holes.
bool isLandOn(const LayoutObject& o, std::uint8_t copper) {
  if (o.type == Kind::Pad && (o.isBareHole() || o.isVia())) return true;
  if (o.layer != copper) return false;
  return o.isPadLike() || o.isMaskOnlyZone() || (!o.groups.empty() && o.type != Kind::Text);
}

// One land's outline contours.
ClipperLib::Paths outlineOf(const LayoutObject& o) {
  ClipperLib::Paths contours;
  const FixedPolygon outline = outlinePolygon(o, 1.0, GeometryContext{});
  for (size_t c = 0; c < outline.contourCount(); ++c) {
    ClipperLib::Path path;
    for (const FixedPoint& p : outline.contour(c))
      path.push_back({cInt(std::llround(p.x * 10000.0 / 65536.0)), cInt(std::llround(p.y * 10000.0 / 65536.0))});
    if (path.size() >= 3) contours.push_back(std::move(path));
  }
  return contours;
}

struct Box {
  cInt minX = 0, minY = 0, maxX = -1, maxY = -1;
  explicit Box(const ClipperLib::Path& path) {
    if (path.empty()) return;
    minX = maxX = path.front().X;
    minY = maxY = path.front().Y;
    for (const ClipperLib::IntPoint& p : path) {
      minX = std::min(minX, p.X);
      maxX = std::max(maxX, p.X);
      minY = std::min(minY, p.Y);
      maxY = std::max(maxY, p.Y);
    }
  }
  bool meets(const Box& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
};

double lengthOf(const ClipperLib::Path& path) {
  double l = 0;
  for (size_t i = 1; i < path.size(); ++i)
    l += std::hypot(double(path[i].X - path[i - 1].X), double(path[i].Y - path[i - 1].Y));
  return l;
}

}  // namespace

void clipSilkscreen(ReadState& state) {
  const double gap = DrcSettings{}.silkMinimum;
  for (const auto& [silk, copper] : {std::pair{Layer::S1, Layer::C1}, std::pair{Layer::S2, Layer::C2}}) {
    // The lands with their extents; outlines are made when a line comes near.
    std::vector<const LayoutObject*> lands;
    std::vector<Rect> landBoxes;
    for (const LayoutObject& o : state.objects)
      if (isLandOn(o, copper)) {
        lands.push_back(&o);
        landBoxes.push_back(bounds(o, GeometryContext{}));
      }
    if (lands.empty()) continue;
    std::vector<std::optional<ClipperLib::Paths>> outlines(lands.size());
    std::vector<LayoutObject> pieces;
    std::vector<ObjectId> cut;
    for (const LayoutObject& o : state.objects) {
      if (o.type != Kind::Track || o.layer != silk || o.points.size() < 2) continue;
      ClipperLib::Path line;
      for (PointF p : o.points) line.push_back({cInt(std::llround(p.x)), cInt(std::llround(p.y))});
      // Only the lands near the line are grown and cut away.
      const double reach = gap + o.width / 2.0;
      Box near(line);
      near.minX -= cInt(reach) + 1;
      near.minY -= cInt(reach) + 1;
      near.maxX += cInt(reach) + 1;
      near.maxY += cInt(reach) + 1;
      ClipperLib::ClipperOffset grow;
      grow.ArcTolerance = 25;  // 2.5 µm
      bool any = false;
      for (size_t k = 0; k < lands.size(); ++k) {
        const Rect& r = landBoxes[k];
        if (r.minX > near.maxX || near.minX > r.maxX || r.minY > near.maxY || near.minY > r.maxY) continue;
        if (!outlines[k]) outlines[k] = outlineOf(*lands[k]);
        grow.AddPaths(*outlines[k], ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        any = true;
      }
      if (!any) continue;
      ClipperLib::Paths area;
      grow.Execute(area, reach);
      ClipperLib::Clipper clipper;
      clipper.AddPath(line, ClipperLib::ptSubject, false);
      clipper.AddPaths(area, ClipperLib::ptClip, true);
      ClipperLib::PolyTree tree;
      if (!clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) continue;
      ClipperLib::Paths kept;
      ClipperLib::OpenPathsFromPolyTree(tree, kept);
      if (kept.size() == 1 && std::fabs(lengthOf(kept.front()) - lengthOf(line)) < 1) continue;  // nothing cut
      cut.push_back(o.id());
      for (const ClipperLib::Path& k : kept) {
        if (k.size() < 2 || lengthOf(k) < o.width) continue;  // a dot of ink
        LayoutObject piece = o;
        piece.assignFreshId();
        piece.points.clear();
        for (const ClipperLib::IntPoint& p : k) piece.points.push_back({float(p.X), float(p.Y)});
        pieces.push_back(std::move(piece));
      }
    }
    if (cut.empty()) continue;
    state.objects.eraseIf([&](const LayoutObject& o) { return std::find(cut.begin(), cut.end(), o.id()) != cut.end(); });
    for (LayoutObject& p : pieces) state.objects.append(std::move(p));
  }
}

}  // namespace tracora::kicad
