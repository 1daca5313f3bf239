// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PhotoCommand.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "io/AtomicFileWrite.h"
#include "io/ProjectFile.h"
#include "view/PhotoView.h"

namespace tracora {

// Reads the project and renders the active board's photo view into an image sized from the board.
// The image is encoded as PNG in memory and written atomically only after encoding succeeded. A
// readable project without a usable board gives 1, not 2.
int runPhotoCommand(const QString& path, const QString& picturePath, bool bottom) {
  ReadResult result = readProjectFile(path);
  if (!result.ok()) {
    // Carriage returns in the reason become line breaks.
    std::fprintf(stderr, "tracora: %s\n", qPrintable(QString(result.error).replace('\r', '\n')));
    return 2;
  }
  Project project;
  applyLoadedProject(project, std::move(*result.project), false);
  const Board* board = project.active();
  // A zero or negative width or height would give an empty image, so it is refused here.
  if (!board || board->header.width <= 0 || board->header.height <= 0) {
    std::fputs("tracora: the project has no board to show\n", stderr);
    return 1;
  }
  // 20 pixels per mm, the longer side at most 4000 pixels.
  const double longer = std::max(board->header.width, board->header.height);
  // A board of 100000 by 50000 units gets zoom 0.002 and 200 by 100 pixels. At 3000000 units the
  // cap gives 4000/3000000, so the longer side is 4000 pixels.
  const double zoom = std::min(0.002, 4000.0 / longer);
  // Rounded up so that a fractional pixel at the right and bottom edges is kept.
  const QSize size(int(std::ceil(board->header.width * zoom)), int(std::ceil(board->header.height * zoom)));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  Scene scene;
  scene.objects = &board->objects;
  scene.header = &board->header;
  scene.target = RenderTarget::ExternalCanvas;
  PhotoOptions options;
  options.bottom = bottom;
  // No offset: board coordinate 0,0 falls on the image's top-left pixel.
  paintPhotoScene(image, scene, options, ScreenTransform{zoom, 0, 0});
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Converted to RGB32 so the PNG carries no alpha channel.
  if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG")) {
    std::fputs("tracora: the picture could not be encoded\n", stderr);
    return 1;
  }
  QString error;
  if (!writeFileAtomically(picturePath, bytes, &error)) {
    std::fprintf(stderr, "tracora: %s: %s\n", qPrintable(picturePath), qPrintable(error));
    return 1;
  }
  return 0;
}

}  // namespace tracora
