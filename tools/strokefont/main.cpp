// SPDX-License-Identifier: GPL-3.0-or-later
// tracora-strokefont: builds the stroke font source and its glyph sheet.
//
// Most glyphs start from the public-domain Hershey simplex font (Debian
// package hershey-fonts-data, futural.jhf): each is fitted into the glyph
// box of the font (baseline 0, capitals and digits up to 80, lower case up
// to 45 with ascenders to 80 and descenders to -20) and stretched to its
// width from the width table. A few glyphs are fixed by hand (kFixed); the
// characters above 127 are composed here (umlauts, euro, degree, micro,
// sharp s).
//
//   tracora-strokefont [--hershey FILE] [--source FILE] [--sheet FILE.png]
//
// Without options it reads /usr/share/hershey-fonts/futural.jhf and writes
// src/model/StrokeFontData.cpp and docs/images/glyph-sheet.png of the source
// tree it was built from.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Pt {
  int x = 0, y = 0;
  bool operator==(const Pt&) const = default;
};
using Stroke = std::vector<Pt>;
using Glyph = std::vector<Stroke>;  // an empty glyph draws nothing

// Width of every glyph, by character code.
std::map<int, int> widthTable() {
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

// Glyphs fixed by hand, in the stroke notation.
const std::map<int, std::string> kFixed = {
    {' ', "ZZZZZZ"},
    {'A', "XXXXXX+00+00+25+80+50+00XXXXXX+10+30+40+30ZZZZZZ"},
    {'1', "XXXXXX+00+50+25+80+25+00ZZZZZZ"},
    {'T', "XXXXXX+20+00+20+80XXXXXX+00+80+40+80ZZZZZZ"},
    {'i', "XXXXXX+00+00+00+45XXXXXX+00+60+00+60ZZZZZZ"},
    {'.', "XXXXXX+00+00+00+00ZZZZZZ"},
    // the dot of the j sits where the dot of the i does
    {'j', "XXXXXX+10+45+10-10+08-16+04-19+00-20XXXXXX+10+60+10+60ZZZZZZ"},
    // the exclamation mark and the colon with single-point dots
    {'!', "XXXXXX+00+80+00+20XXXXXX+00+00+00+00ZZZZZZ"},
    {':', "XXXXXX+00+45+00+45XXXXXX+00+00+00+00ZZZZZZ"},
    {'l', "XXXXXX+00+00+00+80ZZZZZZ"},
    {'I', "XXXXXX+00+00+00+80ZZZZZZ"},
    // sharp s: stem, upper bowl, lower bowl
    {0xDF, "XXXXXX+00+00+00+66+03+74+09+79+16+80+23+78+27+73+28+66+25+58+17+52+08+50XXXXXX+17+52+27+48"
           "+33+42+35+33+35+20+32+10+26+03+18+00+10+01ZZZZZZ"},
    // at sign: a small a inside an open ring (the Hershey one is too busy at this width)
    {'@', "XXXXXX+27+50+27+34+29+30+33+31+35+38+35+55+31+69+22+78+12+77+04+68+00+55+00+30+04+12+12+03+22+00"
          "+31+02XXXXXX+27+44+22+51+16+51+11+45+11+37+16+30+22+30+27+36ZZZZZZ"},
    // the underscore below the baseline
    {'_', "XXXXXX+00-10+50-10ZZZZZZ"},
    // degree sign: a small ring at the top
    {0xB0, "XXXXXX+06+80+14+80+20+74+20+66+14+60+06+60+00+66+00+74+06+80ZZZZZZ"},
};

QString num(int v) {
  return QString::asprintf("%c%02d", v < 0 ? '-' : '+', std::abs(v));
}

std::string encode(const Glyph& g) {
  QString s;
  for (const Stroke& st : g) {
    s += "XXXXXX";
    for (Pt p : st) s += num(p.x) + num(p.y);
  }
  s += "ZZZZZZ";
  return s.toStdString();
}

Glyph decode(const std::string& s) {
  Glyph g;
  for (size_t i = 0; i + 6 <= s.size(); i += 6) {
    const std::string part = s.substr(i, 6);
    if (part == "ZZZZZZ") break;
    if (part == "XXXXXX") {
      g.emplace_back();
      continue;
    }
    g.back().push_back({std::stoi(part.substr(0, 3)), std::stoi(part.substr(3, 3))});
  }
  return g;
}

// Hershey glyphs of futural.jhf: one line per character from 32 to 126;
// coordinates are letters offset by 'R', y grows downwards.
struct HGlyph {
  std::vector<std::vector<std::pair<int, int>>> strokes;
};

std::optional<std::map<int, HGlyph>> readHershey(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  std::map<int, HGlyph> out;
  int code = 32;
  while (!f.atEnd()) {
    QByteArray line = f.readLine();
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) line.chop(1);
    if (line.size() < 10) continue;
    const int pairs = line.mid(5, 3).trimmed().toInt();
    HGlyph g;
    g.strokes.emplace_back();
    for (int i = 1; i < pairs; ++i) {
      const int at = 8 + 2 * i;
      if (at + 1 >= line.size()) break;
      if (line[at] == ' ' && line[at + 1] == 'R') {
        g.strokes.emplace_back();
        continue;
      }
      g.strokes.back().push_back({line[at] - 'R', line[at + 1] - 'R'});
    }
    std::erase_if(g.strokes, [](const auto& s) { return s.empty(); });
    out[code++] = g;
  }
  return out;
}

