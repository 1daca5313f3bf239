// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// KiCad's demo boards rebuilt from what kicad_demo_nets.py writes: each
// footprint converted and placed as pcbnew placed it, copper only, with a
// hidden ID text naming it.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <memory>
#include <vector>

#include "import/KicadFootprint.h"
#include "model/GeometryTransform.h"
#include "model/Project.h"

namespace tracora {

inline std::uint8_t otherSide(std::uint8_t layer) {
  switch (layer) {
    case Layer::C1: return Layer::C2;
    case Layer::C2: return Layer::C1;
    case Layer::S1: return Layer::S2;
    case Layer::S2: return Layer::S1;
    default: return layer;
  }
}

// KiCad's flip of a footprint to the bottom: mirrored top to bottom about
// its origin, front and back layers swapped.
inline void flipToBottom(LayoutObject& o) {
  o.y = -o.y;
  for (PointF& p : o.points) p.y = -p.y;
  if (o.type == Kind::Circle) {
    const std::int32_t start = o.spokes;
    o.spokes = (360000 - o.width) % 360000;
    o.width = (360000 - start) % 360000;
  }
  o.layer = otherSide(o.layer);
}

struct Placement {
  int index;
  std::string ref;
  double x, y, angle;  // nm, y down; degrees counter-clockwise
  bool flipped;
};

inline std::vector<QStringList> rows(const QString& path) {
  QFile f(path);
  std::vector<QStringList> out;
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (!line.isEmpty()) out.push_back(QString::fromUtf8(line).split('\t'));
  return out;
}

// The copper of footprint i placed as on the demo board, with a hidden ID
// text naming it. Only copper takes part in the nets.
inline bool placeFootprint(Board& board, const QString& folder, const Placement& p, std::uint16_t number) {
  const FootprintImport fp = readKicadFootprintFile(folder + QStringLiteral("/fp.pretty/fp%1.kicad_mod").arg(p.index));
  if (!fp.ok()) {
    ADD_FAILURE() << folder.toStdString() << " " << p.ref << ": " << fp.error.toStdString();
    return false;
  }
  for (const LayoutObject& source : fp.objects) {
    if (source.type == Kind::Text || !isCopperLayer(source.layer)) continue;
    LayoutObject o = source;
    o.assignFreshId();
    o.groups.clear();
    rotate(o, {0, 0}, -p.angle);
    if (p.flipped) flipToBottom(o);
    translate(o, p.x / 100.0, -p.y / 100.0);
    o.component = number;
    board.objects.append(std::move(o));
  }
  LayoutObject id = LayoutObject::makeText({float(p.x / 100.0), float(-p.y / 100.0)}, p.ref, false, false, Layer::S1,
                                           1, 1, 10000, 0);
  id.form = 1;
  id.option = 0;
  id.component = number;
  board.objects.append(std::move(id));
  return true;
}

// A project of one 2 x 2 m board holding the demo board's footprints.
inline bool placeDemoBoard(Project& project, const QString& folder) {
  project.boards.push_back(std::make_unique<Board>("demo", BoardHeader::forSize(20000000, 20000000)));
  project.activeBoard = int(project.boards.size()) - 1;
  Board& board = *project.active();
  std::uint16_t number = 0;
  for (const QStringList& r : rows(folder + "/placement.tsv")) {
    const Placement p{r[0].toInt(), r[1].toStdString(), r[2].toDouble(), r[3].toDouble(), r[4].toDouble(),
                      r[5] == "1"};
    if (!placeFootprint(board, folder, p, ++number)) return false;
  }
  return true;
}

}  // namespace tracora
