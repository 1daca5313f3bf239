// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the objects of the active board of a project file, one a line, for
// the window test's checks on the saved file:
//   grid G
//   pad X Y / smd X Y (centres) / track X1 Y1 X2 Y2 ... / other KIND
// Exits 2 when the file cannot be read.
#include <QCoreApplication>
#include <cstdio>

#include "io/ProjectFile.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: saved_objects FILE\n", stderr);
    return 2;
  }
  tracora::ReadResult r = tracora::readProjectFile(QString::fromLocal8Bit(argv[1]));
  if (!r.ok()) {
    std::fprintf(stderr, "saved_objects: %s\n", qPrintable(r.error));
    return 2;
  }
  tracora::Project project;
  tracora::applyLoadedProject(project, std::move(*r.project), false);
  const tracora::Board* board = project.active();
  if (!board) {
    std::fputs("saved_objects: no board\n", stderr);
    return 2;
  }
  const tracora::Board& b = *board;
  std::printf("grid %.0f\n", b.header.grid);
  for (const tracora::LayoutObject& o : b.objects) {
    switch (o.type) {
      case tracora::Kind::Pad: std::printf("pad %.0f %.0f\n", double(o.x), double(o.y)); break;
      case tracora::Kind::Smd:  // the middle of corners 0 and 2
        if (o.points.size() < 3) return 2;
        std::printf("smd %.0f %.0f\n", (double(o.points[0].x) + o.points[2].x) / 2,
                    (double(o.points[0].y) + o.points[2].y) / 2);
        break;
      case tracora::Kind::Track:
        std::printf("track");
        for (tracora::PointF p : o.points) std::printf(" %.0f %.0f", double(p.x), double(p.y));
        std::printf("\n");
        break;
      default: std::printf("other %d\n", int(o.type)); break;
    }
  }
  return 0;
}
