// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures are read back by independent readers (PIL, rsvg-convert) and
// compared at probe points with the colours the board's objects give there.

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "print/PictureExport.h"
#include "view/ColourScheme.h"

namespace tracora {
namespace {

using test::python;
using test::sampleBoard;

// A point of the picture and the colour it must have there.
struct Probe {
  // Column and row of the pixel, counted from the picture's top left corner.
  QPoint pixel;
  // The RGB value the reader must report at that pixel.
  QRgb colour;
};

// How far a board point lies outside an object of the sample board (negative
// inside), from the object's own data: tracks are round-capped strokes,
// pads rings, SMD pads axis-parallel rectangles.
double outside(const LayoutObject& o, double x, double y) {
  // For a track the result is the distance to its nearest segment less half its width, so for a
  // 20000 wide track along y = -50000 the point (x, -40000) gives 10000 - 10000 = 0, right on the
  // edge.
  switch (o.type) {
    case Kind::Track: {
      // Starts at the largest double, so a track with fewer than two points counts as far outside
      // everything.
      double d = std::numeric_limits<double>::max();
      for (size_t i = 0; i + 1 < o.points.size(); ++i) {
        const double ax = o.points[i].x, ay = o.points[i].y, bx = o.points[i + 1].x, by = o.points[i + 1].y;
        const double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        // The projection onto the segment is clamped to 0..1, so points beyond an end measure to
        // the end point and give the round caps; a zero-length segment measures to its single
        // point.
        const double t = len2 > 0 ? std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / len2, 0.0, 1.0) : 0;
        d = std::min(d, std::hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)));
      }
      return d - o.width / 2.0;
    }
    case Kind::Pad: {
      const double r = std::hypot(x - o.x, y - o.y);
      // size1 bounds the ring from outside and size2 from inside: with size1 15000 and size2 4000,
      // the centre gives max(-15000, 4000) = 4000 (outside, in the hole) and r = 10000 gives
      // max(-5000, -6000) = -5000 (inside).
      return std::max(r - o.size1, o.size2 - r);  // the drill hole is not the pad
    }
    // The larger of the two per-axis overshoots, negative only when the point lies within both
    // half sizes.
    case Kind::Smd: return std::max(std::abs(x - o.x) - o.size1 / 2.0, std::abs(y - o.y) - o.size2 / 2.0);
    // Returning 0 puts the point within the margin of this object, so probes() drops it rather
    // than guessing a colour.
    default: ADD_FAILURE() << "no probe rule for this kind"; return 0;
  }
}

// Pixels 5 pixels or more inside exactly one object take its layer's colour;
// pixels 5 or more away from every object the background. Ink is black on
// white in black and white pictures.
std::vector<Probe> probes(const Board& b, int dpi, bool colour) {
  const ColourScheme scheme = ColourScheme::standard();
  // In black and white the background is always white, whatever the scheme says.
  const QRgb background = colour ? scheme.colour(SchemeEntry::Background).rgb() : qRgb(255, 255, 255);
  // Board units run 254000 to the inch, so at 300 dpi one pixel spans about 846.7 units and the
  // margin about 4233.
  const double unitsPerPx = 254000.0 / dpi, margin = 5 * unitsPerPx;
  const PictureSize size = pictureSize(b.header, dpi, colour);
  std::vector<Probe> out;
  // Every third pixel in each direction keeps the probe count and the Python input small.
  for (int j = 0; j < size.height; j += 3)
    for (int i = 0; i < size.width; i += 3) {
      // The pixel's centre; y is negated because the board's objects lie at negative y below its
      // top edge.
      const double x = (i + 0.5) * unitsPerPx, y = -(j + 0.5) * unitsPerPx;
      int inside = 0, near = 0;
      const LayoutObject* in = nullptr;
      for (const LayoutObject& o : b.objects) {
        const double d = outside(o, x, y);
        // Only a point at least the margin deep counts as inside; one within the margin on either
        // side of an edge counts as near.
        if (d <= -margin) ++inside, in = &o;
        else if (d < margin) ++near;
      }
      // Points near any edge are skipped, since antialiasing may blend colours there.
      if (near == 0 && inside == 0) out.push_back({{i, j}, background});
      // A point inside two overlapping objects is not probed, because which one is drawn on top is
      // not decided here.
      if (near == 0 && inside == 1)
        out.push_back({{i, j}, colour ? scheme.layerColour(in->layer).rgb() : qRgb(0, 0, 0)});
    }
  return out;
}

