// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ListPreview.h"

#include <algorithm>

#include "checks/ObjectBounds.h"
#include "view/PaintScene.h"

namespace tracora {

ScreenTransform previewTransform(const Rect& r, QSize box) {
  // The box less 5 pixels per side; w and h are at least one unit so a point-sized list does not
  // divide by zero.
  const double a = box.width() - 10, b = box.height() - 10;
  const double w = std::max(double(r.maxX) - r.minX, 1.0), h = std::max(double(r.maxY) - r.minY, 1.0);
  // E.g. extent 1000 by 500 in a 110 by 60 box: a = 100, b = 50, scale 0.1, offsets 5 and 5. A box
  // under 10 pixels would give a negative scale without the lower bound.
  const double scale = std::max(std::min(a / w, b / h), 0.00001);
  const int offsetX = (box.width() - int(w * scale)) / 2;
  const int offsetY = (box.height() - int(h * scale)) / 2;
  // pixel x = (x - minX) * scale + offsetX, pixel y = (maxY - y) * scale + offsetY
  return {scale, r.minX * scale - offsetX, -r.maxY * scale - offsetY};
}

QImage drawListPreview(const ObjectList& list, QSize box, const ColourScheme& scheme, const BoardHeader* header) {
  QImage picture(box, QImage::Format_ARGB32_Premultiplied);
  BoardHeader shown;
  // Without a header all seven layers are shown; the other header fields keep their defaults.
  shown.layerVisible = {1, 1, 1, 1, 1, 1, 1};
  const BoardHeader& h = header ? *header : shown;
  const Rect extent = listBounds(list, false, GeometryContext::forBoard(h));
  Scene scene;
  scene.objects = &list;
  scene.header = &h;
  scene.scheme = scheme;
  scene.target = RenderTarget::DialogPreview;
  scene.grid.visible = false;
  paintScene(picture, scene, previewTransform(extent, box));
  return picture;
}

}  // namespace tracora
