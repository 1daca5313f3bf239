/*
 * Paints the picture one Gerber file of a board should show, white where the file adds copper,
 * mask opening or ink and black elsewhere, straight from the board's objects. expectedLayerPicture
 * wraps a blank picture in a LayerPainter, and paint picks a routine by the file's kind. Each
 * routine fills shape batches one after another, so a later fill paints over an earlier one and
 * the order of the fills decides the result. The picture is flipped left to right afterwards when
 * the options ask for a mirrored file.
 */
#include "LayerPicture.h"

#include <QPainter>

#include "checks/GroundPlane.h"
#include "checks/ThermalSpokes.h"
#include "model/PadShape.h"
#include "view/ShapeBatch.h"

namespace tracora::test {
namespace {

// Dark is painted white and clear black.
const QColor kDark = Qt::white;
const QColor kClear = Qt::black;

class LayerPainter {
 public:
  LayerPainter(const Board& board, GerberKind kind, const GerberOptions& options, const PictureWindow& window,
               QImage& picture)
      : board_(board), kind_(kind), layer_(gerberKindInfo(kind).layer), options_(options), picture_(picture),
        painter_(&picture) {
    // Aliased: a pixel is dark when its centre is, so that a gap thinner than
    // a pixel between two shapes stays open as in the file.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // Board units are 10000 to the millimetre, so at 20 px/mm the zoom is 0.002 pixels a unit; the
    // offset moves the picture by the window's margin.
    t_.zoom = window.pxPerMm / 10000;
    t_.offsetX = t_.offsetY = -window.marginPx;
  }

  void paint() {
    switch (kind_) {
      case GerberKind::CopperTop:
      case GerberKind::CopperBottom:
      case GerberKind::CopperInner1:
      case GerberKind::CopperInner2: copper(); break;
      case GerberKind::SolderMaskTop:
      case GerberKind::SolderMaskBottom: solderMask(); break;
      case GerberKind::SmdMaskTop:
      case GerberKind::SmdMaskBottom: pasteMask(); break;
      case GerberKind::Outline:
        if (options_.includeFrame) frame();
        objects();
        break;
      default: objects(); break;
    }
  }

 private:
  // Hands fn each object that isPlaneOnLayer counts for this painter's layer, in the board's
  // order.
  template <class Fn>
  void forEachOnLayer(Fn fn) const {
    for (const LayoutObject& o : board_.objects)
      if (isOnPlaneLayer(o, layer_, board_.header)) fn(o);
  }

  ShapeBatch batch() const { return ShapeBatch(picture_.size()); }
  void wholeBoard(const QColor& c) {
    // Board y runs downward through negative values, so the board spans from (0, 0) to (width,
    // -height).
    painter_.fillRect(QRectF(t_.map(0, 0), t_.map(board_.header.width, -double(board_.header.height))), c);
  }

  // Everything that is copper, or ink, on the layer.
  void objects() {
    ShapeBatch b = batch();
    forEachOnLayer([&](const LayoutObject& o) {
      if (isPlaneCopper(o)) b.add(o, 0, ShapeUse::Object, t_);
    });
    b.fill(painter_, kDark);
  }