bool isLowerLetter(int c) { return c >= 'a' && c <= 'z'; }

// Glyph box of Hershey simplex: capitals from -12 to the baseline 9, lower
// case from -5, descenders to 16.
double mapLowerY(double hy) {
  if (hy >= -5 && hy <= 9) return (9 - hy) * 45.0 / 14.0;
  if (hy < -5) return 45 + (-5 - hy) * 35.0 / 7.0;
  return -(hy - 9) * 20.0 / 7.0;
}
double mapUpperY(double hy) { return (9 - hy) * 80.0 / 21.0; }

Glyph fitHershey(int code, const HGlyph& h, int width) {
  int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
  for (const auto& s : h.strokes)
    for (auto [x, y] : s) {
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  // Symbols reaching beyond the glyph box (brackets, slashes) are squeezed
  // into -20 .. 80.
  double top = mapUpperY(minY), bottom = mapUpperY(maxY);
  const bool squeeze = !isLowerLetter(code) && (top > 80 || bottom < -20);
  const double newTop = std::min(top, 80.0), newBottom = std::max(bottom, -20.0);
  Glyph g;
  for (const auto& s : h.strokes) {
    int sMinX = 1000, sMaxX = -1000, sMinY = 1000, sMaxY = -1000;
    for (auto [x, y] : s) {
      sMinX = std::min(sMinX, x), sMaxX = std::max(sMaxX, x);
      sMinY = std::min(sMinY, y), sMaxY = std::max(sMaxY, y);
    }
    auto mapPoint = [&](double x, double y) {
      double gx = maxX > minX ? (x - minX) * width / double(maxX - minX) : 0;
      double gy;
      if (isLowerLetter(code))
        gy = mapLowerY(y);
      else if (squeeze && maxY > minY)
        gy = newBottom + (maxY - y) * (newTop - newBottom) / double(maxY - minY);
      else
        gy = mapUpperY(y);
      // capitals and digits stand on the baseline (the tail of the Q)
      if (std::isupper(code) || std::isdigit(code)) gy = std::clamp(gy, 0.0, 80.0);
      return Pt{int(std::lround(gx)), int(std::lround(gy))};
    };
    Stroke out;
    // Hershey draws dots as tiny rings; the stroke font draws a dot as one
    // point that the pen width makes round.
    if (sMaxX - sMinX <= 2 && sMaxY - sMinY <= 2 && s.size() > 2) {
      Pt p = mapPoint((sMinX + sMaxX) / 2.0, (sMinY + sMaxY) / 2.0);
      out = {p, p};
    } else {
      for (auto [x, y] : s) {
        Pt p = mapPoint(x, y);
        if (out.empty() || !(out.back() == p)) out.push_back(p);
      }
      if (out.size() == 1) out.push_back(out.front());
    }
    g.push_back(out);
  }
  return g;
}

int glyphWidth(const Glyph& g) {
  int w = 0;
  for (const Stroke& s : g)
    for (Pt p : s) w = std::max(w, p.x);
  return w;
}

// The letter with two dots above: at 60 for lower case, 85 for capitals.
Glyph withUmlaut(Glyph base, bool capital) {
  const int w = glyphWidth(base);
  const int y = capital ? 85 : 60;
  const int dx = std::max(4, w / 4);
  const int x0 = w / 2 - dx, x1 = w / 2 + dx;
  base.push_back({{x0, y}, {x0, y}});
  base.push_back({{x1, y}, {x1, y}});
  return base;
}

// Euro sign: an open ring with two bars reaching out to the left.
Glyph euro(int width) {
  Stroke arc;
  const double cx = 27, cy = 40, rx = 20, ry = 40;
  for (int a = 50; a <= 310; a += 20) {
    const double t = a * M_PI / 180.0;
    arc.push_back({int(std::lround(cx + rx * std::cos(t))), int(std::lround(cy + ry * std::sin(t)))});
  }
  arc.front().x = arc.back().x = width;  // the open ends touch the width
  return {arc, {{0, 48}, {30, 48}}, {{0, 32}, {30, 32}}};
}

// Micro sign: the u with its left stem running down to the descender.
Glyph micro(const Glyph& u) {
  Glyph g = u;
  g.push_back({{0, 45}, {0, -20}});
  return g;
}

void renderSheet(const std::map<int, Glyph>& glyphs, const QString& path) {
  const int cols = 16, cell = 120, margin = 16;
  const int rows = int((glyphs.size() + cols - 1) / cols);
  QImage img(cols * cell, rows * cell, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  int i = 0;
  for (const auto& [code, g] : glyphs) {
    const int cx = (i % cols) * cell, cy = (i / cols) * cell;
    ++i;
    p.setPen(QPen(QColor(220, 220, 220), 1));
    p.drawRect(cx, cy, cell - 1, cell - 1);
    // glyph units to pixels; x stretched by 1.2 and the pen as wide as 10
    // units, as a text of normal style and weight draws them
    const double k = 0.8, kx = 1.2 * k;
    const double ox = cx + margin, oy = cy + margin + 85 * k;
    p.setPen(QPen(QColor(160, 200, 255), 1));
    for (int y : {0, 45, 80, -20}) p.drawLine(QPointF(cx + 2, oy - y * k), QPointF(cx + cell - 3, oy - y * k));
    p.setPen(QPen(QColor(255, 170, 170), 1));
    const int w = code == ' ' ? 1 : glyphWidth(g);
    p.drawLine(QPointF(ox + w * kx, cy + 4), QPointF(ox + w * kx, cy + cell - 14));
    p.setPen(QPen(Qt::black, 10 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Stroke& s : g) {
      QPainterPath path(QPointF(ox + s[0].x * kx, oy - s[0].y * k));
      for (size_t j = 1; j < s.size(); ++j) path.lineTo(ox + s[j].x * kx, oy - s[j].y * k);
      if (s.size() == 2 && s[0] == s[1]) p.drawPoint(QPointF(ox + s[0].x * kx, oy - s[0].y * k));
      else p.drawPath(path);
    }
    p.setPen(QColor(90, 90, 90));
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    p.drawText(QRectF(cx, cy + cell - 13, cell - 4, 12), Qt::AlignRight, QString::number(code));
  }
  p.end();
  img.save(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QString hershey = "/usr/share/hershey-fonts/futural.jhf";
  QString source = QStringLiteral(TRACORA_SOURCE_DIR) + "/src/model/StrokeFontData.cpp";
  QString sheet = QStringLiteral(TRACORA_SOURCE_DIR) + "/docs/images/glyph-sheet.png";
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == "--hershey") hershey = args[i + 1];
    else if (args[i] == "--source") source = args[i + 1];
    else if (args[i] == "--sheet") sheet = args[i + 1];
    else {
      std::fprintf(stderr, "unknown option %s\n", qPrintable(args[i]));
      return 2;
    }
  }
  const auto h = readHershey(hershey);
  if (!h || h->size() < 95) {
    std::fprintf(stderr, "cannot read the Hershey font %s (package hershey-fonts-data)\n", qPrintable(hershey));
    return 2;
  }
  const std::map<int, int> widths = widthTable();
  std::map<int, Glyph> glyphs;
  for (const auto& [code, width] : widths) {
    if (kFixed.count(code)) glyphs[code] = decode(kFixed.at(code));
    else if (code < 127) glyphs[code] = fitHershey(code, h->at(code), width);
  }
  glyphs[0xC4] = withUmlaut(glyphs['A'], true);
  glyphs[0xD6] = withUmlaut(glyphs['O'], true);
  glyphs[0xDC] = withUmlaut(glyphs['U'], true);
  glyphs[0xE4] = withUmlaut(glyphs['a'], false);
  glyphs[0xF6] = withUmlaut(glyphs['o'], false);
  glyphs[0xFC] = withUmlaut(glyphs['u'], false);
  glyphs[0x80] = euro(widths.at(0x80));
  glyphs[0xB5] = micro(glyphs['u']);

  int bad = 0;
  for (const auto& [code, width] : widths) {
    const int w = code == ' ' ? 1 : glyphWidth(glyphs[code]);
    if (w != width) {
      std::fprintf(stderr, "glyph %d: width %d, table %d\n", code, w, width);
      ++bad;
    }
  }
  if (bad) return 1;

  QFile out(source);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
    return 1;
  }
  QTextStream ts(&out);
  ts << "// Generated by tools/strokefont (tracora-strokefont); edit the tool, not this file.\n"
        "// Glyph shapes derived from the public-domain Hershey simplex font.\n\n"
        "#include \"model/StrokeFont.h\"\n\nnamespace tracora {\n\n"
        "const std::array<StrokeGlyphSource, kStrokeGlyphCount> kStrokeGlyphSources{{\n";
  for (const auto& [code, g] : glyphs) {
    std::string s = code == ' ' ? "ZZZZZZ" : encode(g);
    ts << "    {" << code << ", \"" << QString::fromStdString(s) << "\"},\n";
  }
  ts << "}};\n\n}  // namespace tracora\n";
  out.close();
  renderSheet(glyphs, sheet);
  std::printf("%zu glyphs written to %s, sheet %s\n", glyphs.size(), qPrintable(source), qPrintable(sheet));
  return 0;
}