// Opens the file with PIL, reports its size, mode, format and stored dpi (or null), then the RGB
// value at each [x, y] pair read as JSON from stdin, all printed as one JSON object.
constexpr const char* kReadScript = R"(
import sys, json
from PIL import Image
im = Image.open(sys.argv[1])
info = {'size': list(im.size), 'mode': im.mode, 'format': im.format}
dpi = im.info.get('dpi')
info['dpi'] = [float(dpi[0]), float(dpi[1])] if dpi else None
rgb = im.convert('RGB')
pts = json.loads(sys.stdin.read())
info['pixels'] = [list(rgb.getpixel((p[0], p[1]))) for p in pts]
print(json.dumps(info))
)";

// The probe points go to the script on stdin as a compact JSON array; output that is not a JSON
// object gives an empty object, so the later size and pixel checks fail.
QJsonObject readWithPil(const QString& file, const std::vector<Probe>& points) {
  QJsonArray list;
  for (const Probe& p : points) list.append(QJsonArray{p.pixel.x(), p.pixel.y()});
  const auto r = test::runTool(QStringLiteral(TRACORA_SYSTEM_PYTHON), {QStringLiteral("-c"), kReadScript, file},
                               QJsonDocument(list).toJson(QJsonDocument::Compact));
  EXPECT_EQ(r.exitCode, 0) << r.err.constData();
  return QJsonDocument::fromJson(r.out).object();
}

struct FormatCase {
  PictureFormat format;
  const char* name;
  bool colour;
  // A probe agrees when no channel differs from the expected colour by more than this.
  int tolerance;      // per channel
  double agreement;   // share of probes within the tolerance
  // Whether the file's stored dpi is checked; the GIF cases leave it out.
  bool hasDpi;
  // "RGB" for full colour, "1" for one bit per pixel, "L" for grey and "P" for a palette.
  const char* mode;   // PIL's mode of the file
};

class PictureFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormats, ReadBackByPilMatchesTheScreenRendering) {
  const FormatCase& c = GetParam();
  const Board board = sampleBoard();
  QTemporaryDir dir;
  PictureJob job;
  job.board = &board;
  job.path = dir.filePath(QString::fromLatin1(c.name));
  job.format = c.format;
  job.dpi = 300;
  job.colour = c.colour;
  // The 354 rows make five bands of 61 and a last band of 49.
  job.bandRows = 61;  // several bands, the last one short
  QString error;
  ASSERT_TRUE(exportPicture(job, &error)) << error.toStdString();

  const auto points = probes(board, job.dpi, c.colour);
  ASSERT_GT(points.size(), 500u);
  const QJsonObject info = readWithPil(job.path, points);
  EXPECT_EQ(info[QStringLiteral("size")].toArray(), (QJsonArray{472, 354}));  // 40 x 30 mm at 300 dpi
  EXPECT_EQ(info[QStringLiteral("mode")].toString(), QString::fromLatin1(c.mode));
  if (c.hasDpi) {
    const QJsonArray dpi = info[QStringLiteral("dpi")].toArray();
    ASSERT_EQ(dpi.size(), 2);
    EXPECT_NEAR(dpi[0].toDouble(), 300, 0.01);
    EXPECT_NEAR(dpi[1].toDouble(), 300, 0.01);
  }
  const QJsonArray pixels = info[QStringLiteral("pixels")].toArray();
  ASSERT_EQ(size_t(pixels.size()), points.size());
  // Probes and agreeing probes per expected colour: a missing layer fails
  // however few probes it has.
  std::map<QRgb, std::pair<size_t, size_t>> byColour;
  for (size_t i = 0; i < points.size(); ++i) {
    const QRgb want = points[i].colour;
    const QJsonArray got = pixels[qsizetype(i)].toArray();
    // The largest of the three channel differences.
    const int d = std::max({std::abs(got[0].toInt() - qRed(want)), std::abs(got[1].toInt() - qGreen(want)),
                            std::abs(got[2].toInt() - qBlue(want))});
    ++byColour[want].first;
    if (d <= c.tolerance) ++byColour[want].second;
  }
  EXPECT_GE(byColour.size(), c.colour ? 4u : 2u);  // background, copper of both sides, silkscreen
  // Each colour must reach the agreement share on its own, so with 0.99 and 300 probes of a colour
  // at least 297 must agree.
  for (const auto& [colour, counts] : byColour)
    EXPECT_GE(double(counts.second), c.agreement * double(counts.first))
        << counts.second << " of " << counts.first << " probes of colour " << std::hex << colour;
}

