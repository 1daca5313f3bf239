// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/PaintScene.h"

#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <optional>

#include "checks/GroundPlane.h"
#include "checks/PlaneNetCopper.h"
#include "checks/ThermalSpokes.h"
#include "model/GeometryBounds.h"
#include "model/PadShape.h"
#include "model/Rounding.h"
#include "model/SpatialIndex.h"
#include "view/Compositing.h"
#include "view/DrawOrder.h"
#include "view/GridLines.h"
#include "view/ObjectShapes.h"
#include "view/PhotoView.h"
#include "view/PlanePath.h"
#include "view/PaintRules.h"
#include "view/SceneOverlays.h"
#include "view/ShapeBatch.h"

namespace tracora {

namespace {

// Paints one picture, or one band of rows of a larger picture, in a fixed order: background and
// off-board area, ground planes, template and grid, the layer passes, then the overlays. run()
// calls collectCandidates() first, so every later pass walks only `candidates_`. The painter over
// `picture_` is closed and reopened wherever a step writes pixels directly.
class ScenePainter {
 public:
  // `whole` is the rectangle of the whole picture in this picture's pixels
  // (they differ when a band of the picture is painted on its own).
  ScenePainter(QImage& picture, const Scene& scene, const ScreenTransform& t, QRect repaint, QRect whole,
               const PlaneNetCopper& netCopper)
      : picture_(picture), scene_(scene), t_(t), colours_(PaintColours::of(scene)), whole_(whole),
        netCopper_(netCopper) {
    // An empty rectangle means the whole picture; any other is cut to the picture. For example,
    // (-10, 0, 50×50) on a 100×100 picture becomes (0, 0, 40×50).
    repaint_ = repaint.isEmpty() ? picture.rect() : repaint.intersected(picture.rect());
    const BoardHeader& h = *scene.header;
    // The board spans board points (0, 0) to (width, -height) under `t`. normalized() gives a
    // positive size whichever way the transform turns the axes.
    boardPixels_ = QRectF(t.map(0, 0), t.map(h.width, -double(h.height))).normalized();
    geometry_ = GeometryContext::forBoard(h);
    // The zoom is copied into the geometry so that clearanceBounds() in the culling step measures
    // at the current zoom.
    geometry_.zoom = t.zoom;
  }

  void run();

 private:
  void collectCandidates();
  void paintGroundPlanes(QPainter& p);
  void paintGroundPlane(QPainter& p, int layer);
  void paintLayers(QPainter& p);
  void paintSelected(QPainter& p);
  void paintMaskOpenings(QPainter& p);
  // Every batch is as large as the whole picture, so its tiles cover every pixel that might be
  // painted.
  ShapeBatch batch() const { return ShapeBatch(picture_.size()); }
  // Plain objects are added with no extra clearance.
  void addToBatch(ShapeBatch& batch, const LayoutObject& o) const { batch.add(o, 0, ShapeUse::Object, t_); }
  // Layer pass colour, adjusted for the transparent mode.
  QColor passColour(const QColor& c) const { return transparent_ ? transparent_->colourFor(c) : c; }

