// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small projects written to disk for the shell tests.

#include <QFile>
#include <QString>

#include "io/ProjectFile.h"
#include "model/BoardOps.h"

namespace tracora {

// A project with the given boards, each holding one track.
inline Project projectWithBoards(std::initializer_list<const char*> names) {
  Project p;
  for (const char* name : names) {
    const int i = addBoard(p, name, 1600000, 1000000);
    LayoutObject track = LayoutObject::makeTrack(8000, Layer::C2);
    track.points = {{100000, -100000}, {200000, -100000}};
    p.board(size_t(i)).objects.append(std::move(track));
  }
  p.activeBoard = 0;
  return p;
}

inline bool writeProjectFile(const QString& path, std::initializer_list<const char*> names) {
  Project p = projectWithBoards(names);
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(writeProject(p)) > 0;
}

inline void addTrack(Board& board) {
  LayoutObject track = LayoutObject::makeTrack(8000, Layer::C1);
  track.points = {{0, 0}, {10000, 0}};
  board.objects.append(std::move(track));
}

}  // namespace tracora
