// SPDX-License-Identifier: GPL-3.0-or-later
// The glyphs still read as the letters they came from: every glyph drawn
// with a text pen is compared with the same character of the Hershey
// simplex font, fitted into the glyph's box, drawn with the same pen.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <map>
#include <vector>

#include "model/StrokeFont.h"

namespace tracora {
namespace {

using Polyline = std::vector<QPointF>;
using Drawing = std::vector<Polyline>;

QRectF boxOf(const Drawing& d) {
  QRectF r;
  bool first = true;
  for (const Polyline& l : d)
    for (QPointF p : l) {
      if (first) r = QRectF(p, p), first = false;
      r.setLeft(std::min(r.left(), p.x())), r.setRight(std::max(r.right(), p.x()));
      r.setTop(std::min(r.top(), p.y())), r.setBottom(std::max(r.bottom(), p.y()));
    }
  return r;
}

// futural.jhf: one line per character from 32 on; coordinates are letters
// offset by 'R', y downwards; " R" lifts the pen.
std::map<int, Drawing> readHershey() {
  std::map<int, Drawing> out;
  QFile f(QStringLiteral(TRACORA_HERSHEY_DIR) + "/futural.jhf");
  if (!f.open(QIODevice::ReadOnly)) return out;
  int code = 32;
  for (QByteArray line : f.readAll().split('\n')) {
    if (line.size() < 10) continue;
    const int count = line.mid(5, 3).trimmed().toInt();
    Drawing d(1);
    for (int i = 1; i < count && 9 + 2 * i < line.size(); ++i) {
      const char a = line[8 + 2 * i], b = line[9 + 2 * i];
      if (a == ' ' && b == 'R') d.emplace_back();
      else d.back().push_back(QPointF(a - 'R', -(b - 'R')));  // y upwards
    }
    // Hershey draws a dot as a tiny ring; the stroke font as one point
    for (Polyline& l : d) {
      Drawing one{l};
      const QRectF r = boxOf(one);
      if (l.size() > 2 && r.width() <= 2 && r.height() <= 2) l = {r.center(), r.center()};
    }
    out[code++] = d;
  }
  return out;
}

// Draws in glyph units (x stretched 1.2 like a normal-style text) with a pen
// 10 units wide.
QImage render(const Drawing& d) {
  const double px = 2.0;
  QImage img(int(90 * 1.2 * px) + 40, int(130 * px), QImage::Format_Grayscale8);
  img.fill(0);
  QPainter p(&img);
  p.setPen(QPen(Qt::white, 10 * px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  auto at = [&](QPointF g) { return QPointF(20 + g.x() * 1.2 * px, (90 - g.y()) * px); };
  for (const Polyline& l : d) {
    if (l.empty()) continue;
    if (l.size() == 1 || std::all_of(l.begin(), l.end(), [&](QPointF q) { return q == l[0]; })) {
      p.drawPoint(at(l[0]));
      continue;
    }
    QPainterPath path(at(l[0]));
    for (size_t i = 1; i < l.size(); ++i) path.lineTo(at(l[i]));
    p.drawPath(path);
  }
  return img;
}

// Shared share of the inked area: intersection over union.
double overlap(const QImage& a, const QImage& b) {
  long both = 0, either = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uchar* la = a.constScanLine(y);
    const uchar* lb = b.constScanLine(y);
    for (int x = 0; x < a.width(); ++x) {
      const bool ia = la[x] > 127, ib = lb[x] > 127;
      both += ia && ib;
      either += ia || ib;
    }
  }
  return either ? double(both) / double(either) : 0;
}

Drawing ours(unsigned char c, bool withoutDots) {
  Drawing d;
  for (const auto& stroke : glyphFor(c).strokes) {
    if (withoutDots && stroke.size() == 2 && stroke[0] == stroke[1]) continue;
    Polyline l;
    for (GlyphPoint p : stroke) l.push_back(QPointF(p.x, p.y));
    d.push_back(l);
  }
  return d;
}

// The Hershey drawing moved and stretched onto the given box.
Drawing fitted(const Drawing& h, const QRectF& target) {
  const QRectF src = boxOf(h);
  Drawing out;
  for (const Polyline& l : h) {
    Polyline o;
    for (QPointF p : l) {
      const double x = src.width() > 0 ? target.left() + (p.x() - src.left()) * target.width() / src.width()
                                       : target.center().x();
      const double y = src.height() > 0 ? target.top() + (p.y() - src.top()) * target.height() / src.height()
                                        : target.center().y();
      o.push_back(QPointF(x, y));
    }
    out.push_back(o);
  }
  return out;
}

TEST(GlyphReading, EveryGlyphMatchesItsHersheyCharacter) {
  const std::map<int, Drawing> hershey = readHershey();
  ASSERT_GE(hershey.size(), 95u) << "the Hershey fonts (package hershey-fonts-data) are missing";
  // characters above 127 compare their base letter, without the dots
  const std::map<int, int> base = {{0xC4, 'A'}, {0xD6, 'O'}, {0xDC, 'U'}, {0xE4, 'a'}, {0xF6, 'o'}, {0xFC, 'u'}};
  constexpr double kMinimum = 0.55;
  int compared = 0;
  double worst = 1;
  for (const StrokeGlyphSource& s : kStrokeGlyphSources) {
    int ref = s.code;
    if (s.code >= 128) {
      if (!base.count(s.code)) continue;  // euro, degree, micro, sharp s: no Hershey counterpart
      ref = base.at(s.code);
    }
    if (ref == ' ') continue;
    const Drawing mine = ours(s.code, s.code >= 128);
    const Drawing theirs = fitted(hershey.at(ref), boxOf(mine));
    const double share = overlap(render(mine), render(theirs));
    EXPECT_GE(share, kMinimum) << "character " << s.code << " ('" << char(ref) << "')";
    worst = std::min(worst, share);
    ++compared;
  }
  EXPECT_EQ(compared, 91);
  RecordProperty("worst_overlap", QString::number(worst, 'f', 3).toStdString());
}

// The comparison tells letters apart: an O is no Hershey X.
TEST(GlyphReading, DifferentLettersDoNotMatch) {
  const std::map<int, Drawing> hershey = readHershey();
  ASSERT_FALSE(hershey.empty());
  for (auto [mine, other] : std::vector<std::pair<int, int>>{{'O', 'X'}, {'E', 'W'}, {'S', 'H'}, {'a', 'x'}}) {
    const Drawing d = ours(static_cast<unsigned char>(mine), false);
    const double share = overlap(render(d), render(fitted(hershey.at(other), boxOf(d))));
    EXPECT_LT(share, 0.55) << char(mine);
  }
}

}  // namespace
}  // namespace tracora
