// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/DragOverlay.h"

#include <QPainter>
#include <algorithm>
#include <optional>
#include <cmath>
#include <numbers>

#include "model/Rounding.h"
#include "view/Compositing.h"
#include "view/PaintRules.h"
#include "view/SceneOverlays.h"
#include "view/ShapeBatch.h"

namespace tracora {

// Rounding degrees × 5 to whole fifths of a degree gives a tolerance of 0.1°, and 225 fifths make
// 45°. Example: 45.08 gives 225.4, rounded to 225, so it is aligned; 44.9 gives 224.5, which
// half-even rounds to 224, so it is not. Negative results from atan2 also work: −135° gives −675,
// and −675 % 225 is 0.
bool alignedDirection(double degrees) {
  const long long fifths = std::llround(roundHalfEven(degrees * 5));
  return fifths % 225 == 0;
}

namespace {

// At least one of the four copper layers must have its plane on. In addition, either all planes
// are shown or the active layer's own plane is on.
bool planeShown(const BoardHeader& h, const DisplayOptions& options) {
  bool any = false;
  for (int layer : {Layer::C1, Layer::C2, Layer::I1, Layer::I2}) any = any || h.groundPlaneOn(layer);
  return any && (options.allGroundPlanes || h.groundPlaneOn(h.activeLayerCode()));
}

void paintGuides(QPainter& p, const LayoutObject& o, int vertex, const ScreenTransform& t) {
  const size_t n = o.points.size();
  if (vertex < 0 || size_t(vertex) >= n || n < 2) return;
  const bool zone = o.type == Kind::Zone;
  auto neighbour = [&](int step) -> std::optional<size_t> {
    const long i = long(vertex) + step;
    if (i >= 0 && size_t(i) < n) return size_t(i);
    if (zone) return size_t((i + long(n)) % long(n));
    return std::nullopt;
  };
  const double offset = 0.6 * o.width;
  const QColor green(0, 255, 0), red(255, 0, 0);
  bool anyAligned = false;
  auto segment = [&](size_t a, size_t b) {
    const PointF pa = o.points[a], pb = o.points[b];
    const double dx = double(pb.x) - pa.x, dy = double(pb.y) - pa.y;
    const double len = std::hypot(dx, dy);
    const bool aligned = alignedDirection(std::atan2(dy, dx) * 180 / std::numbers::pi);
    anyAligned = anyAligned || aligned;
    if (len > 0) {
      // (−dy, dx) is the segment's normal, scaled here to length `offset` in board units.
      const double nx = -dy / len * offset, ny = dx / len * offset;
      p.setPen(QPen(aligned ? green : red, 2));
      p.drawLine(t.map(pa.x + nx, pa.y + ny), t.map(pb.x + nx, pb.y + ny));
      p.drawLine(t.map(pa.x - nx, pa.y - ny), t.map(pb.x - nx, pb.y - ny));
    }
    return aligned ? green : red;
  };
  const double r = t.length(offset);
  p.setBrush(Qt::NoBrush);
  if (const auto prev = neighbour(-1)) {
    p.setPen(QPen(segment(*prev, size_t(vertex)), 2));
    p.drawEllipse(t.map(o.points[*prev]), r, r);
  }
  if (const auto next = neighbour(1)) {
    p.setPen(QPen(segment(size_t(vertex), *next), 2));
    p.drawEllipse(t.map(o.points[*next]), r, r);
  }
  p.setPen(QPen(anyAligned ? green : red, 2));
  p.drawEllipse(t.map(o.points[size_t(vertex)]), r, r);
}

}  // namespace

void paintDragOverlay(QImage& picture, const Scene& scene, const ScreenTransform& base, const DragState& drag) {
  if (!scene.header || picture.isNull()) return;
  const PaintColours colours = PaintColours::of(scene);
  const bool dark = colours.derived.darkBackground;
  // The dragged objects are drawn moved by the drag vector.
  ScreenTransform t = base;
  t.offsetX -= drag.dx * t.zoom;
  t.offsetY += drag.dy * t.zoom;
  std::vector<const LayoutObject*> all = drag.followingTracks;
  all.insert(all.end(), drag.objects.begin(), drag.objects.end());
  // The following tracks come first and are drawn where they are.
  const size_t following = drag.followingTracks.size();
  // Following tracks already hold their moved vertices, so they use the unshifted transform. This
  // relies on `all` listing them first.
  const auto transformOf = [&](size_t k) -> const ScreenTransform& { return k < following ? base : t; };

  // 1. Where they would cut the plane, the picture darkens (lightens).
  if (!scene.options.darkenedGroundPlane && planeShown(*scene.header, scene.options)) {
    QImage cuts(picture.size(), QImage::Format_ARGB32_Premultiplied);
    cuts.fill(Qt::transparent);
    {
      QPainter q(&cuts);
      q.setRenderHint(QPainter::Antialiasing, true);
      ShapeBatch batch(cuts.size());
      for (size_t k = 0; k < all.size(); ++k)
        if (!all[k]->isMaskOnlyZone())
          batch.add(*all[k], all[k]->cutout ? 0 : all[k]->clearance, ShapeUse::Clearance, transformOf(k));
      batch.fill(q, QColor(70, 70, 70));
    }
    if (dark) {
      subtractImage(picture, cuts);
    } else {
      QPainter q(&picture);
      q.setCompositionMode(QPainter::CompositionMode_Plus);
      q.drawImage(0, 0, cuts);
    }
  }

  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, true);
  // 2. The objects, half opaque.
  const int alpha = dark ? 230 : 170;
  // Consecutive objects of one colour are filled together: a large
  // selection costs a few fills, not one per object.
  ShapeBatch run(picture.size());
  QColor runColour;
  bool pending = false;
  for (size_t k = 0; k < all.size(); ++k) {
    const LayoutObject* o = all[k];
    QColor c = o->isBareHole() ? colours.selection() : colours.display(*o);
    if (o->isVia() && !o->selected) c = scene.scheme.colour(SchemeEntry::Via);
    c.setAlpha(alpha);
    if (pending && c != runColour) {
      run.fill(p, runColour);
      run = ShapeBatch(picture.size());
      pending = false;
    }
    runColour = c;
    pending = true;
    if (o->isBareHole()) {
      const HoleDiscs h = holeDiscs(*o, t.zoom);
      const QPointF centre = t.map(o->x, o->y);
      run.tileAt(centre).addRing(centre, h.radius, h.innerRadius);
    } else {
      run.add(*o, 0, ShapeUse::Object, transformOf(k));
    }
  }
  // This flushes the last run, which the colour-change check never reaches.
  if (pending) run.fill(p, runColour);
  // 3. Their drill holes.
  {
    ShapeBatch holes(picture.size());
    for (const LayoutObject* o : drag.objects) {
      if (o->type != Kind::Pad || o->isBareHole() || !(o->size2 > 0)) continue;
      double rho = t.zoom * o->size2;
      if (t.zoom * o->size1 - rho < 1) rho = t.zoom * o->size1 - 1;
      if (rho <= 0) continue;
      const QPointF centre = t.map(o->x, o->y);
      holes.tileAt(centre).addCircle(centre, rho);
    }
    if (!holes.empty()) {
      p.setCompositionMode(QPainter::CompositionMode_Plus);
      if (dark) {
        // invertArea writes pixels directly, so the painter is ended first. After begin() the
        // painter is reset, which is why the hint and the composition mode are set again. Plus of
        // 30 on the inverted picture darkens every channel by 30. On a light background the holes
        // lighten by 60 instead.
        p.end();
        invertArea(picture, picture.rect());  // minus is plus on the inverted picture
        p.begin(&picture);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        holes.fill(p, QColor(30, 30, 30));
        p.end();
        invertArea(picture, picture.rect());
        p.begin(&picture);
        p.setRenderHint(QPainter::Antialiasing, true);
      } else {
        holes.fill(p, QColor(60, 60, 60));
      }
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
  }
  // 4. Lines to the reference points, and the rubberbands.
  p.setPen(QPen(colours.derived.contrast, 1.5));
  // Reference lines use the unshifted transform because their points are already given after the
  // move.
  for (const auto& [from, to] : drag.referenceLines) p.drawLine(base.map(from), base.map(to));
  const ObjectList& list = *scene.objects;
  p.setPen(QPen(colours.selection(), 1.5));
  // Each rubberband runs from the moved pad centre to its partner. The partner is shifted too only
  // when it is dragged as well; the std::find makes this cost the number of dragged objects per
  // connection. Connections to IDs that are not found are skipped.
  for (const LayoutObject* o : drag.objects) {
    if (!o->isPadLike()) continue;
    for (ObjectId id : o->connections) {
      const LayoutObject* partner = list.find(id);
      if (!partner) continue;
      const bool moved = std::find(drag.objects.begin(), drag.objects.end(), partner) != drag.objects.end();
      p.drawLine(t.map(padCentre(*o)), (moved ? t : base).map(padCentre(*partner)));
    }
  }
  // Node handles and angle guides of a single track, zone or circle.
  if (drag.objects.size() == 1) {
    const LayoutObject& o = *drag.objects.front();
    if (o.type == Kind::Track || o.type == Kind::Zone || o.type == Kind::Circle) {
      // Midpoint handles are drawn as blue outlines and the other handles as white discs. Guides
      // are left out in monochrome, in test and solder-mask modes, and for circles.
      for (const NodeHandle& h : nodeHandles(o, t, picture.rect())) {
        p.setPen(h.midpoint ? QPen(QColor(0, 0, 255), 1) : Qt::NoPen);
        p.setBrush(h.midpoint ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
        p.drawEllipse(h.centre, h.radius, h.radius);
      }
      const bool guides = !colours.monochrome && scene.mode != PaintMode::Test && scene.mode != PaintMode::SolderMask;
      if (guides && o.type != Kind::Circle) paintGuides(p, o, drag.draggedVertex, t);
    }
  }
}

}  // namespace tracora
