// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small hand-made boards for editor tests, and the byte-for-byte undo check.

#include <gtest/gtest.h>

#include <functional>

#include "editor/Editor.h"
#include "io/ProjectFile.h"
#include "model/BoardOps.h"

namespace tracora::test {

// A project with one empty 100 x 50 mm board; the editor works on it.
struct EditorBoard {
  Project project;
  Editor editor{project};
  EditorBoard() {
    addBoard(project, "B", 1000000, 500000);
    project.modified = false;
  }
  Board& board() { return *project.active(); }
  ObjectList& objects() { return board().objects; }
  LayoutObject& add(LayoutObject o) { return board().objects.append(std::move(o)); }
};

inline LayoutObject track(std::vector<PointF> points, std::uint8_t layer = Layer::C1) {
  LayoutObject t = LayoutObject::makeTrack(2000, layer);
  t.points = std::move(points);
  return t;
}

inline LayoutObject pad(float x, float y, std::uint8_t layer = Layer::C1) {
  return LayoutObject::makePad({x, y}, layer, 1, 4000, 8000);
}

// Runs the command; Undo must give back the file as it was, Redo the edited one.
inline void expectUndoRedoExact(EditorBoard& b, const std::function<void()>& command) {
  const QByteArray before = writeProject(b.project);
  command();
  const QByteArray after = writeProject(b.project);
  ASSERT_NE(before, after) << "the command changed nothing";
  ASSERT_TRUE(b.editor.undo());
  EXPECT_EQ(writeProject(b.project), before);
  ASSERT_TRUE(b.editor.redo());
  EXPECT_EQ(writeProject(b.project), after);
}

}  // namespace tracora::test
