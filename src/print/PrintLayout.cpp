// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrintLayout.h"

#include <cmath>

#include "checks/ObjectBounds.h"
#include "model/GeometryContext.h"

namespace tracora {

namespace {

// An object prints when its layer is ticked, or when a ticked mask or the drill plan draws it
// anyway. A mask opening needs the mask's copper side or a via, and the drill plan needs a pad
// with a hole on copper or O.
bool printed(const LayoutObject& o, const PrintSettings& s) {
  if (!isValidLayer(o.layer) || o.isHiddenComponentText()) return false;
  if (s.layer(o.layer)) return true;
  // Solder-mask openings and the drill plan draw objects of unticked layers too.
  if (s.solderMask1 && (o.layer == Layer::C1 || o.isVia()) && (o.getsSolderMaskOpening() || o.isMaskOnlyZone()))
    return true;
  if (s.solderMask2 && (o.layer == Layer::C2 || o.isVia()) && (o.getsSolderMaskOpening() || o.isMaskOnlyZone()))
    return true;
  return s.drillPlan && o.type == Kind::Pad && o.size2 > 0 && (isCopperLayer(o.layer) || o.layer == Layer::O);
}

// Below and SideBySide print both sides as two images; the other arrangements print one.
bool twoImages(const PrintSettings& s) {
  return s.arrangement == PrintArrangement::Below || s.arrangement == PrintArrangement::SideBySide;
}

}  // namespace

// Bounds are gathered in board units and turned into print units only at the end.
QRectF printedObjectsExtent(const Board& board, const PrintSettings& s) {
  const GeometryContext context = GeometryContext::forBoard(board.header);
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const LayoutObject& o : board.objects) {
    if (!printed(o, s)) continue;
    const Rect r = bounds(o, context);
    // Inverted bounds mark an object without an outline, which would otherwise widen the extent.
    if (r.minX > r.maxX || r.minY > r.maxY) continue;  // no outline
    if (!any) {
      minX = r.minX, minY = r.minY, maxX = r.maxX, maxY = r.maxY;
      any = true;
    } else {
      minX = std::min(minX, double(r.minX));
      minY = std::min(minY, double(r.minY));
      maxX = std::max(maxX, double(r.maxX));
      maxY = std::max(maxY, double(r.maxY));
    }
  }
  // A null rectangle when nothing prints, which centredPosition tests with isNull.
  if (!any) return {};
  // Board units to print units, mirrored about the board's centre.
  const double w = board.header.width * 0.1, h = board.header.height * 0.1;
  // A factor of 0.1 turns board units into µm.
  double x0 = minX * 0.1, x1 = maxX * 0.1;
  // Mirroring reflects about the board's width: with w = 100000, the span 10000..30000 becomes
  // 70000..90000.
  if (s.mirror) std::tie(x0, x1) = std::pair(w - x1, w - x0);
  const double gap = s.tileDistanceMm * 1000;
  const int tx = std::clamp(s.tilesX, 1, 20), ty = std::clamp(s.tilesY, 1, 20);
  // Extra tiles extend to the right by the board width plus the gap each, and downward (smaller y)
  // likewise. Tile counts are clamped to 1..20, as when painting.
  x1 += (tx - 1) * (w + gap);
  const double y1 = maxY * 0.1, y0 = minY * 0.1 - (ty - 1) * (h + gap);
  return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

QPointF centredPosition(const Board& board, const PrintSettings& s, QSizeF printableMm) {
  // Board micrometres that fill the printable area at this scale and calibration.
  const double areaW = printableMm.width() * 1000 * s.scale / s.calibrationX;
  const double areaH = printableMm.height() * 1000 * s.scale / s.calibrationY;
  const double w = board.header.width * 0.1, h = board.header.height * 0.1;
  // These cases centre the whole tiled artwork (with the second image and its 10 mm gap) rather
  // than the printed objects.
  if (s.frame || s.crosses || twoImages(s)) {
    const int tx = std::clamp(s.tilesX, 1, 20), ty = std::clamp(s.tilesY, 1, 20);
    const double gap = s.tileDistanceMm * 1000;
    double aw = tx * w + (tx - 1) * gap, ah = ty * h + (ty - 1) * gap;
    if (s.arrangement == PrintArrangement::SideBySide) aw += tx * (w + 10000);
    if (s.arrangement == PrintArrangement::Below) ah += ty * (h + 10000);
    // For areaW 190000 and an artwork 100000 wide, x is -45000.
    return {-(areaW - aw) / 2, (areaH - ah) / 2};
  }
  const QRectF e = printedObjectsExtent(board, s);
  // When no object prints, the single board outline is centred.
  if (e.isNull()) return {-(areaW - w) / 2, (areaH - h) / 2};
  // The extent's top is its largest y (y up).
  return {e.left() - (areaW - e.width()) / 2, e.bottom() + (areaH - e.height()) / 2};
}

// At 300 dpi there are about 11.81 pixels per mm, so a 100 mm board gives 1181 pixels; side by
// side gives 2 × 100 + 10 = 210 mm, or 2480 pixels.
QSize clipboardPictureSize(const Board& board, const PrintSettings& s) {
  const double pxPerMm = kClipboardDpi / 25.4;
  double wMm = board.header.width / 10000.0, hMm = board.header.height / 10000.0;
  if (s.arrangement == PrintArrangement::SideBySide) wMm = 2 * wMm + 10;
  if (s.arrangement == PrintArrangement::Below) hMm = 2 * hMm + 10;
  // Each side is at least one pixel, so an empty board still gives a valid size.
  return {std::max(1, int(std::lround(wMm * pxPerMm))), std::max(1, int(std::lround(hMm * pxPerMm)))};
}

QImage clipboardPicture(const Board& board, const PrintSettings& settings) {
  // The limit counts 3 bytes per pixel, as in the 24-bit format created below.
  const QSize size = clipboardPictureSize(board, settings);
  // A clipboard picture above 1 GB would starve the machine and every
  // program the user pastes it into.
  if (double(size.width()) * size.height() * 3 > kClipboardPictureLimit) return {};
  QImage image(size, QImage::Format_RGB888);
  if (image.isNull()) return {};
  image.fill(Qt::white);
  // A copy of the settings puts the artwork at the origin with one tile, no info line and no
  // calibration, matching the size computed above.
  PrintSettings s = settings;
  s.positionX = 0;
  s.positionY = 0;
  s.tilesX = s.tilesY = 1;
  s.infoLine = false;
  s.calibrationX = s.calibrationY = 1;
  PrintDevice d;
  d.dpiX = d.dpiY = kClipboardDpi;
  d.printable = QSizeF(size);
  QPainter p(&image);
  paintPrintPage(p, board, s, d);
  p.end();
  // 300 dpi is about 11811 dots per metre, so pasted pictures keep their physical size.
  image.setDotsPerMeterX(int(std::lround(kClipboardDpi / 0.0254)));
  image.setDotsPerMeterY(int(std::lround(kClipboardDpi / 0.0254)));
  return image;
}

}  // namespace tracora
