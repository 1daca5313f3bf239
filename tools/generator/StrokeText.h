#pragma once
// Stand-in stroke tracks for generated texts.
//
// The real stroke font belongs to the text tool; generated boards only need
// strokes that look and weigh like real ones: a few short two-point tracks
// per character on the text's layer, placed in a character cell that follows
// the text's height, style, weight, mirroring and rotation.

#include "model/LayoutObject.h"

namespace tracora::gen {

// Replaces text.strokes. Every character but a blank gets 2 to 4 strokes;
// a text that would end up without strokes gets an underline, so the
// reader's "texts have strokes" rule always holds.
void addPlaceholderStrokes(LayoutObject& text);

}  // namespace tracora::gen
