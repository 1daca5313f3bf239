// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/Compositing.h"

#include <algorithm>

namespace tracora {

// Clips the area to the picture first, so any rectangle is accepted. XOR with 0x00FFFFFF flips the
// three colour bytes and leaves the alpha byte alone, so 0xFF204080 becomes 0xFFDFBF7F, and a
// second call on the same area restores the picture. Each scanline is read as QRgb, which assumes
// a 32-bit format.
void invertArea(QImage& picture, const QRect& area) {
  const QRect r = area.intersected(picture.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) line[x] ^= 0x00FFFFFFu;
  }
}

// On a light background this inversion and the one in end() bracket the plus pass, so the two
// calls must be paired. On a dark background both do nothing and plus paints straight onto the
// picture.
void TransparentPass::begin() {
  if (!dark_) invertArea(picture_, area_);
}

void TransparentPass::end() {
  if (!dark_) invertArea(picture_, area_);
}

// The mask is read as 32-bit QRgb at the same coordinates as the picture, and only the region
// inside picture, mask and area is touched. Cover is 255 minus the mask's alpha: an alpha of 0
// gives the plane colour, 255 (a cut) keeps the picture, and values in between blend linearly with
// truncating integer division. Example: picture red 0, plane red 200, mask alpha 128 gives cover
// 127 and red 0 + 200*127/255 = 99. Written pixels are opaque.
void layPlane(QImage& picture, const QImage& mask, const QColor& plane, const QRect& area) {
  const QRect r = area.intersected(picture.rect()).intersected(mask.rect());
  if (r.isEmpty()) return;
  const int pr = plane.red(), pg = plane.green(), pb = plane.blue();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* d = reinterpret_cast<QRgb*>(picture.scanLine(y));
    const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      const int cover = 255 - qAlpha(m[x]);
      if (cover == 0) continue;
      if (cover == 255) {
        d[x] = qRgb(pr, pg, pb);
        continue;
      }
      const QRgb v = d[x];
      d[x] = qRgb(qRed(v) + (pr - qRed(v)) * cover / 255, qGreen(v) + (pg - qGreen(v)) * cover / 255,
                  qBlue(v) + (pb - qBlue(v)) * cover / 255);
    }
  }
}

// Converting src to premultiplied means each channel is already scaled by its alpha, so
// antialiased edges subtract less. dst is converted only when it is not one of the three 32-bit
// formats read below. Only the top-left region common to both images is processed. dst keeps its
// alpha. Example: 100 minus 70 gives 30, and 100 minus 120 clamps to 0.
void subtractImage(QImage& dst, const QImage& src) {
  const QImage s = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (dst.format() != QImage::Format_ARGB32_Premultiplied && dst.format() != QImage::Format_RGB32 &&
      dst.format() != QImage::Format_ARGB32)
    dst = dst.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = std::min(dst.width(), s.width()), h = std::min(dst.height(), s.height());
  for (int y = 0; y < h; ++y) {
    auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
    const auto* p = reinterpret_cast<const QRgb*>(s.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (qAlpha(p[x]) == 0) continue;
      d[x] = qRgba(std::max(qRed(d[x]) - qRed(p[x]), 0), std::max(qGreen(d[x]) - qGreen(p[x]), 0),
                   std::max(qBlue(d[x]) - qBlue(p[x]), 0), qAlpha(d[x]));
    }
  }
}

}  // namespace tracora
