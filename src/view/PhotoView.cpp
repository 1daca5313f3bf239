// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/PhotoView.h"

#include <QPainter>
#include <QPainterPath>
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
#include "view/PaintRules.h"
#include "view/PlanePath.h"
#include "view/SceneOverlays.h"
#include "view/ShapeBatch.h"

namespace tracora {

// An unlisted board or finish value falls to green or gold. With no finish, open copper looks
// exactly like copper under the mask.
PhotoColours PhotoColours::of(const PhotoOptions& o) {
  PhotoColours c;
  switch (o.board) {
    case PhotoBoard::Blue:
      c.material = QColor(36, 82, 200);
      c.maskedCopper = QColor(132, 164, 228);
      break;
    case PhotoBoard::Copper:
      c.material = QColor(156, 116, 22);
      c.maskedCopper = QColor(231, 183, 118);
      break;
    case PhotoBoard::Green:
    default:
      c.material = QColor(22, 117, 22);
      c.maskedCopper = QColor(0, 190, 0);
      break;
  }
  switch (o.finish) {
    case PhotoFinish::Silver: c.finish = QColor(210, 210, 210); break;
    case PhotoFinish::None: c.finish = c.maskedCopper; break;
    case PhotoFinish::Gold:
    default: c.finish = QColor(220, 170, 20); break;
  }
  return c;
}

// Starts from a copy of `base` and overwrites only the listed entries. The viewed and far sides
// swap with `bottom`.
ColourScheme photoScheme(const ColourScheme& base, const PhotoOptions& options) {
  const PhotoColours c = PhotoColours::of(options);
  ColourScheme s = base;
  // Each colour is stored as a Windows colour at the scheme index of its entry.
  auto set = [&s](int entry, const QColor& colour) { s.colours[size_t(entry)] = toWindowsColour(colour); };
  set(SchemeEntry::Background, c.material);
  set(Layer::O, Qt::black);
  set(Layer::I1, kPhotoFarSide);
  set(Layer::I2, kPhotoFarSide);
  const bool bottom = options.bottom;
  set(bottom ? Layer::C2 : Layer::C1, c.maskedCopper);
  set(bottom ? Layer::S2 : Layer::S1, kPhotoSilkscreen);
  set(bottom ? Layer::C1 : Layer::C2, kPhotoFarSide);
  set(bottom ? Layer::S1 : Layer::S2, kPhotoFarSide);
  return s;
}

// For example, board width 1000, zoom 0.5, offsetX 0 and a 400-pixel picture give offsetX = 500 -
// 0 - 400 = 100.
ScreenTransform mirroredViewTransform(const ScreenTransform& t, double boardWidth, int pictureWidth) {
  ScreenTransform m = t;
  m.offsetX = boardWidth * t.zoom - t.offsetX - pictureWidth;
  return m;
}

// Pictures of any other depth are left as they are.
void mirrorRows(QImage& picture) {
  if (picture.depth() != 32) return;
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    std::reverse(row, row + picture.width());
  }
}

namespace {

// Paints the photo view from private copies of the header and the scene, with every layer visible
// and the photo scheme in place. run() draws material, plane, copper, far side, vias, openings,
// silkscreen, outline, selection, holes and node handles in that order.
class PhotoPainter {
 public:
  PhotoPainter(QImage& picture, const Scene& scene, const PhotoOptions& options, const ScreenTransform& t)
      : picture_(picture), options_(options), colours_(PhotoColours::of(options)), t_(t) {
    // Every layer counts as shown, whatever its switch.
    header_ = *scene.header;
    header_.layerVisible.fill(1);
    // The scene is copied first and only then pointed at the copied header. The other order would
    // leave it on the caller's header.
    scene_ = scene;
    scene_.header = &header_;
    // Read before the scheme is replaced on the next line.
    background_ = scene.scheme.colour(SchemeEntry::Background);
    scene_.scheme = photoScheme(scene.scheme, options);
    scene_.mode = PaintMode::Normal;
    scene_.options.transparent = false;
    scene_.options.monochrome = false;
    scene_.options.holeColour = 2;
    // Built after the scheme swap, so the derived colours come from the photo scheme.
    paint_ = PaintColours::of(scene_);
    boardPixels_ = QRectF(t.map(0, 0), t.map(header_.width, -double(header_.height))).normalized();
    geometry_ = GeometryContext::forBoard(header_);
    geometry_.zoom = t.zoom;
    viewed_ = options.bottom ? Layer::C2 : Layer::C1;
    far_ = options.bottom ? Layer::C1 : Layer::C2;
    viewedPrint_ = options.bottom ? Layer::S2 : Layer::S1;
    farPrint_ = options.bottom ? Layer::S1 : Layer::S2;
  }

