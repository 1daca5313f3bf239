// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrintPage.h"

#include <QFont>
#include <QLocale>
#include <QPen>
#include <algorithm>
#include <map>
#include <QPainterPath>
#include <cmath>

#include "checks/GroundPlane.h"
#include "checks/PlaneNetCopper.h"
#include "checks/ThermalSpokes.h"
#include "model/PadShape.h"
#include "view/ColourScheme.h"
#include "view/PlanePath.h"
#include "view/ScannedTemplate.h"
#include "view/ShapeBatch.h"
#include "view/ShapePath.h"

namespace tracora {

// The group order decides which copper layer is painted last and whose plane or picture is used.
// Single-side arrangements give one group; Below and SideBySide give one per side. Unticked layers
// are removed, so a group can end up empty.
std::vector<std::vector<int>> printLayerGroups(const PrintSettings& s) {
  using namespace Layer;
  std::vector<std::vector<int>> orders;
  switch (s.arrangement) {
    case PrintArrangement::Side1: orders = {{C2, I2, I1, C1, S2, S1, O}}; break;
    case PrintArrangement::Side2: orders = {{C1, I1, I2, C2, S1, S2, O}}; break;
    case PrintArrangement::Below:
    case PrintArrangement::SideBySide: orders = {{I1, C1, S1, O}, {I2, C2, S2, O}}; break;
  }
  for (auto& group : orders) std::erase_if(group, [&](int code) { return !s.layer(code); });
  return orders;
}

namespace {

// Tiles only group shapes into paths; a bounded grid keeps it cheap however
// large the device is.
constexpr int kBatchSide = 4096;

// Paints one image, a layer group, through the transform `t`. It paints planes or the negative
// background first, then copper, silkscreen, O, holes, masks and the drill plan, inside the board
// clip. Crosses and the frame come last, outside the clip.
class ImagePainter {
 public:
  // `paper` shows through cuts and drill holes.
  ImagePainter(QPainter& p, const Board& b, const PrintSettings& s, const ScreenTransform& t,
               QColor paper = Qt::white, bool discHoles = false)
      : p_(p), b_(b), s_(s), t_(t), paper_(paper), discHoles_(discHoles) {
    // Board y runs upward, so the height is mapped as negative and the rectangle normalised.
    const QPointF a = t.map(0, 0), c = t.map(b.header.width, -double(b.header.height));
    board_ = QRectF(a, c).normalized();
    // The batch grid follows the board's pixel size, clamped to 1..4096 per side.
    batchSize_ = QSize(int(std::clamp(board_.width(), 1.0, double(kBatchSide))),
                       int(std::clamp(board_.height(), 1.0, double(kBatchSide))));
  }

  void paint(const std::vector<int>& group, int maskSide, bool secondMask);

 private:
  // Round-ended tracks and text strokes go out as stroked lines, which a
  // vector device stores in a fraction of the room of their outlines.
  struct Lines {
    // One path per pen width, so each width is drawn with a single pen.
    std::map<double, QPainterPath> byWidth;
    bool add(const ObjectRecord& track, double grow, const ScreenTransform& t) {
      // Only tracks with at least two points and round ends qualify; any other shape returns false
      // and is filled as an outline.
      if (track.type != Kind::Track || track.points.size() < 2 || track.hasFlatStart() || track.hasFlatEnd())
        return false;
      // The width grows on both sides by `grow`, and a negative result is clamped to 0.
      QPainterPath& path = byWidth[std::max(t.length(track.width + 2 * grow), 0.0)];
      path.moveTo(t.map(track.points.front()));
      for (size_t i = 1; i < track.points.size(); ++i) path.lineTo(t.map(track.points[i]));
      return true;
    }
    void draw(QPainter& p, const QColor& colour) const {
      p.save();
      p.setBrush(Qt::NoBrush);
      for (const auto& [width, path] : byWidth) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
      }
      p.restore();
    }
  };

