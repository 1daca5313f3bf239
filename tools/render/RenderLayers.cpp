// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the active board of a project once for every layer as the active
// layer, so the draw order that follows the active layer can be looked at.
//
//   tracora-render FILE OUTDIR [WIDTH HEIGHT]
//
// Writes OUTDIR/layer-C1.png ... without any display.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "io/ProjectFile.h"
#include "model/GeometryBounds.h"
#include "model/SpatialIndex.h"
#include "view/PaintScene.h"
#include "view/Viewport.h"

using namespace tracora;

int main(int argc, char** argv) {
  // Set before QGuiApplication is constructed, so rendering needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: tracora-render FILE OUTDIR [WIDTH HEIGHT]\n");
    return 2;
  }
  // atoi yields 0 for text that is not a number, which then fails the size check below.
  const int width = argc == 5 ? std::atoi(argv[3]) : 1280;
  const int height = argc == 5 ? std::atoi(argv[4]) : 800;
  if (width < 16 || height < 16 || width > 10000 || height > 10000) {
    std::fprintf(stderr, "tracora-render: picture size out of range\n");
    return 2;
  }
  ReadResult read = readProjectFile(QString::fromLocal8Bit(argv[1]));
  if (!read.ok()) {
    // Carriage returns in the error are turned into newlines for terminal output.
    std::fprintf(stderr, "tracora-render: %s\n", qPrintable(read.error.replace('\r', '\n')));
    return 1;
  }
  Project project;
  applyLoadedProject(project, std::move(*read.project), false);
  const Board& board = *project.active();
  const QDir out(QString::fromLocal8Bit(argv[2]));
  // mkpath also creates missing parent directories.
  if (!out.exists() && !QDir().mkpath(out.path())) {
    std::fprintf(stderr, "tracora-render: cannot create %s\n", argv[2]);
    return 1;
  }

  Viewport view;
  view.setBoardSize(board.header.width, board.header.height);
  view.setClientSize(width, height);
  view.zoomBoard();
  // One transform from the board-fit zoom and scroll is shared by every layer's picture, so the
  // pictures line up.
  const ScreenTransform transform{view.zoom(), double(view.scrollX()), double(view.scrollY())};

  // Indexed by layer number 1 to 7; entry 0 is never used.
  static const char* const names[] = {"", "C1", "S1", "C2", "S2", "I1", "I2", "O"};
  for (int layer = 1; layer <= 7; ++layer) {
    // Boards without inner layers get no I1 or I2 picture.
    if ((layer == Layer::I1 || layer == Layer::I2) && !board.header.innerLayers) continue;
    // Each pass works on a copy of the header, so the loaded board keeps its own active layer.
    BoardHeader header = board.header;
    header.activeLayer = std::uint32_t(layer);
    std::vector<Rect> rects;
    // The spatial index is rebuilt for every layer from clearance bounds measured in a context of
    // the changed header.
    const GeometryContext context = GeometryContext::forBoard(header);
    for (const LayoutObject& o : board.objects) rects.push_back(clearanceBounds(o, context));
    const SpatialIndex index(std::move(rects));
    Scene scene;
    scene.objects = &board.objects;
    scene.header = &header;
    scene.index = &index;
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    paintScene(picture, scene, transform);
    const QString path = out.filePath(QStringLiteral("layer-%1.png").arg(QLatin1String(names[layer])));
    // The first picture that cannot be written stops the run with status 1; pictures already
    // written stay.
    if (!picture.save(path)) {
      std::fprintf(stderr, "tracora-render: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
