// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/LayerPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "checks/PlaneNetCopper.h"
#include "model/GeometryPoints.h"
#include "model/PadShape.h"
#include "model/PlaneJoint.h"
#include "view/PlanePath.h"
#include "view/ShapeBatch.h"

namespace tracora {
namespace {

// One byte per pixel: 1 where the grey level is above the middle.
std::vector<std::uint8_t> darkPixels(const QImage& picture) {
  const QImage rgb = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
  const size_t w = size_t(rgb.width()), h = size_t(rgb.height());
  std::vector<std::uint8_t> out(w * h);
  for (size_t j = 0; j < h; ++j) {
    const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(int(j)));
    std::uint8_t* dark = out.data() + j * w;
    for (size_t i = 0; i < w; ++i) dark[i] = qGray(row[i]) > 127;
  }
  return out;
}

const QColor kDark = Qt::white;
const QColor kClear = Qt::black;

// The rules of the automatic ground plane, written out here from the object
// data rather than taken from the writer's helpers.

bool onLayer(const LayoutObject& o, int layer, const BoardHeader& header) {
  if (o.layer == layer) return true;
  const bool via = o.type == Kind::Pad && o.via && isCopperLayer(o.layer);
  return via && (layer == Layer::C1 || layer == Layer::C2 ||
                 (header.innerLayers && (layer == Layer::I1 || layer == Layer::I2)));
}

bool maskOnlyZone(const LayoutObject& o) {
  return o.type == Kind::Zone && o.maskOnly && (o.layer == Layer::C1 || o.layer == Layer::C2);
}

bool copper(const LayoutObject& o) { return !o.cutout && !maskOnlyZone(o); }

// How far beyond its own area an object clears the plane; nothing for an
// object that leaves the plane alone. Keep-outs clear their own area, and so
// does a hatched zone without clearance (no plane between its lines).
std::optional<std::int32_t> planeClearance(const LayoutObject& o) {
  if (maskOnlyZone(o)) return std::nullopt;
  if (o.type == Kind::Text && o.isComponentText() && o.option == 0) return std::nullopt;  // hidden
  if (o.cutout) return 0;
  if (o.clearance > 0) return o.clearance;
  if (o.type == Kind::Zone && o.thermal != 0) return 0;
  return std::nullopt;
}

// Spoke k is on for the layer: bit k - 1 of the layer's byte of `spokes`
// (C1, C2, I1, I2 in this order; SMD pads always the first byte).
bool spokeSwitchedOn(const LayoutObject& pad, int layer, int k) {
  int byte = 0;
  if (pad.type == Kind::Pad) byte = layer == Layer::C2 ? 1 : layer == Layer::I1 ? 2 : layer == Layer::I2 ? 3 : 0;
  return (std::uint32_t(pad.spokes) >> (8 * byte + k - 1)) & 1;
}

// Spoke k of a thermal pad: a bar of width w from the centre, turned
// clockwise by (k - 1) x 45 degrees plus the pad's rotation; diagonal spokes
// aim at the corners of the clearance box and reach into the plane by 0.05 mm.
std::array<PointD, 4> spokeBar(const LayoutObject& pad, int k) {
  constexpr double kDeg = std::numbers::pi / 180;
  const double c = pad.clearance;
  double cx = pad.x, cy = pad.y, rx, ry, w, rotation;
  int form = pad.form;
  if (pad.type == Kind::Smd) {
    if (pad.points.size() >= 3) {  // the middle of corners 0 and 2
      cx = (double(pad.points[0].x) + pad.points[2].x) / 2;
      cy = (double(pad.points[0].y) + pad.points[2].y) / 2;
    }
    rx = pad.size1 / 2.0;
    ry = pad.size2 / 2.0;
    w = std::round(std::min(double(pad.size1), double(pad.size2)) / 3 / 100 * pad.spokePercent);
    rotation = smdRotation(pad);
    form = 3;  // reaches the box corner like a square pad
  } else {
    const double r = pad.size1;
    rx = (form == 4 || form == 5 || form == 6) ? 2 * r : r;
    ry = (form == 7 || form == 8 || form == 9) ? 2 * r : r;
    w = r / 1.5 / 100 * pad.spokePercent;
    rotation = padRotation(pad);
  }
  const double u = std::atan((c + ry) / (c + rx)) / kDeg;
  const double offset = (k == 2 || k == 6) ? 45 - u : (k == 4 || k == 8) ? u - 45 : 0;
  double reach;
  if (k == 1 || k == 5) reach = c + ry;
  else if (k == 3 || k == 7) reach = c + rx;
  else if (form == 3 || form == 6 || form == 9) reach = std::hypot(c + rx, c + ry);
  else if (form == 1 || form == 2) reach = c + rx;
  else
    reach = (c + rx) / std::cos(u * kDeg) - 0.707 * 0.585 * (c + std::min(rx, ry)) / std::sin((135 - u) * kDeg) +
            (w / 2) / std::tan((90 - std::abs(offset)) * kDeg);
  reach += 500;
  const double turn = ((k - 1) * 45 + rotation + offset) * kDeg;
  // Up the y axis, then clockwise: (dx, dy) -> (dx cos + dy sin, -dx sin + dy cos).
  const double across[4] = {-w / 2, -w / 2, w / 2, w / 2}, along[4] = {0, reach, reach, 0};
  std::array<PointD, 4> bar;
  for (int i = 0; i < 4; ++i)
    bar[size_t(i)] = {cx + across[i] * std::cos(turn) + along[i] * std::sin(turn),
                      cy - across[i] * std::sin(turn) + along[i] * std::cos(turn)};
  return bar;
}

class LayerPainter {
 public:
  LayerPainter(const Board& board, GerberKind kind, const GerberOptions& options, const RasterWindow& window,
               QImage& picture)
      : board_(board), kind_(kind), layer_(gerberKindInfo(kind).layer), options_(options), picture_(picture),
        painter_(&picture) {
    // Aliased: a pixel is dark when its centre is, so that a gap thinner than
    // a pixel between two shapes stays open as in the file.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    t_.zoom = window.pxPerMm / 10000;
    t_.offsetX = t_.offsetY = -window.marginPx;
  }

