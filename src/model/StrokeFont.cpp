// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/StrokeFont.h"

#include <cstring>

namespace tracora {

namespace {

// Reads a signed two-digit number from three characters, so "-07" gives -7 and "+42" gives 42; a
// missing sign or a non-digit returns false and leaves out unchanged.
bool readNumber(const char* p, int& out) {
  if (p[0] != '+' && p[0] != '-') return false;
  if (p[1] < '0' || p[1] > '9' || p[2] < '0' || p[2] > '9') return false;
  const int v = (p[1] - '0') * 10 + (p[2] - '0');
  out = p[0] == '-' ? -v : v;
  return true;
}

struct Font {
  std::array<StrokeGlyph, 256> glyphs;
  std::array<bool, 256> present{};
  // Codes without a source glyph get a copy of the '.' glyph, so glyphFor always returns a
  // drawable entry, while hasGlyph still reports them as absent.
  Font() {
    for (const StrokeGlyphSource& s : kStrokeGlyphSources) {
      glyphs[s.code] = parseGlyph(s.strokes);
      present[s.code] = true;
    }
    for (int c = 0; c < 256; ++c)
      if (!present[size_t(c)]) glyphs[size_t(c)] = glyphs['.'];
  }
};

const Font& font() {
  // Built on first use; the language guarantees that this initialisation runs once, even across
  // threads.
  static const Font f;
  return f;
}

}  // namespace

StrokeGlyph parseGlyph(const char* source) {
  StrokeGlyph g;
  const size_t n = std::strlen(source);
  bool any = false;
  // The source is read in six-character records, and a trailing partial record is ignored.
  for (size_t i = 0; i + 6 <= n; i += 6) {
    const char* p = source + i;
    if (std::memcmp(p, "ZZZZZZ", 6) == 0) break;
    if (std::memcmp(p, "XXXXXX", 6) == 0) {
      g.strokes.emplace_back();
      continue;
    }
    GlyphPoint pt;
    if (!readNumber(p, pt.x) || !readNumber(p + 3, pt.y)) continue;
    if (g.strokes.empty()) g.strokes.emplace_back();
    g.strokes.back().push_back(pt);
    if (pt.x > g.width) g.width = pt.x;
    any = true;
  }
  std::erase_if(g.strokes, [](const auto& s) { return s.empty(); });
  if (!any) g.width = 1;  // the blank
  return g;
}

bool hasGlyph(unsigned char c) { return font().present[c]; }

const StrokeGlyph& glyphFor(unsigned char c) { return font().glyphs[c]; }

}  // namespace tracora