  void run();

 private:
  void collectCandidates();
  void paintPlane(QPainter& p);
  void paintFarSide();
  ShapeBatch batch() const { return ShapeBatch(picture_.size()); }
  void layerInto(ShapeBatch& b, int layer) const {
    for (const LayoutObject* o : candidates_)
      if (inLayerPass(scene_, *o, layer)) b.add(*o, 0, ShapeUse::Object, t_);
  }
  void openPainter(QPainter& p) {
    p.begin(&picture_);
    p.setRenderHint(QPainter::Antialiasing, true);
  }

  QImage& picture_;
  PhotoOptions options_;
  PhotoColours colours_;
  ScreenTransform t_;
  BoardHeader header_;
  Scene scene_;
  PaintColours paint_;
  QColor background_;  // of the normal view: where the board is cut away
  QRectF boardPixels_;
  GeometryContext geometry_;
  std::vector<const LayoutObject*> candidates_;
  int viewed_, far_, viewedPrint_, farPrint_;
};

void PhotoPainter::collectCandidates() {
  double minX, minY, maxX, maxY;
  // With no repaint rectangle, the whole picture, grown by one pixel, is the area searched.
  t_.boardRect(QRectF(picture_.rect()).adjusted(-1, -1, 1, 1), minX, minY, maxX, maxY);
  const Rect area{roundToInt32(std::floor(minX)), roundToInt32(std::floor(minY)), roundToInt32(std::ceil(maxX)),
                  roundToInt32(std::ceil(maxY))};
  const ObjectList& list = *scene_.objects;
  candidates_.clear();
  if (scene_.index && scene_.index->size() == list.size()) {
    std::vector<std::uint32_t> hits;
    scene_.index->query(area, hits);
    std::sort(hits.begin(), hits.end());  // keep the list's drawing order
    for (std::uint32_t i : hits) candidates_.push_back(&list[i]);
    return;
  }
  for (const LayoutObject& o : list)
    if (clearanceBounds(o, geometry_).meets(area)) candidates_.push_back(&o);
}

void PhotoPainter::run() {
  collectCandidates();
  QPainter p;
  openPainter(p);
  // The flat fills need no antialiasing; it is switched back on for the shapes.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(picture_.rect(), colours_.material);
  if (scene_.target == RenderTarget::Screen) {
    QRegion outside(picture_.rect());
    outside -= QRect(QPoint(roundToInt32(boardPixels_.left()), roundToInt32(boardPixels_.top())),
                     QSize(roundToInt32(header_.width * t_.zoom + 1), roundToInt32(header_.height * t_.zoom + 1)));
    for (const QRect& r : outside) p.fillRect(r, paint_.derived.contrast);
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  // A closed outline is the edge of the delivered board: no material
  // outside. On the screen that is shown as beyond the working area (the
  // window's scheme is the photo scheme by now); a picture gets the scheme's
  // background.
  const PlaneArea board = planeArea(*scene_.objects, header_, 0);
  if (board.clipped) {
    p.save();
    const bool screen = scene_.target == RenderTarget::Screen;
    if (screen) p.setClipRect(boardPixels_);
    // On screen the fill is clipped to the board and uses the contrast colour; otherwise it uses
    // the normal view's background.
    p.fillPath(outsidePlanePath(board, t_, QRectF(picture_.rect())), screen ? paint_.derived.contrast : background_);
    p.restore();
  }
  // The viewed side's copper under the mask.
  if (header_.groundPlaneOn(viewed_)) paintPlane(p);
  {
    ShapeBatch copper = batch();
    layerInto(copper, viewed_);
    copper.fill(p, colours_.maskedCopper);
  }
  // paintFarSide() changes the pixels directly, so the painter is closed around it. Vias, openings
  // and print drawn afterwards are not darkened.
  if (options_.xray) {
    p.end();
    paintFarSide();
    openPainter(p);
  }
  // Vias count as covered by the mask.
  {
    ShapeBatch vias = batch();
    for (const LayoutObject* o : candidates_)
      if (o->isVia() && !o->selected && o->visible) vias.add(*o, 0, ShapeUse::Object, t_);
    vias.fill(p, colours_.maskedCopper);
  }
  // Copper left open by the mask: the finish on the viewed side, the far
  // side's openings dark.
  {
    ShapeBatch open = batch(), farOpen = batch();
    for (const LayoutObject* o : candidates_) {
      if (!showsMaskOpening(*o) || o->selected || !o->visible) continue;
      // Openings on the viewed side and on vias take the finish; openings on any other layer stay
      // dark. Mask-only zones are added by their clearance shape.
      ShapeBatch& b = (o->layer == viewed_ || o->isVia()) ? open : farOpen;
      b.add(*o, 0, o->isMaskOnlyZone() ? ShapeUse::Clearance : ShapeUse::Object, t_);
    }
    farOpen.fill(p, kPhotoFarSide);
    open.fill(p, colours_.finish);
  }
  if (options_.silkscreen) {
    ShapeBatch print = batch();
    layerInto(print, viewedPrint_);
    print.fill(p, kPhotoSilkscreen);
  }
  {
    ShapeBatch outline = batch();
    layerInto(outline, Layer::O);
    outline.fill(p, Qt::black);
  }
  {
    ShapeBatch selected = batch();
    for (const LayoutObject* o : candidates_)
      if (o->selected && o->visible && isValidLayer(o->layer)) selected.add(*o, 0, ShapeUse::Clearance, t_);
    selected.fill(p, paint_.selection());
  }
  {
    ShapeBatch holes = batch();
    for (const LayoutObject* o : candidates_) {
      if (!o->visible) continue;
      // A radius of zero or less means no hole to draw at this zoom. Slots become capsules from
      // centre minus slot to centre plus slot.
      const HoleDiscs h = holeDiscs(*o, t_.zoom);
      if (h.radius <= 0) continue;
      const QPointF centre = t_.map(o->x, o->y);
      if (o->hasSlot())
        holes.tileAt(centre).addCapsule(t_.map(double(o->x) - o->slot.x, double(o->y) - o->slot.y),
                                        t_.map(double(o->x) + o->slot.x, double(o->y) + o->slot.y), h.radius);
      else
        holes.tileAt(centre).addCircle(centre, h.radius);
    }
    holes.fill(p, Qt::black);
  }
  OverlayContext overlay{scene_, paint_, t_, picture_.rect(), candidates_};
  paintNodeHandles(p, overlay);
  if (scene_.target == RenderTarget::Screen && scene_.drawMillingOutlines) scene_.drawMillingOutlines(p, t_);
}

// The plane covers the board except where objects of the layer (and vias)
// cut it; the cuts show the board material, thermal spokes are copper.
void PhotoPainter::paintPlane(QPainter& p) {
  // A fresh mask each call, unlike the scene painter's per-thread one.
  QImage mask(picture_.size(), QImage::Format_ARGB32_Premultiplied);
  ShapeBatch cut = batch(), spokes = batch();
  // The caller's, when kept: the photo header differs only in visibility.
  std::optional<PlaneNetCopper> own;
  // Built from `header_` when the scene brings none; `own` keeps it alive to the end of this call.
  const PlaneNetCopper& netCopper = scene_.netCopper ? *scene_.netCopper : own.emplace(*scene_.objects, header_);
  for (const LayoutObject* o : candidates_) {
    if (!o->visible || o->isMaskOnlyZone()) continue;
    if (!isInPlaneOf(*o, viewed_, header_)) continue;
    // Here selected cutouts cut the plane too.
    if (o->cutout) {
      cut.add(*o, 0, ShapeUse::Clearance, t_);
      continue;
    }
    if (o->isPadLike() && o->clearance == 0) continue;
    if (netCopper.merges(*o, viewed_)) continue;
    cut.add(*o, o->clearance, ShapeUse::Clearance, t_);
    if (hasPlaneSpokes(*o, header_, viewed_)) {
      const std::uint8_t spokeMask = spokeMaskFor(*o, viewed_);
      const double rotation = o->type == Kind::Pad ? padRotation(*o) : smdRotation(*o);
      for (int k = 1; k <= 8; ++k) {
        if (!spokeOn(spokeMask, k)) continue;
        const auto quad = spokeQuad(*o, k, rotation);
        QPointF points[4];
        for (int i = 0; i < 4; ++i) points[i] = t_.map(quad[size_t(i)].x, quad[size_t(i)].y);
        spokes.tileAt(points[0]).addPolygon(points, 4);
      }
    }
  }
  const PlaneArea area = planeArea(*scene_.objects, header_, planeEdgeDistance());
  mask.fill(Qt::transparent);
  {
    QPainter q(&mask);
    q.setRenderHint(QPainter::Antialiasing, true);
    cut.fill(q, Qt::black);
    if (area.clipped) q.fillPath(outsidePlanePath(area, t_, QRectF(mask.rect())), Qt::black);
  }
  p.end();
  layPlane(picture_, mask, colours_.maskedCopper, boardPixels_.toAlignedRect().intersected(picture_.rect()));
  openPainter(p);
  p.save();
  p.setClipRect(boardPixels_);
  if (area.clipped) p.setClipPath(planeAreaPath(area, t_), Qt::IntersectClip);
  spokes.fill(p, colours_.maskedCopper);
  p.restore();
}

// The far side's copper, the inner layers and the far side's print are one
// shape, taken away once from the picture in the far-side colour, so that
// overlaps do not darken twice.
void PhotoPainter::paintFarSide() {
  ShapeBatch shape = batch();
  layerInto(shape, far_);
  layerInto(shape, Layer::I1);
  layerInto(shape, Layer::I2);
  if (options_.silkscreen) layerInto(shape, farPrint_);
  // Nothing on these layers means no layer picture is allocated and the picture stays as it is.
  if (shape.empty()) return;
  QImage layer(picture_.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    // Opaque on transparent: where shapes overlap the colour stays the same.
    QPainter q(&layer);
    q.setRenderHint(QPainter::Antialiasing, true);
    shape.fill(q, kPhotoFarSide);
  }
  subtractImage(picture_, layer);
}

}  // namespace

// The view from below is painted from above under the mirrored transform, then every row is
// reversed.
void paintPhotoScene(QImage& picture, const Scene& scene, const PhotoOptions& options, const ScreenTransform& t) {
  if (!scene.objects || !scene.header || picture.isNull()) return;
  if (!options.bottom) {
    PhotoPainter(picture, scene, options, t).run();
    return;
  }
  const ScreenTransform m = mirroredViewTransform(t, scene.header->width, picture.width());
  PhotoPainter(picture, scene, options, m).run();
  mirrorRows(picture);
}

}  // namespace tracora