  // Texts are split into their strokes. Outlines are filled first, then stroked lines are drawn
  // over them in the same colour.
  template <class Pred>
  void fill(Pred pred, const QColor& colour, double grow = 0, ShapeUse use = ShapeUse::Object) {
    ShapeBatch batch(batchSize_);
    Lines lines;
    for (const LayoutObject& o : b_.objects) {
      if (!pred(o)) continue;
      if (o.type == Kind::Text) {
        for (const TextStroke& stroke : o.strokes)
          if (!lines.add(stroke, grow, t_)) batch.add(LayoutObject::fromStroke(stroke), grow, use, t_);
      } else if (!lines.add(o, grow, t_)) {
        batch.add(o, grow, use, t_);
      }
    }
    if (!batch.empty()) batch.fill(p_, colour);
    lines.draw(p_, colour);
  }
  bool hasTemplate(int layer) const;
  void drawTemplate(int layer, const QColor& background);
  void groundPlane(int layer);
  void masks(int sideLayer, const QColor& colour);
  void drillHoles(const std::vector<int>& group);
  void drillPlan();
  // A pad's slot: its centre line grown by the drill radius (or by r).
  QPainterPath slotPath(const LayoutObject& o, double r = -1) const {
    ShapePath slot;
    slot.addCapsule(t_.map(double(o.x) - o.slot.x, double(o.y) - o.slot.y),
                    t_.map(double(o.x) + o.slot.x, double(o.y) + o.slot.y), t_.length(r < 0 ? o.size2 : r));
    return slot.path();
  }
  void crossesAndFrame();