  void copper() {
    // Plane layers are drawn in this order: the whole board dark, each object's clearance cut back
    // to clear, and then the spokes dark again so that they bridge the cut. Objects are drawn dark
    // on top afterwards.
    if (hasGroundPlane(board_.header, layer_)) {
      wholeBoard(kDark);
      ShapeBatch cut = batch(), spokes = batch();
      forEachOnLayer([&](const LayoutObject& o) {
        const PlaneCutout c = planeCutout(o);
        if (c.cut != PlaneCut::None) cut.add(o, c.grow, ShapeUse::Clearance, t_);
        if (!hasPlaneSpokes(o)) return;
        const double rotation = o.type == Kind::Pad ? padRotation(o) : smdRotation(o);
        const std::uint8_t mask = spokeMaskFor(o, layer_);
        // Up to eight spokes; the mask chooses which of them this layer draws.
        for (int k = 1; k <= 8; ++k) {
          if (!spokeOn(mask, k)) continue;
          QPointF corners[4];
          const auto quad = spokeQuad(o, k, rotation);
          for (int i = 0; i < 4; ++i) corners[i] = t_.map(quad[size_t(i)].x, quad[size_t(i)].y);
          spokes.tileAt(corners[0]).addPolygon(corners, 4);
        }
      });
      cut.fill(painter_, kClear);
      spokes.fill(painter_, kDark);
    }
    objects();
    if (options_.punchHoles) {
      ShapePath holes;
      forEachOnLayer([&](const LayoutObject& o) {
        if (o.type != Kind::Pad || o.size2 <= 0) return;
        // With centre punching every hole is 1500 units across instead of the pad's size2.
        holes.addCircle(t_.map(o.x, o.y), t_.length(options_.centrePunch ? 1500 : double(o.size2)));
      });
      holes.fill(painter_, kClear);
    }
  }

  void solderMask() {
    // An inverted mask starts fully dark and clears its openings; a plain one draws its openings
    // dark on black.
    if (options_.invertedSolderMask) wholeBoard(kDark);
    const QColor opening = options_.invertedSolderMask ? kClear : kDark;
    ShapeBatch b = batch();
    std::vector<ShapePath> maskZones;
    forEachOnLayer([&](const LayoutObject& o) {
      // Mask-only zones are filled by the even-odd rule after the batch and ignore the per-kind
      // mask switches and offsets.
      if (o.isMaskOnlyZone()) {
        // The zone's own polygon, without outline.
        std::vector<QPointF> points;
        for (PointF p : o.points) points.push_back(t_.map(p));
        maskZones.push_back(ShapePath::evenOddPolygon(points));
        return;
      }
      // Cutouts and objects without a solder mask get no opening.
      if (!o.solderMask || o.cutout) return;
      if (o.type == Kind::Pad) {
        if (options_.maskPads) b.add(o, options_.maskOffsetPads, ShapeUse::Object, t_);
      } else if (o.type == Kind::Smd) {
        if (options_.maskSmdPads) b.add(o, options_.maskOffsetSmdPads, ShapeUse::Object, t_);
      } else if (options_.maskOthers) {
        b.add(o, options_.maskOffsetOthers, ShapeUse::Object, t_);
      }
    });
    b.fill(painter_, opening);
    for (const ShapePath& zone : maskZones) zone.fill(painter_, opening);
  }

  void pasteMask() {
    if (options_.invertedSmdMask) wholeBoard(kDark);
    ShapeBatch b = batch();
    forEachOnLayer([&](const LayoutObject& o) {
      // Only SMD pads that are not cutouts open the paste mask, each grown by smdMaskOffset.
      if (o.type == Kind::Smd && !o.cutout) b.add(o, options_.smdMaskOffset, ShapeUse::Object, t_);
    });
    b.fill(painter_, options_.invertedSmdMask ? kClear : kDark);
  }

  // The board rectangle traced with the thinnest pen.
  void frame() {
    const double w = board_.header.width, h = board_.header.height;
    const std::vector<QPointF> corners = {t_.map(0, 0), t_.map(w, 0), t_.map(w, -h), t_.map(0, -h)};
    ShapePath line;
    line.addStroke(corners, 0.5, false, false, true);
    line.fill(painter_, kDark);
  }

  const Board& board_;
  GerberKind kind_;
  int layer_;
  const GerberOptions& options_;
  QImage& picture_;
  QPainter painter_;
  ScreenTransform t_;
};

}  // namespace

QImage expectedLayerPicture(const Board& board, GerberKind kind, const GerberOptions& options,
                            const PictureWindow& window) {
  QImage picture = blankPicture(window);
  LayerPainter(board, kind, options, window, picture).paint();
  // The flip comes after painting, so shapes are placed in the unmirrored window first.
  return options.mirror ? picture.mirrored(true, false) : picture;
}

}  // namespace tracora::test
