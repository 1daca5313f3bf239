// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph table of the stroke font.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "model/StrokeFont.h"

namespace tracora {
namespace {

// Maps each character code to the width the glyph table must give it. Characters are read as
// unsigned, so bytes above 127 become keys from 128 to 255.
std::map<int, int> expectedWidths() {
  std::map<int, int> w;
  auto set = [&](int width, const std::string& chars) {
    for (unsigned char c : chars) w[c] = width;
  };
  set(0, "!.:Ili");
  set(1, " ");
  set(10, ",j");
  set(15, "\"()");
  set(20, "frt\xB0");
  set(25, "1c");
  set(30, "abdeghknopqsuz\xB5\xE4\xF6\xFC");
  set(35, "@EFL\xDF");
  set(39, "$");
  set(40, "*+-/023456789<=>?BCDGHJKNOPRSTUZ\\vxy\xD6\xDC");
  set(43, "\x80");
  set(45, "Q");
  set(50, "#&AMVWXY_m\xC4");
  set(55, "w");
  set(57, "~");
  set(60, "%");
  return w;
}

// Walks all 256 codes: hasGlyph must be true exactly for the 96 table entries, each width must
// match, and every glyph except the blank must have strokes.
TEST(StrokeFont, NinetySixGlyphsWithTheirTableWidths) {
  const std::map<int, int> widths = expectedWidths();
  ASSERT_EQ(widths.size(), 96u);
  int present = 0;
  for (int c = 0; c < 256; ++c) {
    const bool expected = widths.count(c) > 0;
    EXPECT_EQ(hasGlyph(static_cast<unsigned char>(c)), expected) << c;
    if (!expected) continue;
    ++present;
    EXPECT_EQ(glyphFor(static_cast<unsigned char>(c)).width, widths.at(c)) << "character " << c;
    if (c != ' ') {
      EXPECT_FALSE(glyphFor(static_cast<unsigned char>(c)).strokes.empty()) << c;
    }
  }
  EXPECT_EQ(present, 96);
  EXPECT_TRUE(glyphFor(' ').strokes.empty());
}

TEST(StrokeFont, PointsKeepTheVerticalLayout) {
  const std::string ascenders = "bdfhklt", descenders = "gjpqy", dotted = "ij";
  for (const StrokeGlyphSource& s : kStrokeGlyphSources) {
    const int c = s.code;
    const StrokeGlyph& g = glyphFor(s.code);
    // Points must lie within a default band of -20 to 80. Capitals and digits start at 0; lower
    // case starts at 0 unless it has a descender; and lower case without an ascender tops out at
    // 45, or at 60 for the dotted i and j.
    int lo = -20, hi = 80;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) lo = 0;
    if (c == 0xC4 || c == 0xD6 || c == 0xDC) lo = 0, hi = 85;  // capital umlauts
    if (c >= 'a' && c <= 'z') {
      if (descenders.find(char(c)) == std::string::npos) lo = 0;
      if (ascenders.find(char(c)) == std::string::npos) hi = dotted.find(char(c)) != std::string::npos ? 60 : 45;
    }
    if (c == 0xE4 || c == 0xF6 || c == 0xFC) lo = 0, hi = 60;  // lower-case umlauts
    for (const auto& stroke : g.strokes)
      for (GlyphPoint p : stroke) {
        EXPECT_GE(p.y, lo) << "character " << c;
        EXPECT_LE(p.y, hi) << "character " << c;
        // No glyph point may lie left of x = 0.
        EXPECT_GE(p.x, 0) << "character " << c;
      }
  }
  // the umlaut dots sit at 85 and 60
  auto topY = [](unsigned char c) {
    int top = -100;
    for (const auto& st : glyphFor(c).strokes)
      for (GlyphPoint p : st) top = std::max(top, p.y);
    return top;
  };
  EXPECT_EQ(topY(0xC4), 85);
  EXPECT_EQ(topY(0xDC), 85);
  EXPECT_EQ(topY(0xE4), 60);
  EXPECT_EQ(topY(0xFC), 60);
}

TEST(StrokeFont, GivenGlyphsAreKeptVerbatim) {
  const std::map<int, std::string> given = {
      {'A', "XXXXXX+00+00+25+80+50+00XXXXXX+10+30+40+30ZZZZZZ"},
      {'1', "XXXXXX+00+50+25+80+25+00ZZZZZZ"},
      {'T', "XXXXXX+20+00+20+80XXXXXX+00+80+40+80ZZZZZZ"},
      {'i', "XXXXXX+00+00+00+45XXXXXX+00+60+00+60ZZZZZZ"},
      {'.', "XXXXXX+00+00+00+00ZZZZZZ"},
      {' ', "ZZZZZZ"},
  };
  // The source strings are compared character for character, in the notation that parseGlyph
  // reads.
  for (const StrokeGlyphSource& s : kStrokeGlyphSources)
    if (given.count(s.code)) {
      EXPECT_EQ(std::string(s.strokes), given.at(s.code)) << s.code;
    }
}

TEST(StrokeFont, CharactersWithoutGlyphUseTheFullStop) {
  // Codes without a glyph report false from hasGlyph and borrow the full stop's strokes, with
  // width 0 like the full stop itself.
  for (unsigned char c : std::string("'[]{}^`|;\x01\xFF")) {
    EXPECT_FALSE(hasGlyph(c)) << int(c);
    EXPECT_EQ(glyphFor(c).strokes, glyphFor('.').strokes) << int(c);
    EXPECT_EQ(glyphFor(c).width, 0);
  }
}

TEST(StrokeFont, ParserReadsTheNotation) {
  // Each XXXXXX opens a stroke and each pair of signed two-digit numbers is an x, y point. ZZZZZZ
  // ends the glyph, so the trailing +99+99 is ignored, and the width is the largest x, 25.
  const StrokeGlyph g = parseGlyph("XXXXXX+00-08+25+80XXXXXX-05+10+05+10ZZZZZZ+99+99");
  ASSERT_EQ(g.strokes.size(), 2u);
  EXPECT_EQ(g.strokes[0], (std::vector<GlyphPoint>{{0, -8}, {25, 80}}));
  EXPECT_EQ(g.strokes[1], (std::vector<GlyphPoint>{{-5, 10}, {5, 10}}));
  EXPECT_EQ(g.width, 25);
  // Width does not go below 0 when every x is negative, and a glyph with no strokes at all gets
  // width 1.
  EXPECT_EQ(parseGlyph("XXXXXX-05+00-01+00ZZZZZZ").width, 0);
  EXPECT_EQ(parseGlyph("ZZZZZZ").width, 1);
  EXPECT_TRUE(parseGlyph("XXXXXX+0x+00ZZZZZZ").strokes.empty());  // malformed groups are skipped
}

}  // namespace
}  // namespace tracora