  QPainter& p_;
  const Board& b_;
  const PrintSettings& s_;
  ScreenTransform t_;
  QColor paper_;
  bool discHoles_;  // bare holes as discs, as the screen shows them
  QRectF board_;
  QSize batchSize_;
};

// Cutouts, mask-only zones and hidden component texts never paint on a layer; planes and masks
// handle the first two.
bool drawnOnLayer(const LayoutObject& o, int layer) {
  return o.layer == layer && !o.isHiddenComponentText() && !o.isMaskOnlyZone() && !o.cutout;
}

void ImagePainter::paint(const std::vector<int>& group, int maskSide, bool secondMask) {
  const bool negative = s_.negative;
  const QColor white = paper_;
  p_.save();
  // The board clip is grown by one pixel so rounding does not shave off edge objects.
  p_.setClipRect(board_.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
  // The last copper layer of the group with its ground plane on takes the plane; lastCopper is the
  // group's last copper layer.
  int planeLayer = 0, lastCopper = 0;
  for (int layer : group) {
    if (!isCopperLayer(layer)) continue;
    lastCopper = layer;
    if (b_.header.groundPlaneOn(layer)) planeLayer = layer;
  }
  if (planeLayer) {
    groundPlane(planeLayer);
  } else if (negative) {
    QColor colour;
    // In negative without a plane, the board is filled in the last copper layer's colour; copper
    // is then painted in paper colour.
    if (lastCopper) {
      colour = s_.colourOf(lastCopper);
    } else if (s_.solderMask1 || s_.solderMask2) {
      // With no copper but a mask ticked: black in black and white, else mask 1's colour when
      // ticked, else mask 2's.
      colour = s_.blackWhite ? QColor(Qt::black) : s_.solderMask1 ? s_.mask1 : s_.mask2;
    }
    // An invalid colour (no copper, no mask) leaves the board unfilled.
    if (colour.isValid()) p_.fillRect(board_, colour);
    if (lastCopper) drawTemplate(lastCopper, colour);
  } else if (s_.scannedCopy) {
    // The last outer copper layer of the image whose picture is loaded.
    int layer = 0;
    for (int l : group)
      if (hasTemplate(l)) layer = l;
    // In positive, the scanned picture lies on paper colour under the copper.
    if (layer) drawTemplate(layer, white);
  }
  for (int layer : group) {
    if (!isCopperLayer(layer)) continue;
    const QColor c = negative ? white : s_.colourOf(layer);
    // Pads are painted after other objects so they lie on top.
    fill([layer](const LayoutObject& o) { return drawnOnLayer(o, layer) && o.type != Kind::Pad; }, c);
    fill([layer](const LayoutObject& o) { return drawnOnLayer(o, layer) && o.type == Kind::Pad; }, c);
  }
  for (int layer : group)
    if (isSilkscreenLayer(layer))
      fill([layer](const LayoutObject& o) { return drawnOnLayer(o, layer); }, s_.colourOf(layer));
  for (int layer : group)
    if (layer == Layer::O) fill([](const LayoutObject& o) { return drawnOnLayer(o, Layer::O); }, s_.colourOf(Layer::O));
  drillHoles(group);
  // One image carries both masks, mask 1 then mask 2, when there is a single group. With two
  // images, image 1 takes mask 1 and image 2 mask 2. maskSide 0 paints none.
  if (maskSide == 1 && s_.solderMask1) masks(Layer::C1, s_.mask1);
  if ((maskSide == 2 || (maskSide == 1 && !secondMask)) && s_.solderMask2) masks(Layer::C2, s_.mask2);
  if (s_.drillPlan) drillPlan();
  p_.restore();
  // Called after the clip is restored, so crosses can reach past the board.
  crossesAndFrame();
}

bool ImagePainter::hasTemplate(int layer) const {
  // C1 uses picture slot 0, C2 slot 1; other layers have none.
  const int side = layer == Layer::C1 ? 0 : layer == Layer::C2 ? 1 : -1;
  return s_.scannedCopy && side >= 0 && !s_.templates[size_t(side)].isNull();
}

// The template lies under the artwork, inside the board clip. Pictures of
// one bit take the slot's colour (black in black & white) on `background`.
void ImagePainter::drawTemplate(int layer, const QColor& background) {
  if (!hasTemplate(layer)) return;
  const size_t side = layer == Layer::C1 ? 0 : 1;
  const BoardHeader& h = b_.header;
  // The stored resolution is clamped to the accepted dpi range.
  const int resolution = std::clamp(h.templateResolution[side], kTemplateMinDpi, kTemplateMaxDpi);
  const QColor ink = s_.blackWhite ? QColor(Qt::black) : fromWindowsColour(std::uint32_t(h.templateColour[side]));
  drawTemplatePicture(p_, t_, s_.templates[side], resolution, h.templateOffsetX[side], h.templateOffsetY[side], ink,
                      background, board_.toAlignedRect().adjusted(-1, -1, 1, 1));
}

// In positive, the plane is filled in the layer colour over its area (or the whole board), and
// clearances are cut in paper colour. In negative the roles swap. Objects whose net merges with
// the plane get no clearance, and spokes are painted back in the layer colour.
void ImagePainter::groundPlane(int layer) {
  const QColor c = s_.colourOf(layer);
  const PlaneArea area = planeArea(b_);
  if (!s_.negative) {
    if (area.clipped)
      p_.fillPath(planeAreaPath(area, t_), c);
    else
      p_.fillRect(board_, c);
  }
  drawTemplate(layer, s_.negative ? paper_ : c);
  const QColor cut = s_.negative ? c : paper_;
  ShapeBatch cuts(batchSize_), keepOuts(batchSize_), spokes(batchSize_);
  const PlaneNetCopper netCopper = PlaneNetCopper::of(b_);
  for (const LayoutObject& o : b_.objects) {
    if (!isInPlaneOf(o, layer, b_.header) || o.isMaskOnlyZone()) continue;
    if (o.cutout) {
      keepOuts.add(o, 0, ShapeUse::Clearance, t_);
      continue;
    }
    // Objects without clearance, or joined to the plane's net, leave the plane uncut.
    if (o.clearance <= 0 || netCopper.merges(o, layer)) continue;
    cuts.add(o, o.clearance, ShapeUse::Clearance, t_);
    if (hasPlaneSpokes(o, b_.header, layer)) {
      const std::uint8_t mask = spokeMaskFor(o, layer);
      const double rotation = o.type == Kind::Pad ? padRotation(o) : smdRotation(o);
      // Up to eight spokes, each enabled by a position k in the mask.
      for (int k = 1; k <= 8; ++k) {
        if (!spokeOn(mask, k)) continue;
        const auto quad = spokeQuad(o, k, rotation);
        QPointF points[4];
        for (int i = 0; i < 4; ++i) points[i] = t_.map(quad[size_t(i)].x, quad[size_t(i)].y);
        // The quad goes into the batch tile of its first corner.
        spokes.tileAt(points[0]).addPolygon(points, 4);
      }
    }
  }
  cuts.fill(p_, cut);
  keepOuts.fill(p_, cut);
  // In negative with a limited plane area, everything outside the plane is painted in the cut
  // colour as well.
  if (area.clipped && s_.negative) p_.fillPath(outsidePlanePath(area, t_, board_), cut);
  p_.save();
  // Spokes are clipped to the plane area so they do not poke past its edge.
  if (area.clipped) p_.setClipPath(planeAreaPath(area, t_), Qt::IntersectClip);
  spokes.fill(p_, c);
  p_.restore();
}

void ImagePainter::masks(int side, const QColor& maskColour) {
  // In negative, openings are paper-coloured; in black and white they are black.
  const QColor c = s_.negative ? paper_ : s_.blackWhite ? QColor(Qt::black) : maskColour;
  // Vias count on either side, whatever their layer.
  auto onSide = [side](const LayoutObject& o) { return o.layer == side || o.isVia(); };
  // Four passes, each with its own growth: through-hole pads and vias, SMD pads, other objects,
  // and mask-only zones with no growth.
  fill([&](const LayoutObject& o) { return s_.maskPads && o.type == Kind::Pad && onSide(o) && o.getsSolderMaskOpening(); },
       c, s_.maskPadGrow, ShapeUse::Clearance);
  fill([&](const LayoutObject& o) { return s_.maskSmdPads && o.type == Kind::Smd && o.layer == side && o.getsSolderMaskOpening(); },
       c, s_.maskSmdGrow, ShapeUse::Clearance);
  fill([&](const LayoutObject& o) {
    return s_.maskOthers && !o.isPadLike() && o.layer == side && o.getsSolderMaskOpening() && !o.isMaskOnlyZone();
  }, c, s_.maskOtherGrow, ShapeUse::Clearance);
  fill([&](const LayoutObject& o) { return s_.maskOthers && o.isMaskOnlyZone() && o.layer == side; }, c, 0,
       ShapeUse::Clearance);
}

// Holes belong to pads on the group's copper layers with a drill radius size2 above 0.
void ImagePainter::drillHoles(const std::vector<int>& group) {
  p_.save();
  p_.setPen(Qt::NoPen);
  for (int layer : group) {
    if (!isCopperLayer(layer)) continue;
    const QColor layerColour = s_.colourOf(layer);
    const QColor disc = s_.negative ? layerColour : paper_;
    const QColor ring = s_.negative ? paper_ : layerColour;
    for (const LayoutObject& o : b_.objects) {
      if (o.type != Kind::Pad || o.layer != layer || o.size2 <= 0) continue;
      const QPointF c = t_.map(o.x, o.y);
      // Bare holes are drawn as an outline of radius size1 with an X of half that radius, unless
      // discHoles_ asks for discs.
      if (o.isBareHole() && !discHoles_) {
        const double r = t_.length(o.size1), h = r / 2;
        p_.setBrush(Qt::NoBrush);
        // A pen width of 0 is Qt's cosmetic one-pixel pen.
        p_.setPen(QPen(ring, 0));
        if (o.hasSlot())
          p_.drawPath(slotPath(o, o.size1));
        else
          p_.drawEllipse(c, r, r);
        p_.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
        p_.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
        // The pen is cleared again so the disc branches fill without an outline.
        p_.setPen(Qt::NoPen);
      } else if (o.hasSlot()) {
        p_.setBrush(disc);
        p_.drawPath(slotPath(o));
      } else {
        // size2 is the radius, so the disc is 2 × size2 across.
        const double r = t_.length(o.size2);
        p_.setBrush(disc);
        p_.drawEllipse(c, r, r);
      }
    }
  }
  p_.restore();
}

void ImagePainter::drillPlan() {
  const QColor c = s_.blackWhite ? QColor(Qt::black) : s_.drillPlanColour;
  p_.save();
  p_.setPen(QPen(c, 0));
  QFont font(QStringLiteral("Arial"));
  // The text height is scaled from board units to pixels, and is at least 1 pixel.
  font.setPixelSize(std::max(1, int(std::lround(t_.length(s_.drillPlanTextHeight)))));
  p_.setFont(font);
  // Each hole gets an X whose arms reach 3000 board units from its centre.
  const double arm = t_.length(3000);
  for (const LayoutObject& o : b_.objects) {
    if (o.type != Kind::Pad || o.size2 <= 0 || !(isCopperLayer(o.layer) || o.layer == Layer::O)) continue;
    const QPointF m = t_.map(o.x, o.y);
    p_.drawLine(m + QPointF(-arm, -arm), m + QPointF(arm, arm));
    p_.drawLine(m + QPointF(-arm, arm), m + QPointF(arm, -arm));
    auto shown = [&](double units) {
      const double mm = units / 10000.0;
      // 10000 units per mm; mm show two decimals, mil one (mm × 1000 / 25.4).
      return s_.drillPlanInMil ? QString::number(mm * 1000 / 25.4, 'f', 1) : QString::number(mm, 'f', 2);
    };
    // The label shows the diameter: size2 = 4000 gives "0.80" mm, or "31.5" mil.
    QString label = shown(2.0 * o.size2);
    if (o.hasSlot()) {
      // A slot: its outline, labelled width x overall length.
      p_.setBrush(Qt::NoBrush);
      p_.drawPath(slotPath(o));
      // Slot length is the diameter plus twice the slot's half-vector: size2 4000 with slot (3000,
      // 4000) gives "0.80 x 1.80".
      label += QStringLiteral(" x ") + shown(2.0 * (o.size2 + std::hypot(double(o.slot.x), double(o.slot.y))));
    }
    const double w = p_.fontMetrics().horizontalAdvance(label);
    // The label is centred above the X, its baseline raised by the font's descent.
    p_.drawText(QPointF(m.x() - w / 2, m.y() - arm - p_.fontMetrics().descent()), label);
  }
  p_.restore();
}

void ImagePainter::crossesAndFrame() {
  p_.save();
  p_.setBrush(Qt::NoBrush);
  if (s_.crosses) {
    // Cross arms reach 100000 board units from each board corner, drawn 1000 units wide with flat
    // caps.
    p_.setPen(QPen(Qt::black, std::max(t_.length(1000), 0.0), Qt::SolidLine, Qt::FlatCap));
    const double arm = t_.length(100000);
    for (const QPointF& c : {board_.topLeft(), board_.topRight(), board_.bottomLeft(), board_.bottomRight()}) {
      p_.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
      p_.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
    }
  }
  if (s_.frame) {
    // The frame uses a cosmetic one-pixel pen, whatever the scale.
    p_.setPen(QPen(Qt::black, 0));
    p_.drawRect(board_);
  }
  p_.restore();
}

void paintInfoLine(QPainter& p, const PrintSettings& s, const PrintDevice& d, const QDateTime& now) {
  const double height = d.printable.height();
  // The bar's height is 1/60 of the printable height; 6543 pixels of A4 space at 600 dpi give a
  // 109-pixel bar at the bottom.
  const int a = std::max(1, int(std::lround(height / 60)));
  const QRectF box(0, height - a, d.printable.width(), a);
  p.save();
  p.setPen(QPen(Qt::black, std::max(1.0, std::round(0.05 * a))));
  p.setBrush(Qt::NoBrush);
  p.drawRect(box);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(1, int(std::lround(0.8 * a))));
  p.setFont(font);
  const int margin = int(std::lround(0.3 * a));
  const QRectF inner = box.adjusted(margin, 0, -margin, 0);
  // Left: the info text with the print scale as a percentage, 100 / scale, so scale 2 shows "50
  // %". Right: the date and time in the locale's short format.
  p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
             s.infoText + QStringLiteral(" - %1 %").arg(std::lround(100 / s.scale)));
  p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, QLocale().toString(now, QLocale::ShortFormat));
  p.restore();
}

}  // namespace

