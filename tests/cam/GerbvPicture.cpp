// SPDX-License-Identifier: GPL-3.0-or-later
#include "GerbvPicture.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "GerbvReader.h"

namespace tracora::test {
namespace {

// One byte per pixel: 1 where the grey level is above the middle.
std::vector<std::uint8_t> darkPixels(const QImage& picture) {
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  std::vector<std::uint8_t> out(size_t(grey.width()) * size_t(grey.height()));
  for (int j = 0; j < grey.height(); ++j) {
    const uchar* row = grey.constScanLine(j);
    for (int i = 0; i < grey.width(); ++i) out[size_t(j) * size_t(grey.width()) + size_t(i)] = row[i] > 127;
  }
  return out;
}

// gerbv takes at most 20 characters for a pair of inch values.
QString inches(double units) { return QString::number(units / 254000.0, 'f', 5); }
// gerbv cuts a fraction of a pixel off the picture size: the size is
// rounded up to the next digit.
QString inchesUp(double units) { return QString::number(std::ceil(units / 254000.0 * 1e5) / 1e5, 'f', 5); }

}  // namespace

PictureWindow PictureWindow::ofBoard(const OutputFrame& frame, double pxPerMm, int marginPx) {
  std::int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
  for (const OutputPoint& c : frame.boardCorners()) {
    const std::int64_t x = frame.mirrorX(c.x);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  PictureWindow w;
  w.pxPerMm = pxPerMm;
  w.marginPx = marginPx;
  const double margin = marginPx * w.unitsPerPx();
  w.left = minX - std::int64_t(std::lround(margin));
  w.bottom = minY - std::int64_t(std::lround(margin));
  w.widthPx = int(std::lround(double(maxX - minX) / w.unitsPerPx())) + 2 * marginPx;
  w.heightPx = int(std::lround(double(maxY - minY) / w.unitsPerPx())) + 2 * marginPx;
  return w;
}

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

QImage blankPicture(const PictureWindow& window) {
  QImage picture(window.widthPx, window.heightPx, QImage::Format_RGB32);
  picture.fill(Qt::black);
  return picture;
}

PictureDifference compareAwayFromEdges(const QImage& ours, const QImage& gerbv, const PictureWindow& window) {
  PictureDifference d;
  const int w = ours.width(), h = ours.height();
  d.compared = long(w) * h;
  if (gerbv.size() != ours.size()) {
    d.differing = d.compared;
    d.where = QStringLiteral(" gerbv's picture is %1 x %2 pixels, ours %3 x %4")
                  .arg(gerbv.width()).arg(gerbv.height()).arg(w).arg(h);
    return d;
  }
  const std::vector<std::uint8_t> a = darkPixels(ours), b = darkPixels(gerbv);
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

}  // namespace tracora::test