  void paint() {
    switch (kind_) {
      case GerberKind::CopperTop:
      case GerberKind::CopperBottom:
      case GerberKind::CopperInner1:
      case GerberKind::CopperInner2: copperLayer(); break;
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
  template <class Fn>
  void forEachOnLayer(Fn fn) const {
    for (const LayoutObject& o : board_.objects)
      if (onLayer(o, layer_, board_.header)) fn(o);
  }

  ShapeBatch batch() const { return ShapeBatch(picture_.size()); }
  void wholeBoard(const QColor& c) {
    painter_.fillRect(QRectF(t_.map(0, 0), t_.map(board_.header.width, -double(board_.header.height))), c);
  }

  // Everything that is copper, or ink, on the layer.
  void objects() {
    ShapeBatch b = batch();
    forEachOnLayer([&](const LayoutObject& o) {
      if (copper(o)) b.add(o, 0, ShapeUse::Object, t_);
    });
    b.fill(painter_, kDark);
  }

  void copperLayer() {
    if (board_.header.groundPlaneOn(layer_)) {
      // The plane's area as every other painter lays it; GEOS checks that
      // area itself against the outline in the tests.
      const QPainterPath area = planeAreaPath(planeArea(board_), t_);
      painter_.fillPath(area, kDark);
      ShapeBatch cut = batch(), spokes = batch();
      const std::string& net = board_.header.planeNetOf(layer_);
      const PlaneNetCopper netCopper = PlaneNetCopper::of(board_);
      for (const LayoutObject& o : board_.objects) {
        // A pad's plated barrel takes part in a plane with a net on every layer.
        if (!onLayer(o, layer_, board_.header) && !planeMeetsBarrel(o, layer_, net)) continue;
        const auto grow = planeClearance(o);
        if (grow && !netCopper.merges(o, layer_)) cut.add(o, *grow, ShapeUse::Clearance, t_);
        if (!planeJoinsWithSpokes(o, net)) continue;
        for (int k = 1; k <= 8; ++k) {
          if (!spokeSwitchedOn(o, layer_, k)) continue;
          QPointF corners[4];
          const auto quad = spokeBar(o, k);
          for (int i = 0; i < 4; ++i) corners[i] = t_.map(quad[size_t(i)].x, quad[size_t(i)].y);
          spokes.tileAt(corners[0]).addPolygon(corners, 4);
        }
      }
      cut.fill(painter_, kClear);
      painter_.save();
      painter_.setClipPath(area, Qt::IntersectClip);
      spokes.fill(painter_, kDark);
      painter_.restore();
    }
    objects();
    if (options_.punchHoles) {
      ShapePath holes;
      forEachOnLayer([&](const LayoutObject& o) {
        if (o.type != Kind::Pad || o.size2 <= 0) return;
        const double r = t_.length(options_.centrePunch ? 1500 : double(o.size2));
        if (o.hasSlot())
          holes.addCapsule(t_.map(double(o.x) - o.slot.x, double(o.y) - o.slot.y),
                           t_.map(double(o.x) + o.slot.x, double(o.y) + o.slot.y), r);
        else
          holes.addCircle(t_.map(o.x, o.y), r);
      });
      holes.fill(painter_, kClear);
    }
  }

  void solderMask() {
    if (options_.invertedSolderMask) wholeBoard(kDark);
    const QColor opening = options_.invertedSolderMask ? kClear : kDark;
    ShapeBatch b = batch();
    std::vector<ShapePath> maskZones;
    forEachOnLayer([&](const LayoutObject& o) {
      if (maskOnlyZone(o)) {
        // The zone's own polygon, without outline.
        std::vector<QPointF> points;
        for (PointF p : o.points) points.push_back(t_.map(p));
        maskZones.push_back(ShapePath::evenOddPolygon(points));
        return;
      }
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

RasterWindow RasterWindow::ofBoard(const OutputFrame& frame, double pxPerMm, int marginPx) {
  std::int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
  for (const OutputPoint& c : frame.boardCorners()) {
    const std::int64_t x = frame.mirrorX(c.x);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  RasterWindow w;
  w.pxPerMm = pxPerMm;
  w.marginPx = marginPx;
  const double margin = marginPx * w.unitsPerPx();
  w.left = minX - std::int64_t(std::lround(margin));
  w.bottom = minY - std::int64_t(std::lround(margin));
  w.widthPx = int(std::lround(double(maxX - minX) / w.unitsPerPx())) + 2 * marginPx;
  w.heightPx = int(std::lround(double(maxY - minY) / w.unitsPerPx())) + 2 * marginPx;
  return w;
}


ScreenTransform RasterWindow::fileTransform() const {
  ScreenTransform t;
  t.zoom = 1.0 / unitsPerPx();
  t.offsetX = double(left) * t.zoom;
  t.offsetY = -(double(bottom) * t.zoom + heightPx);
  return t;
}

QImage blankPicture(const RasterWindow& window) {
  QImage picture(window.widthPx, window.heightPx, QImage::Format_RGB32);
  picture.fill(Qt::black);
  return picture;
}

void paintImportedObjects(QImage& picture, const std::vector<LayoutObject>& objects, const ScreenTransform& t) {
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  ShapeBatch batch(picture.size());
  ShapePath bareHoles, drills;
  for (const LayoutObject& o : objects) {
    if (o.type == Kind::Pad && o.isBareHole()) {
      bareHoles.addCircle(t.map(o.x, o.y), t.length(o.size2));
      continue;
    }
    batch.add(o, 0, ShapeUse::Object, t);
    if (o.type == Kind::Pad && o.size2 > 0) drills.addCircle(t.map(o.x, o.y), t.length(o.size2));
  }
  batch.fill(painter, Qt::white);
  drills.fill(painter, Qt::black);
  bareHoles.fill(painter, Qt::white);
}

PictureDifference compareAwayFromEdges(const QImage& ours, const QImage& other, const RasterWindow& window) {
  PictureDifference d;
  const int w = ours.width(), h = ours.height();
  d.compared = long(w) * h;
  if (other.size() != ours.size()) {
    d.differing = d.compared;
    d.where = QStringLiteral(" the other picture is %1 x %2 pixels, ours %3 x %4")
                  .arg(other.width()).arg(other.height()).arg(w).arg(h);
    return d;
  }
  const std::vector<std::uint8_t> a = darkPixels(ours), b = darkPixels(other);
  auto at = [&](const std::vector<std::uint8_t>& m, int i, int j) { return m[size_t(j) * size_t(w) + size_t(i)]; };
  auto nearOurEdge = [&](int i, int j) {
    const std::uint8_t value = at(a, i, j);
    for (int y = std::max(j - 1, 0); y <= std::min(j + 1, h - 1); ++y)
      for (int x = std::max(i - 1, 0); x <= std::min(i + 1, w - 1); ++x)
        if (at(a, x, y) != value) return true;
    return false;
  };
  const double mm = 1 / window.pxPerMm;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      d.dark += at(a, i, j);
      if (at(a, i, j) == at(b, i, j) || nearOurEdge(i, j)) continue;
      if (++d.differing <= 5)
        d.where += QStringLiteral(" (%1, %2) %3")
                       .arg(double(window.left) / 10000 + (i + 0.5) * mm, 0, 'f', 2)
                       .arg(double(window.bottom) / 10000 + (h - j - 0.5) * mm, 0, 'f', 2)
                       .arg(at(a, i, j) ? "missing" : "extra");
    }
  return d;
}

QImage expectedLayerPicture(const Board& board, GerberKind kind, const GerberOptions& options,
                            const RasterWindow& window) {
  QImage picture = blankPicture(window);
  LayerPainter(board, kind, options, window, picture).paint();
  return options.mirror ? picture.mirrored(true, false) : picture;
}

}  // namespace tracora