void paintPrintPage(QPainter& p, const Board& board, const PrintSettings& s, const PrintDevice& d,
                    const QDateTime& now) {
  p.save();
  // Antialiasing is off, so edges print as solid device pixels.
  p.setRenderHint(QPainter::Antialiasing, false);
  if (s.infoLine) paintInfoLine(p, s, d, now);
  const double zoom = printZoom(s, d.dpiX);
  // Calibration stretches each axis, and dpiY / dpiX corrects devices whose pixels are not square.
  const QTransform base = QTransform::fromScale(s.calibrationX, s.calibrationY * d.dpiY / d.dpiX);
  // Board size and gaps in print units (µm).
  const double w = board.header.width * 0.1, h = board.header.height * 0.1;
  const double gap = s.tileDistanceMm * 1000, sideGap = 10000;
  const auto groups = printLayerGroups(s);
  const bool below = s.arrangement == PrintArrangement::Below;
  const bool beside = s.arrangement == PrintArrangement::SideBySide;
  const int tilesX = std::clamp(s.tilesX, 1, 20), tilesY = std::clamp(s.tilesY, 1, 20);
  for (int r = 0; r < tilesY; ++r) {
    for (int c = 0; c < tilesX; ++c) {
      // Columns step left by board width plus gap, and by a further board plus 10 mm for side by
      // side. For w = 100000 and gap 5000, column 1 starts at positionX - 105000.
      double ox = s.positionX - (w + gap) * c - (beside ? c * (w + sideGap) : 0);
      double oy = s.positionY + (h + gap) * r + (below ? r * (h + sideGap) : 0);
      for (size_t image = 0; image < groups.size(); ++image) {
        // The second image of a tile is offset by a board plus 10 mm, below or beside the first.
        if (image == 1) {
          if (below) oy += h + sideGap;
          if (beside) ox -= w + sideGap;
        }
        ScreenTransform t;
        t.zoom = zoom;
        // Print units × 10 are board units, and the zoom turns them into device pixels.
        t.offsetX = ox * 10 * zoom;
        t.offsetY = -oy * 10 * zoom;
        QTransform mirror;
        // The second image is mirrored when exactly one of mirror and mirrorSide2 holds; the first
        // follows mirror alone.
        const bool mirrored = s.mirror != (image == 1 && s.mirrorSide2);
        if (mirrored) {
          const double cx = t.map(board.header.width / 2.0, 0).x();
          // Reflection about the board's centre column: x becomes 2 × cx - x.
          mirror = QTransform(-1, 0, 0, 1, 2 * cx, 0);
        }
        p.save();
        // The mirror acts in the board's pixel coordinates before calibration, then everything is
        // combined with the painter's transform.
        p.setTransform(mirror * base, true);
        const int maskSide = groups.size() == 1 ? 1 : int(image) + 1;
        ImagePainter(p, board, s, t).paint(groups[image], maskSide, groups.size() > 1);
        p.restore();
      }
    }
  }
  p.restore();
}

// Paints the visible layers once, unscaled by print settings, for vector export. Side2 gives a
// single group, and maskSide 0 leaves the masks out. Holes are discs in v.holes on a background
// filled first.
void paintVectorPicture(QPainter& p, const Board& board, const VectorPicture& v) {
  PrintSettings s;
  s.layers = v.layers;
  s.colours = v.colours;
  s.infoLine = false;
  s.positionX = 0;
  s.positionY = 0;
  s.arrangement = PrintArrangement::Side2;  // C2 at the bottom, as the screen with C1 active
  ScreenTransform t;
  t.zoom = v.zoom;
  p.save();
  // Unlike the printed page, vector pictures are antialiased.
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(QRectF(0, 0, board.header.width * v.zoom, board.header.height * v.zoom), v.background);
  for (const auto& group : printLayerGroups(s)) ImagePainter(p, board, s, t, v.holes, true).paint(group, 0, false);
  p.restore();
}

}  // namespace tracora
