// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Realistic test boards, built through the model API only.
//
// Link `tracora_generator` and include "generator/BoardGenerator.h" (the
// library exports tools/ as its include directory). Used by the command
// `tracora-generate`, the benchmarks and tests of every subsystem.
//
// A generated board holds a grid of placed footprints (components with ID
// and value texts, pick-and-place data, through-hole pads of all nine forms
// and SMD pads, some turned), tracks between their pads (some with flat
// caps, some autorouted with their route references), vias, rubberband
// connections stored on both ends, zones (solid, hatched, keep-out,
// mask-only), circles, rings and arcs, plain texts with strokes, nested
// groups and named objects. Multilayer boards also get inner-layer tracks
// and zones. Everything is valid for the project file reader, so a
// generated project survives a write/read round trip unchanged.
//
// The output depends only on the options: the same seed gives the same
// project, byte for byte once written. The random sequence does not depend
// on the standard library; turned parts go through the math library's sine
// and cosine, so another libm may change the last bit of a turned point.

#include <cstddef>
#include <cstdint>

#include "model/Project.h"

namespace tracora::gen {

struct GeneratorOptions {
  std::uint32_t seed = 1;
  // Objects over all boards, counted as the boards' list entries (text
  // strokes are part of their text and not counted). Met exactly.
  std::size_t objects = 1000;
  int boards = 1;  // at least 1
  // When set, every board with an odd index and a project with a single
  // board are multilayer boards with objects on I1 and I2.
  bool multilayer = true;
};

// A project of opts.boards boards named "Board 1", "Board 2", ... sharing
// opts.objects between them, with project info filled in; board 0 active.
Project generateProject(const GeneratorOptions& opts);

// Fills `board` (its objects are replaced) with exactly `objects` objects
// and sizes its header to fit them. Component and group numbers start at 1.
void generateBoard(Board& board, std::size_t objects, std::uint32_t seed, bool multilayer);

}  // namespace tracora::gen
