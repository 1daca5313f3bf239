// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stroke generator that component labels use: the stroke font when the
// program has one, else a single baseline stroke as long as the text, so
// that a label is never without strokes (files keep texts with strokes only).

#include <algorithm>

#include "editor/Components.h"

#if __has_include("model/TextStrokes.h")
#include "model/TextStrokes.h"
#define TRACORA_HAS_STROKE_FONT 1
#endif

namespace tracora {

inline StrokeGenerator labelStrokeGenerator() {
#ifdef TRACORA_HAS_STROKE_FONT
  return [](LayoutObject& text) { generateStrokes(text); };
#else
  return [](LayoutObject& text) {
    const double h = text.size1 > 0 ? text.size1 : 13000.0;
    const double length = 0.6 * h * double(std::max<size_t>(text.text.size(), 1));
    const double direction = text.mirrorHorizontal() ? -1.0 : 1.0;
    LayoutObject stroke = LayoutObject::makeTrack(std::max<std::int32_t>(std::int32_t(h / 10), 1), text.layer);
    stroke.points = {{text.x, text.y}, {float(text.x + direction * length), text.y}};
    text.strokes.assign(1, stroke);
  };
#endif
}

}  // namespace tracora
