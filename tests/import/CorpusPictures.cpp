// SPDX-License-Identifier: GPL-3.0-or-later
#include "CorpusPictures.h"

#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "GerbvReader.h"
#include "checks/ObjectBounds.h"
#include "fab/LayerPicture.h"

namespace tracora::test {

// Paints imported layout objects at the scale and origin of a gerbv export, and counts the drawn
// pixels of gerbv's own export of a file, so tests can compare the two. objectsExtent feeds
// windowAround, and the window it returns both sizes the blank picture and sets the transform in
// importedPicture. Here the extent grows from an empty outline by each object's bounds, so an
// empty list gives back Rect::noOutline().
Rect objectsExtent(const std::vector<LayoutObject>& objects) {
  GeometryContext context;
  Rect extent = Rect::noOutline();
  for (const LayoutObject& o : objects) {
    const Rect r = bounds(o, context);
    // A line's box has no area and still counts.
    if (r.minX > r.maxX) continue;
    extent = {std::min(extent.minX, r.minX), std::min(extent.minY, r.minY), std::max(extent.maxX, r.maxX),
              std::max(extent.maxY, r.maxY)};
  }
  return extent;
}

PictureWindow windowAround(const Rect& extent, double pxPerMm, int maxSidePx, int marginPx) {
  std::int64_t minX = extent.minX, minY = extent.minY, maxX = extent.maxX, maxY = extent.maxY;
  // An empty extent becomes a point at the origin, so the window holds only the margin.
  if (minX > maxX) minX = minY = maxX = maxY = 0;
  const double longer = double(std::max(maxX - minX, maxY - minY)) / 10000.0;  // mm
  // gerbv takes whole dots per inch.
  if (longer * pxPerMm > maxSidePx - 40) pxPerMm = std::floor((maxSidePx - 40) / std::max(longer, 1.0) * 25.4) / 25.4;
  PictureWindow w;
  w.pxPerMm = pxPerMm;
  w.marginPx = marginPx;
  const double margin = w.marginPx * w.unitsPerPx();
  w.left = minX - std::int64_t(std::lround(margin));
  w.bottom = minY - std::int64_t(std::lround(margin));
  w.widthPx = int(std::lround(double(maxX - minX) / w.unitsPerPx())) + 2 * w.marginPx;
  w.heightPx = int(std::lround(double(maxY - minY) / w.unitsPerPx())) + 2 * w.marginPx;
  return w;
}

PictureWindow windowAround(const std::vector<LayoutObject>& objects, double pxPerMm, int maxSidePx, int marginPx) {
  return windowAround(objectsExtent(objects), pxPerMm, maxSidePx, marginPx);
}

QImage importedPicture(const std::vector<LayoutObject>& objects, const PictureWindow& window) {
  QImage picture = blankPicture(window);
  ScreenTransform t;
  t.zoom = window.pxPerMm / 10000;
  // Rows run down from the top, so the vertical offset comes from the top edge, which is the
  // bottom plus the picture height in file units.
  const double top = double(window.bottom) + window.heightPx * window.unitsPerPx();
  t.offsetX = double(window.left) * t.zoom;
  t.offsetY = -top * t.zoom;
  paintImportedObjects(picture, objects, t);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // gerbv draws a track thinner than a pixel one pixel wide.
  painter.setPen(QPen(Qt::white, 0));
  for (const LayoutObject& o : objects) {
    // Tracks at least a pixel wide were already painted to scale.
    if (o.type != Kind::Track || t.length(o.width) >= 1 || o.points.size() < 2) continue;
    QPolygonF line;
    for (PointF p : o.points) line << t.map(p);
    painter.drawPolyline(line);
  }
  return picture;
}

long gerbvDarkPixelsOfWholeFile(const QString& path, QString* log) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("whole.png"));
  // A file of another program may draw gerbv's complaints; its picture counts.
  if (!runGerbv({"-x", "png", "-B", "0", "-D", "254", "-b", "#000000", "-f", "#FFFFFFFF", "-o", png, path}, log,
                GerbvComplaints::Allow))
    return -1;
  const QImage grey = QImage(png).convertToFormat(QImage::Format_Grayscale8);
  if (grey.isNull()) return -1;
  long dark = 0;
  for (int j = 0; j < grey.height(); ++j) {
    const uchar* row = grey.constScanLine(j);
    // Counts pixels brighter than mid grey, which are the drawn ones on the black background.
    for (int i = 0; i < grey.width(); ++i) dark += row[i] > 127;
  }
  return dark;
}

}  // namespace tracora::test