// Each of the four raster formats is tried in colour and in black and white; the name generator
// turns "a.png" into "a_png" because test names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllRasterFormats, PictureFormats,
    ::testing::Values(FormatCase{PictureFormat::Png, "a.png", true, 0, 1.0, true, "RGB"},
                      FormatCase{PictureFormat::Png, "bw.png", false, 0, 1.0, true, "1"},
                      FormatCase{PictureFormat::Bmp, "a.bmp", true, 0, 1.0, true, "RGB"},
                      FormatCase{PictureFormat::Bmp, "bw.bmp", false, 0, 1.0, true, "1"},
                      FormatCase{PictureFormat::Jpeg, "a.jpg", true, 24, 0.99, true, "RGB"},
                      FormatCase{PictureFormat::Jpeg, "bw.jpg", false, 24, 0.99, true, "L"},
                      FormatCase{PictureFormat::Gif, "a.gif", true, 26, 1.0, false, "P"},
                      FormatCase{PictureFormat::Gif, "bw.gif", false, 0, 1.0, false, "P"}),
    [](const auto& info) {
      QString n = QString::fromLatin1(info.param.name);
      return n.replace('.', '_').toStdString();
    });

TEST(PictureExport, SvgRenderedByRsvgMatchesTheScreenRendering) {
  const Board board = sampleBoard();
  QTemporaryDir dir;
  PictureJob job;
  job.board = &board;
  job.path = dir.filePath(QStringLiteral("a.svg"));
  job.format = PictureFormat::Svg;
  job.dpi = 300;
  QString error;
  ASSERT_TRUE(exportPicture(job, &error)) << error.toStdString();
  const QString png = dir.filePath(QStringLiteral("svg.png"));
  // rsvg-convert renders the SVG at 300 dpi to a PNG, which the same PIL script then reads.
  const auto r = test::runTool(QStringLiteral("rsvg-convert"),
                               {QStringLiteral("--dpi-x=300"), QStringLiteral("--dpi-y=300"), QStringLiteral("-o"),
                                png, job.path});
  ASSERT_EQ(r.exitCode, 0) << "rsvg-convert (librsvg2-bin) is needed: " << r.err.constData();
  const auto points = probes(board, job.dpi, true);
  ASSERT_GT(points.size(), 500u);
  const QJsonObject info = readWithPil(png, points);
  // True size: 40 x 30 mm at 300 dpi is 472.4 x 354.3 pixels.
  const QJsonArray size = info[QStringLiteral("size")].toArray();
  // Whole pixels within 0.7 of the true size: 472 or 473 wide, 354 or 355 high.
  EXPECT_NEAR(size[0].toInt(), 472.4, 0.7);
  EXPECT_NEAR(size[1].toInt(), 354.3, 0.7);
  const QJsonArray pixels = info[QStringLiteral("pixels")].toArray();
  ASSERT_EQ(size_t(pixels.size()), points.size());
  // A probe counts as good when every channel is within 8 of the expected colour.
  size_t good = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const QRgb want = points[i].colour;
    const QJsonArray got = pixels[qsizetype(i)].toArray();
    if (std::abs(got[0].toInt() - qRed(want)) <= 8 && std::abs(got[1].toInt() - qGreen(want)) <= 8 &&
        std::abs(got[2].toInt() - qBlue(want)) <= 8)
      ++good;
  }
  EXPECT_GE(double(good), 0.98 * double(points.size())) << good << " of " << points.size();
}

