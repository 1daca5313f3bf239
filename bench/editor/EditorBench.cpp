// SPDX-License-Identifier: GPL-3.0-or-later
// Editing speed and undo memory on a generated 100 000-object board.
//
//   editor_bench                  every benchmark, then the memory account
//
// Each edit runs the whole change path: undo step, change, modified flag and
// the refresh chain with the command states computed (no painting).
// Memory: the resident size after 50 single-object edits against the
// resident size with the board loaded and no undo steps.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "editor/Clipboard.h"
#include "editor/CommandStates.h"
#include "editor/Editor.h"
#include "editor/Selection.h"
#include "editor/TransformCommands.h"
#include "generator/BoardGenerator.h"
#include "model/GeometryTransform.h"

namespace {

using namespace tracora;

constexpr std::size_t kObjects = 100000;

Project makeProject() { return gen::generateProject({.seed = 1, .objects = kObjects, .boards = 1}); }

// An editor whose refresh chain computes the command states as the window does.
struct Session {
  Project project = makeProject();
  Editor editor{project};
  CommandStates states;
  Session() {
    editor.setUndoLimit(1000000);
    editor.refresh.commandStates.push_back([this] { states = refreshCommandStates(editor); });
  }
  Board& board() { return *editor.board(); }
};

void moveOne(Session& s, size_t index, double dx) {
  BoardChange change = s.editor.change();
  translate(change.modify(index), dx, 0);
}

void BM_MoveOneObject(benchmark::State& state) {
  Session s;
  size_t i = 0;
  for (auto _ : state) {
    moveOne(s, (i * 7919) % kObjects, 100);
    ++i;
    if (s.board().history.undo.size() > 50) {
      state.PauseTiming();
      s.board().history.trimTo(0);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_MoveOneObject)->Unit(benchmark::kMillisecond);

void BM_UndoOfAMove(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    state.PauseTiming();
    moveOne(s, 4242, 100);
    state.ResumeTiming();
    s.editor.undo();
  }
}
BENCHMARK(BM_UndoOfAMove)->Unit(benchmark::kMillisecond);

void BM_RedoOfAMove(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    state.PauseTiming();
    moveOne(s, 4242, 100);
    s.editor.undo();
    state.ResumeTiming();
    s.editor.redo();
  }
}
BENCHMARK(BM_RedoOfAMove)->Unit(benchmark::kMillisecond);

void BM_SelectAllRotateAll(benchmark::State& state) {
  Session s;
  s.editor.settings.rotationAngle = 90;
  for (auto _ : state) {
    selectAll(s.editor);
    rotateSelection(s.editor);
    state.PauseTiming();
    s.board().history.trimTo(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SelectAllRotateAll)->Unit(benchmark::kMillisecond);

void BM_Delete10000Selected(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    state.PauseTiming();
    deselectAll(s.editor);
    // Every tenth object, with its unit, so connections and components take part.
    for (size_t i = 0; i < s.board().objects.size(); i += 10) s.board().objects[i].selected = 1;
    state.ResumeTiming();
    deleteSelection(s.editor);
    state.PauseTiming();
    s.editor.undo();
    s.board().history.redo.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Delete10000Selected)->Unit(benchmark::kMillisecond);

// A large paste is one step whose Undo takes its objects out in one pass.
void BM_UndoOfAPasteOf10000(benchmark::State& state) {
  Session s;
  deselectAll(s.editor);
  for (size_t i = 0; i < s.board().objects.size(); i += 10) s.board().objects[i].selected = 1;
  copySelection(s.editor);
  for (auto _ : state) {
    state.PauseTiming();
    startPaste(s.editor);
    placeClipboard(s.editor, {1000, 1000});
    s.editor.mode = MouseMode::Standard;
    state.ResumeTiming();
    s.editor.undo();
  }
  state.counters["pasted"] = double(s.editor.clipboard.size());
}
BENCHMARK(BM_UndoOfAPasteOf10000)->Unit(benchmark::kMillisecond);

long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void reportUndoMemory() {
  Session s;
  malloc_trim(0);
  const long loaded = residentKiB();
  for (size_t i = 0; i < 50; ++i) moveOne(s, (i * 1999) % kObjects, 100);
  malloc_trim(0);
  const long after = residentKiB();
  std::printf("undo memory: loaded %ld KiB, after 50 single-object edits %ld KiB, ratio %.4f (%zu steps)\n", loaded,
              after, double(after) / double(loaded), s.board().history.undo.size());
}

}  // namespace

int main(int argc, char** argv) {
  // First, while the heap holds nothing else.
  reportUndoMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
