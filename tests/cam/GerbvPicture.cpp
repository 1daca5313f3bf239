// SPDX-License-Identifier: GPL-3.0-or-later
#include "GerbvPicture.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "GerbvReader.h"

namespace tracora::test {
namespace {

// gerbv takes at most 20 characters for a pair of inch values.
QString inches(double units) { return QString::number(units / 254000.0, 'f', 5); }
// gerbv cuts a fraction of a pixel off the picture size: the size is
// rounded up to the next digit.
QString inchesUp(double units) { return QString::number(std::ceil(units / 254000.0 * 1e5) / 1e5, 'f', 5); }

}  // namespace

QImage gerbvPicture(const QString& gerberPath, const PictureWindow& window, QString* log,
                    GerbvComplaints complaints) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("layer.png"));
  const double unitsPerPx = window.unitsPerPx();
  const bool ok = runGerbv({"-x", "png", "-B", "0", "-D", QString::number(window.pxPerMm * 25.4, 'f', 4), "-O",
                            inches(double(window.left)) + "x" + inches(double(window.bottom)), "-W",
                            inchesUp(window.widthPx * unitsPerPx) + "x" + inchesUp(window.heightPx * unitsPerPx),
                            "-b", "#000000", "-f", "#FFFFFFFF", "-o", png, gerberPath},
                           log, complaints);
  return ok ? QImage(png).convertToFormat(QImage::Format_RGB32) : QImage();
}

bool gerbvExtent(const QString& path, double pxPerMm, std::int64_t originX, std::int64_t originY, Rect* extent, QString* log,
                 GerbvComplaints complaints) {
  QTemporaryDir dir;
  const QString dpi = QString::number(pxPerMm * 25.4, 'f', 4);
  // Without a window gerbv sizes the picture from the origin (its box's
  // lower left corner unless given) to the box's upper right corner.
  auto pictureSize = [&](const QStringList& origin, QSize* size) {
    const QString png = dir.filePath(QStringLiteral("extent.png"));
    QFile::remove(png);
    if (!runGerbv(QStringList{"-x", "png", "-B", "0", "-D", dpi} + origin +
                      QStringList{"-b", "#000000", "-f", "#FFFFFFFF", "-o", png, path},
                  log, complaints))
      return false;
    *size = QImageReader(png).size();
    return size->isValid() && !size->isEmpty();
  };
  QSize box, fromOrigin;
  if (!pictureSize({}, &box) ||
      !pictureSize({"-O", inches(double(originX)) + "x" + inches(double(originY))}, &fromOrigin))
    return false;
  const double unitsPerPx = 10000.0 / pxPerMm;
  const double right = double(originX) + fromOrigin.width() * unitsPerPx;
  const double top = double(originY) + fromOrigin.height() * unitsPerPx;
  extent->minX = std::int32_t(std::lround(right - box.width() * unitsPerPx));
  extent->minY = std::int32_t(std::lround(top - box.height() * unitsPerPx));
  extent->maxX = std::int32_t(std::lround(right));
  extent->maxY = std::int32_t(std::lround(top));
  return true;
}

}  // namespace tracora::test