TEST(PictureExport, BandHeightDoesNotChangeThePicture) {
  const Board board = sampleBoard();
  QTemporaryDir dir;
  QImage results[2];
  int i = 0;
  // 100000 rows exceeds the whole picture (about 236 rows for 30 mm at 200 dpi), so it is written
  // in one band, against bands of 7.
  for (int rows : {7, 100000}) {
    PictureJob job;
    job.board = &board;
    job.path = dir.filePath(QStringLiteral("%1.png").arg(rows));
    job.dpi = 200;
    job.bandRows = rows;
    QString error;
    ASSERT_TRUE(exportPicture(job, &error)) << error.toStdString();
    // Converting to RGB32 lets the pixels be compared whatever format the file was stored in.
    results[i++] = QImage(job.path).convertToFormat(QImage::Format_RGB32);
  }
  ASSERT_EQ(results[0].size(), results[1].size());
  int worst = 0;
  for (int y = 0; y < results[0].height(); ++y)
    for (int x = 0; x < results[0].width(); ++x) {
      const QRgb a = results[0].pixel(x, y), b = results[1].pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 2);
}

TEST(PictureExport, FailuresLeaveNoFileBehind) {
  QTemporaryDir dir;
  // A GIF holds at most 65535 pixels a side: 2 m at 1200 dpi is too wide.
  Board wide = test::printBoard(20000000, 100000);
  PictureJob job;
  job.board = &wide;
  job.path = dir.filePath(QStringLiteral("wide.gif"));
  job.format = PictureFormat::Gif;
  job.dpi = 1200;
  QString error;
  EXPECT_FALSE(exportPicture(job, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("65535"))) << error.toStdString();
  // A folder that does not exist.
  const Board board = sampleBoard();
  job.board = &board;
  job.path = dir.filePath(QStringLiteral("missing/a.png"));
  job.format = PictureFormat::Png;
  error.clear();
  EXPECT_FALSE(exportPicture(job, &error));
  EXPECT_FALSE(error.isEmpty());
  // A cancelled export.
  job.path = dir.filePath(QStringLiteral("cancelled.bmp"));
  job.format = PictureFormat::Bmp;
  job.bandRows = 10;
  // The callback returns false once its first argument reaches 50, so the export is stopped part
  // way; dpi is still 1200 from the first job.
  job.progress = [](int done, int) { return done < 50; };
  EXPECT_FALSE(exportPicture(job, &error));
  // Hidden entries are listed too, so a leftover temporary file from any of the three failures
  // would show up.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST(PictureExport, SizeAndMemoryFigures) {
  struct Case {
    std::int32_t w, h;
    int dpi;
    bool colour;
    int px, py;
    qint64 kb;
  } cases[] = {
      {1600000, 1000000, 600, true, 3780, 2362, 26157},
      {1600000, 1000000, 600, false, 3780, 2362, 1089},
      {1600000, 1000000, 100, true, 630, 394, 726},
      {1600000, 1000000, 1200, false, 7559, 4724, 4359},
  };
  for (const Case& c : cases) {
    const PictureSize s = pictureSize(BoardHeader::forSize(c.w, c.h), c.dpi, c.colour);
    // Pixels are the size in mm times dpi over 25.4, rounded to nearest: 160 mm at 600 dpi is
    // 3779.5, giving 3780, and 100 mm is 2362.2, giving 2362.
    EXPECT_EQ(s.width, c.px);
    EXPECT_EQ(s.height, c.py);
    EXPECT_EQ(s.memoryKb, c.kb) << c.dpi << (c.colour ? " colour" : " b/w");
  }
  // The limit lies between the 600 dpi colour figure (26157 kB) and the black and white one (1089
  // kB).
  EXPECT_GT(pictureSize(BoardHeader::forSize(1600000, 1000000), 600, true).memoryKb, kLargePictureKb);
  EXPECT_LT(pictureSize(BoardHeader::forSize(1600000, 1000000), 600, false).memoryKb, kLargePictureKb);
}

}  // namespace
}  // namespace tracora