  QImage& picture_;
  const Scene& scene_;
  ScreenTransform t_;
  // planeArea() here depends only on the objects, the header and the edge distance, not on the
  // layer, so one copy serves every plane of this painter.
  std::optional<PlaneArea> planeArea_;  // built on the first plane painted
  PaintColours colours_;
  QRect whole_;
  const PlaneNetCopper& netCopper_;
  QRect repaint_;
  QRectF boardPixels_;
  GeometryContext geometry_;
  std::vector<const LayoutObject*> candidates_;
  // Set only between begin() and end() of the transparent pass in run(), so only the layer passes
  // blend their colours.
  const TransparentPass* transparent_ = nullptr;
};

// Below this many rows a second band costs more than it saves.
constexpr int kMinimumBandSplitRows = 256;

// Preview targets never get ground planes or placement crosses.
bool planesOnTarget(RenderTarget t) { return t == RenderTarget::Screen || t == RenderTarget::ExternalCanvas; }

void ScenePainter::collectCandidates() {
  // The verdict of the rectangle test is taken once per pass and kept here,
  // outside the objects.
  double minX, minY, maxX, maxY;
  // The repaint rectangle is grown by one pixel on each side before it is turned into board units,
  // so antialiased edges just outside are still caught. floor and ceil then round outward.
  t_.boardRect(QRectF(repaint_).adjusted(-1, -1, 1, 1), minX, minY, maxX, maxY);
  const Rect area{roundToInt32(std::floor(minX)), roundToInt32(std::floor(minY)), roundToInt32(std::ceil(maxX)),
                  roundToInt32(std::ceil(maxY))};
  const ObjectList& list = *scene_.objects;
  candidates_.clear();
  // Previews skip culling, and every object becomes a candidate.
  const bool cull = scene_.target != RenderTarget::MacroPreview && scene_.target != RenderTarget::DialogPreview;
  if (!cull) {
    for (const LayoutObject& o : list) candidates_.push_back(&o);
    return;
  }
  // The index is used only while it holds as many entries as the list. Any other size falls back
  // to the linear test below.
  if (scene_.index && scene_.index->size() == list.size()) {
    std::vector<std::uint32_t> hits;
    scene_.index->query(area, hits);
    for (std::uint32_t i : hits) candidates_.push_back(&list[i]);
    return;
  }
  // The clearance bounds include the object's clearance, so plane cuts that reach past the copper
  // are still found.
  for (const LayoutObject& o : list)
    if (clearanceBounds(o, geometry_).meets(area)) candidates_.push_back(&o);
}

// Three painter scopes follow one another: base and planes, the layer pass, then the overlays. The
// middle one is separate because the transparent pass needs the picture with no painter open
// around begin() and end().
void ScenePainter::run() {
  collectCandidates();
  const BoardHeader& h = *scene_.header;
  const DerivedColours& d = colours_.derived;
  // In monochrome mode the background is always black, whatever the scheme says.
  const QColor background = scene_.options.monochrome ? QColor(Qt::black) : d.background;
  {
    QPainter p(&picture_);
    p.setClipRect(repaint_);
    p.fillRect(repaint_, background);
    if (scene_.target == RenderTarget::Screen) {
      // The part of the drawing area beyond the board surface.
      QRegion outside(repaint_);
      // The off-board region is the repaint area minus the board in pixels, one pixel larger than
      // width × zoom. For example, width 1000 at zoom 0.5 gives a board 501 pixels wide.
      outside -= QRect(QPoint(roundToInt32(boardPixels_.left()), roundToInt32(boardPixels_.top())),
                       QSize(roundToInt32(h.width * t_.zoom + 1), roundToInt32(h.height * t_.zoom + 1)));
      for (const QRect& r : outside) p.fillRect(r, d.contrast);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    // Planes come first, so every layer pass lies on top of them.
    if (planesOnTarget(scene_.target)) paintGroundPlanes(p);
    const int active = h.activeLayerCode();
    // When the active layer has a plane, the template is drawn by paintGroundPlane() over that
    // plane instead of here.
    if (scene_.drawTemplate && scene_.target == RenderTarget::Screen && !h.groundPlaneOn(active))
      scene_.drawTemplate(p, t_);
    if (scene_.grid.visible &&
        (scene_.target == RenderTarget::Screen || scene_.target == RenderTarget::MacroPreview)) {
      p.save();
      // The grid is cut to the board surface, and save and restore keep the clip from reaching
      // later steps.
      p.setClipRect(boardPixels_, Qt::IntersectClip);
      paintGrid(p, t_, QSize(picture_.width(), picture_.height()), scene_, colours_);
      p.restore();
    }
  }
  // Step 6 with the transparent mode blends; minus needs the picture
  // inverted around the pass, which no painter may be open for.
  TransparentPass transparent(picture_, d.darkBackground, repaint_);
  const bool blend = scene_.options.transparent;
  if (blend) {
    transparent.begin();
    transparent_ = &transparent;
  }
  {
    QPainter p(&picture_);
    p.setClipRect(repaint_);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (blend) transparent.setUp(p);
    // The layer colours go through passColour(), which sends them to the transparent pass while
    // `transparent_` is set.
    paintLayers(p);
  }
  // end() runs only after the painter scope has closed.
  if (blend) {
    transparent.end();
    transparent_ = nullptr;
  }
  QPainter p(&picture_);
  p.setClipRect(repaint_);
  p.setRenderHint(QPainter::Antialiasing, true);
  // `whole_` lets the overlays place things relative to the full picture when this painter covers
  // only one band.
  OverlayContext overlay{scene_, colours_, t_, whole_, candidates_};
  paintSelected(p);
  paintCircleCentres(p, overlay);
  // Mask openings come after the selection. Selected openings are skipped there because they
  // already show in the selection colour.
  if (scene_.mode == PaintMode::SolderMask) paintMaskOpenings(p);
  paintDrillHoles(p, overlay);
  if (scene_.target != RenderTarget::MacroPreview) paintNodeHandles(p, overlay);
  if (planesOnTarget(scene_.target)) paintPlacementCrosses(p, overlay);
  paintRubberbands(p, overlay);
  if (scene_.target == RenderTarget::Screen) {
    if (scene_.drawMillingOutlines) scene_.drawMillingOutlines(p, t_);
    paintOriginMarker(p, overlay);
  }
  if (scene_.drawRuleMarkers) scene_.drawRuleMarkers(p, t_);
}

// With allGroundPlanes set, every copper layer in copperSequence() order that has its plane on and
// is shown gets painted. Otherwise only the active layer does, and only if it is copper.
void ScenePainter::paintGroundPlanes(QPainter& p) {
  const BoardHeader& h = *scene_.header;
  const int active = h.activeLayerCode();
  if (scene_.options.allGroundPlanes) {
    for (int layer : copperSequence(active))
      if (h.groundPlaneOn(layer) && layerShown(scene_, layer)) paintGroundPlane(p, layer);
  } else if (isCopperLayer(active) && h.groundPlaneOn(active) && layerShown(scene_, active)) {
    paintGroundPlane(p, active);
  }
}

// The plane covers the board except where its objects cut it; the cuts are
// gathered in a mask first, so that earlier planes stay visible through
// them. Spokes are copper again, drawn over the laid plane.
void ScenePainter::paintGroundPlane(QPainter& p, int layer) {
  // The mask lives once per thread and is reused from call to call, so two bands on different
  // threads never share one. It is reallocated only when the picture size changes.
  thread_local QImage mask;
  if (mask.size() != picture_.size()) mask = QImage(picture_.size(), QImage::Format_ARGB32_Premultiplied);
  const QColor planeColour = colours_.groundPlane(layer, scene_.options.darkenedGroundPlane);
  ShapeBatch cut = batch(), spokes = batch();
  for (const LayoutObject* o : candidates_) {
    if (!o->visible || o->isMaskOnlyZone()) continue;
    if (!isInPlaneOf(*o, layer, *scene_.header)) continue;
    if (o->cutout) {
      // A selected cutout track or circle does not cut the plane in this view.
      if (o->selected && (o->type == Kind::Track || o->type == Kind::Circle)) continue;
      cut.add(*o, 0, ShapeUse::Clearance, t_);
      continue;
    }
    // Pad-like objects with zero clearance leave the plane uncut.
    if (o->isPadLike() && o->clearance == 0) continue;
    // Objects whose copper merges with the plane's net join the plane, so they are not cut out of
    // it.
    if (netCopper_.merges(*o, layer)) continue;
    // The cut is the object grown by its own clearance.
    cut.add(*o, o->clearance, ShapeUse::Clearance, t_);
    if (hasPlaneSpokes(*o, *scene_.header, layer)) {
      // spokeOn() tests spokes 1 to 8 against this bit mask, and only the spokes that are on get a
      // quad.
      const std::uint8_t mask = spokeMaskFor(*o, layer);
      // Pads take padRotation(); every other kind with spokes takes smdRotation().
      const double rotation = o->type == Kind::Pad ? padRotation(*o) : smdRotation(*o);
      for (int k = 1; k <= 8; ++k) {
        if (!spokeOn(mask, k)) continue;
        const auto quad = spokeQuad(*o, k, rotation);
        QPointF points[4];
        for (int i = 0; i < 4; ++i) points[i] = t_.map(quad[size_t(i)].x, quad[size_t(i)].y);
        // Each spoke is filed under the tile of its first corner.
        spokes.tileAt(points[0]).addPolygon(points, 4);
      }
    }
  }
  // The plane area is built lazily and then kept for every later layer.
  if (!planeArea_) planeArea_ = planeArea(*scene_.objects, *scene_.header, planeEdgeDistance());
  // The plane is laid only where the board and the repaint area overlap.
  const QRect area = boardPixels_.toAlignedRect().intersected(repaint_);
  {
    // Clearing the mask is needed because the thread_local mask still holds the previous plane's
    // cuts.
    mask.fill(Qt::transparent);
    QPainter q(&mask);
    q.setClipRect(repaint_);
    q.setRenderHint(QPainter::Antialiasing, true);
    cut.fill(q, Qt::black);
    // When the plane area is clipped, everything outside it is cut as well.
    if (planeArea_->clipped) q.fillPath(outsidePlanePath(*planeArea_, t_, QRectF(mask.rect())), Qt::black);
  }
  // layPlane() writes the picture directly, so the painter is closed around it. On reopening, the
  // clip and antialiasing set by run() must be restored, because end() drops them.
  p.end();
  layPlane(picture_, mask, planeColour, area);
  p.begin(&picture_);
  p.setClipRect(repaint_);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.save();
  p.setClipRect(boardPixels_, Qt::IntersectClip);
  // Spokes are clipped to the board and to the plane area, so they end at the plane's edge.
  if (planeArea_->clipped) p.setClipPath(planeAreaPath(*planeArea_, t_), Qt::IntersectClip);
  spokes.fill(p, planeColour);
  // The template of the active layer goes over its plane. This pairs with the check in run().
  if (scene_.drawTemplate && scene_.target == RenderTarget::Screen && layer == scene_.header->activeLayerCode())
    scene_.drawTemplate(p, t_);
  p.restore();
}

// The order of the passes is: copper layers in copperSequence() order, then vias, then mask-only
// zones, then the other layers. Later passes cover earlier ones.
void ScenePainter::paintLayers(QPainter& p) {
  const int active = scene_.header->activeLayerCode();
  // In the Autoroute mode the autorouter's own tracks carry a stripe.
  const bool stripes = scene_.mode == PaintMode::Autoroute && !colours_.monochrome;
  auto layerPass = [&](int layer) {
    ShapeBatch batch = this->batch(), stripe = this->batch();
    for (const LayoutObject* o : candidates_) {
      if (!inLayerPass(scene_, *o, layer)) continue;
      addToBatch(batch, *o);
      // Stripes are drawn only on autorouted tracks wider than 2 pixels on screen and with at
      // least two points.
      if (stripes && o->type == Kind::Track && o->autorouted && t_.length(o->width) > 2 && o->points.size() >= 2) {
        std::vector<QPointF> line;
        for (const PointF& pt : o->points) line.push_back(t_.map(pt));
        // The stripe width is a quarter of the screen width, at least 1, then halved. A 16-pixel
        // track passes 4 / 2 = 2.
        stripe.tileAt(line.front()).addStroke(line, std::max(t_.length(o->width) / 4, 1.0) / 2);
      }
    }
    batch.fill(p, passColour(colours_.layer(layer)));
    // Stripes are filled after their layer, so they stay visible on top.
    stripe.fill(p, passColour(scene_.scheme.colour(SchemeEntry::Rubberband)));
  };
  for (int layer : copperSequence(active)) layerPass(layer);
  // Vias belong to every copper layer and have a pass of their own.
  {
    ShapeBatch batch = this->batch();
    // Selected vias are left to paintSelected(). In solder mask mode, vias that show an opening
    // are left to paintMaskOpenings().
    for (const LayoutObject* o : candidates_)
      if (o->isVia() && !o->selected && objectVisible(scene_, *o) &&
          !(scene_.mode == PaintMode::SolderMask && showsMaskOpening(*o)))
        addToBatch(batch, *o);
    batch.fill(p, passColour(colours_.monochrome ? QColor(Qt::white) : scene_.scheme.colour(SchemeEntry::Via)));
  }
  for (const LayoutObject* o : candidates_)
    if (o->isMaskOnlyZone() && !o->selected && objectVisible(scene_, *o))
      paintMaskOnlyZone(p, *o, t_, colours_, [this](const QColor& c) { return passColour(c); });
  for (int layer : otherLayerSequence(active)) layerPass(layer);
}

// Visible selected objects on a shown layer are collected, and vias count when any copper layer is
// shown. They fall into three groups: mask-only zones, keep-out zones, and a batch filled last in
// the selection colour.
void ScenePainter::paintSelected(QPainter& p) {
  ShapeBatch batch = this->batch();
  std::vector<const LayoutObject*> keepOutZones, maskZones;
  for (const LayoutObject* o : candidates_) {
    if (!o->selected || !o->visible) continue;
    if (!(layerShown(scene_, o->layer) || (o->isVia() && anyCopperLayerShown(scene_)))) continue;
    if (o->isMaskOnlyZone()) {
      maskZones.push_back(o);
    } else if (o->cutout && o->type == Kind::Zone) {
      keepOutZones.push_back(o);
    } else {
      addToBatch(batch, *o);
    }
  }
  for (const LayoutObject* o : maskZones) paintMaskOnlyZone(p, *o, t_, colours_, [](const QColor& c) { return c; });
  // A selected keep-out zone shows as a background hole with its outline.
  for (const LayoutObject* o : keepOutZones) {
    ShapeBatch hole = this->batch();
    hole.add(*o, 0, ShapeUse::Clearance, t_);
    // The hole takes the clearance colour. Its outline is at least 1 pixel wide even when the
    // zone's width maps to less.
    hole.fill(p, colours_.clearance());
    if (o->points.size() >= 2) {
      QPolygonF outline;
      for (const PointF& pt : o->points) outline << t_.map(pt);
      p.setPen(QPen(colours_.selection(), std::max(1.0, t_.length(o->width)), Qt::SolidLine, Qt::RoundCap,
                    Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPolygon(outline);
    }
  }
  batch.fill(p, colours_.monochrome ? QColor(Qt::white) : colours_.selection());
}

// Runs only in solder mask mode. Mask-only zones are painted one by one; the other openings are
// filled together in the colour of layer O.
void ScenePainter::paintMaskOpenings(QPainter& p) {
  ShapeBatch batch = this->batch();
  for (const LayoutObject* o : candidates_) {
    if (!showsMaskOpening(*o) || !objectVisible(scene_, *o)) continue;
    if (o->isMaskOnlyZone()) {
      paintMaskOnlyZone(p, *o, t_, colours_, [](const QColor& c) { return c; });
      continue;
    }
    if (o->selected) continue;  // already in the selection colour
    addToBatch(batch, *o);
  }
  batch.fill(p, colours_.monochrome ? QColor(Qt::white) : scene_.scheme.colour(Layer::O));
}

}  // namespace

// Nothing is painted without objects, a header or a picture. A scene with a photo is handed whole
// to the photo view, and the repaint rectangle is ignored there.
void paintScene(QImage& picture, const Scene& scene, const ScreenTransform& t, QRect repaint) {
  if (!scene.objects || !scene.header || picture.isNull()) return;
  if (scene.photo) {
    paintPhotoScene(picture, scene, *scene.photo, t);
    return;
  }
  repaint = repaint.isEmpty() ? picture.rect() : repaint.intersected(picture.rect());
  if (repaint.isEmpty()) return;
  // Large pictures are painted as two bands of rows at the same time; each
  // band is a picture of its own over the same pixels, so the painters
  // never share anything.
  const bool split = repaint.height() >= kMinimumBandSplitRows && QThread::idealThreadCount() >= 2 &&
                     (picture.depth() == 32);
  // Built once for both bands, and only where planes are painted at all.
  std::optional<PlaneNetCopper> own;
  // Three sources are possible: the caller's copper, one built here for plane targets, or an empty
  // one for the others. `own` outlives both bands, because the function waits for them before
  // returning.
  const PlaneNetCopper& netCopper = scene.netCopper ? *scene.netCopper
                                    : planesOnTarget(scene.target)
                                        ? own.emplace(*scene.objects, *scene.header)
                                        : own.emplace();
  if (!split) {
    ScenePainter(picture, scene, t, repaint, picture.rect(), netCopper).run();
    return;
  }
  const int middle = repaint.top() + repaint.height() / 2;
  auto band = [&](int top, int bottom) {
    // This image shares the picture's row memory, so painting the band writes straight into
    // `picture`.
    QImage rows(picture.scanLine(top), picture.width(), bottom - top, picture.bytesPerLine(), picture.format());
    ScreenTransform bt = t;
    // The band's transform is moved by its top row, so the band's row 0 shows what row `top` shows
    // in the whole picture.
    bt.offsetY += top;
    // The repaint area and the whole picture are moved into band coordinates. `whole` then starts
    // above the band, at -top.
    const QRect area = repaint.intersected(QRect(0, top, picture.width(), bottom - top)).translated(0, -top);
    const QRect whole = picture.rect().translated(0, -top);
    // `scene` and `netCopper` are captured by reference. They stay valid because paintScene blocks
    // until both bands are done.
    return [rows, bt, area, whole, &scene, &netCopper]() mutable {
      ScenePainter(rows, scene, bt, area, whole, netCopper).run();
    };
  };
  auto upper = band(repaint.top(), middle);
  // QRect::bottom() is the last row itself, hence +1 for an end that is one past it.
  auto lower = band(middle, repaint.bottom() + 1);
  QSemaphore done;
  // The lower band runs on the pool while this thread paints the upper band. The semaphore holds
  // the return until the lower band has released it.
  QThreadPool::globalInstance()->start([&lower, &done] {
    lower();
    done.release();
  });
  upper();
  done.acquire();
}

void paintScene(QPainter& painter, QSize size, const Scene& scene, const ScreenTransform& t) {
  if (size.isEmpty()) return;
  // The image starts uninitialised and relies on paintScene filling the whole of it, since an
  // empty repaint means the whole picture.
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  paintScene(picture, scene, t);
  painter.drawImage(QPoint(0, 0), picture);
}

}  // namespace tracora
