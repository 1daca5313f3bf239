// SPDX-License-Identifier: GPL-3.0-or-later
// Every Gerber and drill file of other programs in the corpus either imports
// to objects that gerbv's picture of the same file confirms, or is refused,
// or leaves out statements, with a message that names the line and the
// feature.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <QRegularExpression>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "CorpusPictures.h"
#include "GerbvReader.h"
#include "import/ExcellonReader.h"
#include "import/GerberReader.h"

namespace tracora {
namespace {

const QString kCorpus = QStringLiteral(TRACORA_CORPUS_DIR);

// Files refused or imported with statements left out, and what the message
// (or one of the notes of what was left out) must say. Everything else must
// import completely and match gerbv. The files that are neither Gerber nor
// drill files: SE_SG_IF_V2.DRL is the drill file in EIA punched-tape code
// (its ASCII twin is the .TXT), .DRR a drill report, .LDP a list of layer
// pairs, .RUL design rules, include-file-1.gbx a fragment that another file
// includes (no format, no apertures), parse_aperture_strtok.2.poc a lone
// "M09*".
const std::map<QString, QString> kRefused = {
    {"gerbv/example/protel-pnp/SE_SG_IF_V2.DRL", "neither"},
    {"gerbv/example/protel-pnp/SE_SG_IF_V2.DRR", "neither"},
    {"gerbv/example/protel-pnp/SE_SG_IF_V2.LDP", "neither"},
    {"gerbv/example/protel-pnp/SE_SG_IF_V2.RUL", "neither"},
    {"gerbv/example/polarity/6_vbat.gbr", "unknown parameter"},
    {"gerbv/test/inputs/include-file-1.gbx", "neither"},
    {"gerbv/test/inputs/parse_aperture_strtok.1.poc", "line 6: include file (%IF)"},
    {"gerbv/test/inputs/parse_aperture_strtok.2.poc", "neither"},
    {"gerbv/test/inputs/test-circular-interpolation-1.gbx", "line 18: arc whose end point is not on its circle"},
    {"gerbv/test/inputs/test-aperture-obround-1.gbx", "line 26: an arc drawn with a non-circular aperture"},
    {"gerbv/test/inputs/test-aperture-rectangle-1.gbx", "line 26: an arc drawn with a non-circular aperture"},
    {"gerbv/test/inputs/test-image-justify-1.gbx", "(%IJ)"},
    {"gerbv/test/inputs/test-image-justify-2.gbx", "(%IJ)"},
    {"gerbv/test/inputs/test-image-offset-1.gbx", "(%IO)"},
    {"gerbv/test/inputs/test-image-offset-2.gbx", "(%IO)"},
    {"gerbv/test/inputs/test-image-rotation-1.gbx", "image rotation (%IR)"},
    {"gerbv/test/inputs/test-include-file-1.gbx", "(%IO)"},
    {"gerbv/test/inputs/test-layer-axis-select-1.gbx", "axis select (%AS)"},
    {"gerbv/test/inputs/test-layer-knockout-1.gbx", "knockout (%KO)"},
    {"gerbv/test/inputs/test-layer-knockout-2.gbx", "knockout (%KO)"},
    {"gerbv/test/inputs/test-layer-rotation-1.gbx", "unknown parameter '%RO'"},
};

// Drill files with routed paths, which gerbv does not draw: each path
// (tool diameter, points in mm) as the file's lines give it in its format
// ("3.3 / MM / Leading" and METRIC,TZ: "X2550" is 2.55 mm), read by hand:
// G00 to the start, M15 down, G01 to each point, M16 or M17 up.
struct RoutedPath {
  double diameter;
  std::vector<std::pair<double, double>> points;
};
const std::map<QString, std::vector<RoutedPath>> kRoutedPaths = {
    {"gerbv/example/amacro-ref/jj1.drl",
     {{0.8, {{2.55, 80.0}, {2.55, 79.5}, {2.55, 80.5}}},
      {1.0, {{8.25, 77.3}, {8.55, 77.3}, {7.95, 77.3}}},
      {1.0, {{8.25, 82.7}, {8.55, 82.7}, {7.95, 82.7}}}}},
};

// Drill files whose number format gerbv reads differently from what the
// file itself declares: ";FILE_FORMAT=I:D" with "INCH,LZ" or "METRIC,LZ"
// (leading zeros kept: a number's digits count from the left, I of them
// before the point), which gerbv reads as if the trailing zeros were kept
// (D digits after the point). Their hits are read here from the file's own
// lines in the declared format: ours must lie there, and gerbv's hit list
// must hold each hit where its reading of the same digits puts it.
struct DeclaredFormat {
  int integers, decimals;
  double mmPerUnit;
};
const std::map<QString, DeclaredFormat> kDeclaredFormat = {
    {"gerbv/example/protel-pnp/SE_SG_IF_V2.TXT", {2, 3, 25.4}},
    // Numbers shorter than the integer part: "X018" is 180 mm.
    {"gerbv/test/inputs/LimeSDR-QPCIe_1v2-RoundHoles.drl", {4, 4, 1.0}},
    // Declares nothing but says what it is: its name (trailing zeros left
    // out), M71 (metric) and its longest numbers, six digits, 3:3.
    {"gerbv/test/inputs/test-drill-trailing-zero-suppression.exc", {3, 3, 1.0}},
};

// Drill files whose hits gerbv reads at the same places but otherwise
// differently (a tool 0 the file defines; no declared format, read by the
// reading that puts the holes on the board): our hits and gerbv's must be
// the same places, each within 0.03 mm (hits that close drill one hole).
const std::set<QString> kComparedByHits = {
    "gerbv/example/ekf2/drill20.exc",
    "gerbv/example/ekf2/drill30.exc",
};

struct Hit {
  double x = 0, y = 0;  // mm
};

// The hits of a drill file in its declared format, and where gerbv's
// reading of the same digits puts them. X and Y carry over between lines.
void declaredHits(const QByteArray& bytes, const DeclaredFormat& f, std::vector<Hit>& declared,
                  std::vector<Hit>& gerbvReading) {
  static const QRegularExpression coordinate(QStringLiteral("([XY])([+-]?)(\\d+)"));
  Hit at, gerbvAt;
  bool header = true;
  for (const QByteArray& raw : bytes.split('\n')) {
    const QString line = QString::fromLatin1(raw.trimmed());
    if (line == QLatin1String("%") || line == QLatin1String("M95")) header = false;
    if (header || !(line.startsWith('X') || line.startsWith('Y'))) continue;
    for (auto m = coordinate.globalMatch(line); m.hasNext();) {
      const auto c = m.next();
      const QString digits = c.captured(3);
      const double sign = c.captured(2) == QLatin1String("-") ? -1 : 1;
      const double value = sign * digits.toDouble() * f.mmPerUnit;
      const double ours = value / std::pow(10.0, digits.size() - f.integers);
      const double theirs = value / std::pow(10.0, f.decimals);
      (c.captured(1) == QLatin1String("X") ? at.x : at.y) = ours;
      (c.captured(1) == QLatin1String("X") ? gerbvAt.x : gerbvAt.y) = theirs;
    }
    declared.push_back(at);
    gerbvReading.push_back(gerbvAt);
  }
}

// Every hit of `wanted` has one of `found` within `tolerance` mm.
int unmatched(const std::vector<Hit>& wanted, const std::vector<Hit>& found, double tolerance, std::string* first) {
  int missing = 0;
  for (const Hit& w : wanted) {
    const bool near = std::any_of(found.begin(), found.end(),
                                  [&](const Hit& f) { return std::hypot(w.x - f.x, w.y - f.y) <= tolerance; });
    if (!near && missing++ == 0) *first = "(" + std::to_string(w.x) + ", " + std::to_string(w.y) + ")";
  }
  return missing;
}

std::vector<Hit> ourHits(const std::vector<LayoutObject>& objects) {
  std::vector<Hit> hits;
  for (const LayoutObject& o : objects)
    if (o.type == Kind::Pad) hits.push_back({o.x / 1e4, o.y / 1e4});
  return hits;
}

std::vector<Hit> gerbvHits(const QString& path) {
  std::vector<Hit> hits;
  const test::GerbvResult g = test::gerbvRead(path, test::GerbvComplaints::Allow);
  EXPECT_TRUE(g.ran) << g.log.toStdString();
  for (const test::GerbvFlash& f : g.flashes) hits.push_back({f.xMm, f.yMm});
  return hits;
}

// Copies ours into gerbv's picture where `near` (x, y in mm) holds, within
// the box (mm).
template <class Near>
void copyOurs(const test::PictureWindow& window, double minX, double minY, double maxX, double maxY, Near near,
              const QImage& ours, QImage& gerbv) {
  const double mmPerPx = 1 / window.pxPerMm;
  const double x0 = double(window.left) / 10000, top = double(window.bottom) / 10000 + window.heightPx * mmPerPx;
  const int i0 = std::max(0, int(std::floor((minX - x0) / mmPerPx)));
  const int i1 = std::min(window.widthPx - 1, int(std::ceil((maxX - x0) / mmPerPx)));
  const int j0 = std::max(0, int(std::floor((top - maxY) / mmPerPx)));
  const int j1 = std::min(window.heightPx - 1, int(std::ceil((top - minY) / mmPerPx)));
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i)
      if (near(x0 + (i + 0.5) * mmPerPx, top - (j + 0.5) * mmPerPx)) gerbv.setPixel(i, j, ours.pixel(i, j));
}

double distanceToSegment(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  const double t = length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0) : 0;
  return std::hypot(ax + t * dx - x, ay + t * dy - y);
}

// Where a flash has a hole that another dark shape reaches into, the image
// shows that shape in the hole, and the board drills the hole open (or
// keeps none, when one shape covers most of it). Inside those holes, and a
// pixel around them, ours is copied into gerbv's picture: they are not
// compared. The flashes, holes and shapes are gerbv's reading of the file.
// Likewise over the square of each flash of a rectangle given one side
// only ("%ADD074R,0.035*%"): gerbv takes the other side as 0 and flashes
// nothing, we take a square.
void leaveOutKnownFlashes(const test::GerbvResult& g, const test::PictureWindow& window, const QImage& ours,
                          QImage& gerbv) {
  const double mmPerPx = 1 / window.pxPerMm;
  for (size_t k = 0; k < g.flashes.size(); ++k) {
    const test::GerbvFlash& f = g.flashes[k];
    if (f.holeMm <= 0) continue;
    const double r = f.holeMm / 2;
    bool reached = std::any_of(g.draws.begin(), g.draws.end(), [&](const test::GerbvDraw& d) {
      return distanceToSegment(f.xMm, f.yMm, d.fromXMm, d.fromYMm, d.toXMm, d.toYMm) <
             r + std::max(d.diameterMm, 0.0) / 2;
    });
    for (size_t o = 0; o < g.flashes.size() && !reached; ++o)
      reached = o != k && std::hypot(g.flashes[o].xMm - f.xMm, g.flashes[o].yMm - f.yMm) < r + g.flashes[o].outerMm / 2;
    const double reach = r + mmPerPx;
    if (reached)
      copyOurs(window, f.xMm - reach, f.yMm - reach, f.xMm + reach, f.yMm + reach,
               [&](double x, double y) { return std::hypot(x - f.xMm, y - f.yMm) <= reach; }, ours, gerbv);
  }
  for (const test::GerbvFlash& f : g.flashes)
    if ((f.widthMm > 0) != (f.heightMm > 0)) {
      const double reach = std::max(f.widthMm, f.heightMm) / 2 + mmPerPx;
      copyOurs(window, f.xMm - reach, f.yMm - reach, f.xMm + reach, f.yMm + reach, [](double, double) { return true; },
               ours, gerbv);
    }
}

// Regions thinner than half a pixel on average (twice their area
// over their outline's length), slivers left by a pour: gerbv fills a
// line of pixels along them, we, thinner than a pixel, nothing. A pixel
// around their outline is not compared.
void leaveOutSlivers(const test::GerbvResult& g, const test::PictureWindow& window, const QImage& ours,
                     QImage& gerbv) {
  const double mmPerPx = 1 / window.pxPerMm;
  for (const test::GerbvRegion& region : g.regions) {
    const auto& p = region.pointsMm;
    double area = 0, outline = 0;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (size_t k = 0; k < p.size(); ++k) {
      const auto& a = p[k];
      const auto& b = p[(k + 1) % p.size()];
      area += a.first * b.second - b.first * a.second;
      outline += std::hypot(b.first - a.first, b.second - a.second);
      minX = std::min(minX, a.first);
      minY = std::min(minY, a.second);
      maxX = std::max(maxX, a.first);
      maxY = std::max(maxY, a.second);
    }
    if (p.size() < 2 || std::abs(area) / outline >= 0.5 * mmPerPx) continue;
    copyOurs(window, minX - 2 * mmPerPx, minY - 2 * mmPerPx, maxX + 2 * mmPerPx, maxY + 2 * mmPerPx,
             [&](double x, double y) {
               for (size_t k = 0; k + 1 < p.size(); ++k)
                 if (distanceToSegment(x, y, p[k].first, p[k].second, p[k + 1].first, p[k + 1].second) <= 1.5 * mmPerPx)
                   return true;
               return false;
             },
             ours, gerbv);
  }
}

// Two round-ended lines that touch, edge on edge: the image is dark across
// their common edge; gerbv leaves the row of pixels whose centres lie on it
// clear, we fill it. Such pixels (clear in gerbv, dark in ours, within half
// a pixel of the edges of two lines of gerbv's reading) are not compared.
void leaveOutTouchingEdges(const test::GerbvResult& g, const test::PictureWindow& window, const QImage& ours,
                           QImage& gerbv) {
  const double mmPerPx = 1 / window.pxPerMm, cell = 1.0;  // mm
  const double x0 = double(window.left) / 10000, top = double(window.bottom) / 10000 + window.heightPx * mmPerPx;
  std::map<std::pair<int, int>, std::vector<size_t>> grid;
  for (size_t k = 0; k < g.draws.size(); ++k) {
    const test::GerbvDraw& d = g.draws[k];
    if (d.diameterMm <= 0) continue;
    const double r = d.diameterMm / 2 + mmPerPx;
    for (int cy = int(std::floor((std::min(d.fromYMm, d.toYMm) - r) / cell));
         cy <= int(std::floor((std::max(d.fromYMm, d.toYMm) + r) / cell)); ++cy)
      for (int cx = int(std::floor((std::min(d.fromXMm, d.toXMm) - r) / cell));
           cx <= int(std::floor((std::max(d.fromXMm, d.toXMm) + r) / cell)); ++cx)
        grid[{cx, cy}].push_back(k);
  }
  for (int j = 0; j < gerbv.height(); ++j)
    for (int i = 0; i < gerbv.width(); ++i) {
      if (qGray(ours.pixel(i, j)) <= 127 || qGray(gerbv.pixel(i, j)) > 127) continue;
      const double x = x0 + (i + 0.5) * mmPerPx, y = top - (j + 0.5) * mmPerPx;
      const auto found = grid.find({int(std::floor(x / cell)), int(std::floor(y / cell))});
      if (found == grid.end()) continue;
      int edges = 0;
      for (size_t k : found->second) {
        const test::GerbvDraw& d = g.draws[k];
        edges += std::abs(distanceToSegment(x, y, d.fromXMm, d.fromYMm, d.toXMm, d.toYMm) - d.diameterMm / 2) <=
                 0.5 * mmPerPx;
      }
      if (edges >= 2) gerbv.setPixel(i, j, ours.pixel(i, j));
    }
}

// Differing pixels allowed in a file's picture away from the named
// constructs left out above: renderers that put the pixel of an edge on
// either side of its centre leave a few dozen stray ones in a large picture.
// A dropped or misplaced flash differs in more.
constexpr long kStrayPixels = 50;

// Files where our board differs from the file's image in a known way, and
// the differing pixels that way gives today (a tenth more).
const std::map<QString, long> kKnownDifferences = {
    // Lines drawn with a round aperture stretched by %SF end in ellipses in
    // the image, in round caps on the board.
    {"gerbv/test/inputs/test-layer-scale-factor-1.gbx", 280},
    // Copper poured as a grid of lines exactly their width apart: where a
    // line ends on another's edge gerbv leaves a slit of a pixel or three
    // open, we close it.
    {"gerbv/example/protel-pnp/SE_SG_IF_V2.GTL", 165},
    {"gerbv/example/protel-pnp/SE_SG_IF_V2.GBL", 90},
};

// Round flashes: where gerbv's reading of a file flashes a circle, our
// import has a round pad of that diameter, and no round pad elsewhere or of
// another size (the pictures cannot see a size off by less than two pixels).
// A circle with a square hole is no round pad.
void expectSameRoundFlashes(const std::vector<LayoutObject>& objects, const test::GerbvResult& g) {
  struct Round {
    double x, y, d;
  };
  std::vector<Round> ours, theirs;
  for (const LayoutObject& o : objects)
    if (o.type == Kind::Pad && o.form == 1) ours.push_back({o.x / 1e4, o.y / 1e4, o.size1 / 5e3});
  for (const test::GerbvFlash& f : g.flashes)
    if (f.diameterMm > 0 && f.holeHeightMm == 0) theirs.push_back({f.xMm, f.yMm, f.diameterMm});
  auto missing = [](const std::vector<Round>& wanted, const std::vector<Round>& found, std::string* first) {
    int n = 0;
    for (const Round& w : wanted)
      if (std::none_of(found.begin(), found.end(), [&](const Round& f) {
            return std::hypot(w.x - f.x, w.y - f.y) < 0.002 && std::abs(w.d - f.d) < 0.002;
          }) && n++ == 0)
        *first = "(" + std::to_string(w.x) + ", " + std::to_string(w.y) + ") " + std::to_string(w.d) + " mm";
    return n;
  };
  std::string first;
  EXPECT_EQ(missing(ours, theirs, &first), 0) << "round pad not flashed by gerbv: " << first;
  EXPECT_EQ(missing(theirs, ours, &first), 0) << "gerbv's round flash not imported: " << first << " of " << theirs.size();
}

// Whether the file steps and repeats its image (%SR of more than one copy).
bool repeats(const QByteArray& bytes) {
  static const QRegularExpression stepAndRepeat(QStringLiteral("%SRX(\\d+)Y(\\d+)"));
  for (auto m = stepAndRepeat.globalMatch(QString::fromLatin1(bytes)); m.hasNext();) {
    const auto c = m.next();
    if (c.captured(1).toInt() > 1 || c.captured(2).toInt() > 1) return true;
  }
  return false;
}

struct Imported {
  bool gerber = false;
  std::vector<LayoutObject> objects;
  QString error;
  QStringList skipped;
};

Imported importFile(const QByteArray& bytes) {
  Imported r;
  if (looksLikeGerber(bytes)) {
    r.gerber = true;
    GerberReadResult g = readGerber(bytes, Layer::C1);
    r.objects = std::move(g.objects);
    r.error = g.error;
    r.skipped = g.skipped;
  } else if (looksLikeExcellon(bytes)) {
    DrillImportOptions options;
    options.numbers = detectDrillNumbers(bytes);
    options.createVias = false;
    r.error = applyExcellon(bytes, options, r.objects, &r.skipped);
  } else {
    r.error = QStringLiteral("neither a Gerber file nor a drill file");
  }
  return r;
}

QStringList corpusFiles() {
  QStringList files;
  QDirIterator it(kCorpus, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = it.fileName();
    // The licence and origin notes beside the files.
    if (name != QStringLiteral("NOTICE") && name != QStringLiteral("COPYING") && name != QStringLiteral("README.md"))
      files << path;
  }
  files.sort();
  return files;
}

TEST(CorpusImport, EveryFileImportsAsGerbvSeesItOrIsRefusedByName) {
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  const QStringList files = corpusFiles();
  ASSERT_GT(files.size(), 100) << "corpus missing under " << kCorpus.toStdString();
  int imported = 0, refused = 0, partial = 0;
  for (const QString& path : files) {
    const QString name = path.mid(kCorpus.size() + 1);
    SCOPED_TRACE(name.toStdString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const Imported r = importFile(bytes);
    const auto expected = kRefused.find(name);
    if (!r.error.isEmpty()) {
      ++refused;
      ASSERT_TRUE(r.objects.empty()) << "a refused file leaves nothing behind";
      if (expected == kRefused.end()) {
        ADD_FAILURE() << "refused: " << r.error.toStdString();
      } else {
        EXPECT_TRUE(r.error.contains(expected->second)) << r.error.toStdString();
      }
      continue;
    }
    if (!r.skipped.isEmpty()) {
      ++partial;
      const QString notes = r.skipped.join(QLatin1Char('\n'));
      if (expected == kRefused.end())
        ADD_FAILURE() << "left out: " << notes.toStdString();
      else
        EXPECT_TRUE(notes.contains(expected->second)) << notes.toStdString();
      continue;
    }
    ++imported;
    EXPECT_TRUE(expected == kRefused.end()) << "expected a refusal: " << expected->second.toStdString();
    if (r.objects.empty()) {
      // Nothing imported: gerbv must see nothing either.
      QString log;
      EXPECT_EQ(test::gerbvDarkPixelsOfWholeFile(path, &log), 0) << "imports to nothing; gerbv: " << log.toStdString();
      continue;
    }
    if (const auto routed = kRoutedPaths.find(name); routed != kRoutedPaths.end()) {
      std::vector<const LayoutObject*> tracks;
      for (const LayoutObject& o : r.objects)
        if (o.type == Kind::Track && o.layer == Layer::O) tracks.push_back(&o);
      ASSERT_EQ(tracks.size(), routed->second.size()) << "one milled track per routed path";
      for (const RoutedPath& path : routed->second) {
        const bool found = std::any_of(tracks.begin(), tracks.end(), [&](const LayoutObject* t) {
          if (t->points.size() != path.points.size() || std::abs(t->width / 1e4 - path.diameter) > 1e-6) return false;
          for (size_t k = 0; k < path.points.size(); ++k)
            if (std::hypot(t->points[k].x / 1e4 - path.points[k].first, t->points[k].y / 1e4 - path.points[k].second) > 1e-4)
              return false;
          return true;
        });
        EXPECT_TRUE(found) << "no milled track " << path.diameter << " mm wide from (" << path.points.front().first
                           << ", " << path.points.front().second << ")";
      }
      continue;
    }
    if (const auto format = kDeclaredFormat.find(name); format != kDeclaredFormat.end()) {
      std::vector<Hit> declared, gerbvReading;
      declaredHits(bytes, format->second, declared, gerbvReading);
      const std::vector<Hit> ours = ourHits(r.objects), theirs = gerbvHits(path);
      std::string first;
      EXPECT_LE(ours.size(), declared.size()) << "hits at one place drill one hole";
      EXPECT_EQ(theirs.size(), declared.size());
      EXPECT_EQ(unmatched(declared, ours, 0.001, &first), 0) << "declared hit not imported: " << first;
      EXPECT_EQ(unmatched(ours, declared, 0.001, &first), 0) << "imported hit not declared: " << first;
      EXPECT_EQ(unmatched(gerbvReading, theirs, 0.001, &first), 0) << "not in gerbv's hit list: " << first;
      EXPECT_EQ(unmatched(theirs, gerbvReading, 0.001, &first), 0) << "gerbv's hit not in the file: " << first;
      continue;
    }
    if (kComparedByHits.count(name)) {
      const std::vector<Hit> ours = ourHits(r.objects), theirs = gerbvHits(path);
      std::string first;
      EXPECT_LE(ours.size(), theirs.size()) << "hits that close are merged, none added";
      EXPECT_FALSE(ours.empty());
      EXPECT_EQ(unmatched(ours, theirs, 0.03, &first), 0) << "not among gerbv's hits: " << first;
      EXPECT_EQ(unmatched(theirs, ours, 0.03, &first), 0) << "gerbv's hit not imported: " << first;
      continue;
    }
    const bool negative = bytes.toUpper().contains("%IPNEG");
    test::GerbvResult reading;
    if (r.gerber) {
      reading = test::gerbvRead(path, test::GerbvComplaints::Allow);
      ASSERT_TRUE(reading.ran) << reading.log.toStdString();
      // gerbv's export leaves out a step and repeat (%SR): its reading holds
      // the first copy only.
      if (!negative && !repeats(bytes)) expectSameRoundFlashes(r.objects, reading);
    }
    // The window holds both images whole: what we import and what gerbv
    // draws, so that a shape one side leaves out or puts elsewhere is
    // compared too. A negative image is dark over its whole box, in gerbv's
    // picture as far as the window goes: there both boxes must be one.
    QString log;
    const Rect ourBox = test::objectsExtent(r.objects);
    const double extentPxPerMm = negative ? 20 : 4;
    Rect gerbvBox;
    ASSERT_TRUE(test::gerbvExtent(path, extentPxPerMm, std::int64_t(ourBox.minX) - 500000,
                                  std::int64_t(ourBox.minY) - 500000, &gerbvBox, &log, test::GerbvComplaints::Allow))
        << "gerbv's image lies far below or left of ours, or gerbv failed: " << log.toStdString();
    const std::int32_t slack = std::int32_t(std::lround(2 * 10000 / extentPxPerMm));
    Rect both = ourBox;
    if (negative) {
      EXPECT_TRUE(std::abs(ourBox.minX - gerbvBox.minX) <= slack && std::abs(ourBox.minY - gerbvBox.minY) <= slack &&
                  std::abs(ourBox.maxX - gerbvBox.maxX) <= slack && std::abs(ourBox.maxY - gerbvBox.maxY) <= slack)
          << "negative image's box differs from gerbv's: ours " << ourBox.minX << " " << ourBox.minY << " " << ourBox.maxX
          << " " << ourBox.maxY << ", gerbv's " << gerbvBox.minX << " " << gerbvBox.minY << " " << gerbvBox.maxX << " "
          << gerbvBox.maxY;
    } else {
      both = {std::min(ourBox.minX, gerbvBox.minX - slack), std::min(ourBox.minY, gerbvBox.minY - slack),
              std::max(ourBox.maxX, gerbvBox.maxX + slack), std::max(ourBox.maxY, gerbvBox.maxY + slack)};
    }
    const test::PictureWindow window = test::windowAround(both, 20, 4000, negative ? 0 : 10);
    // Files of other programs may draw gerbv's complaints (ours may not).
    QImage gerbv = test::gerbvPicture(path, window, &log, test::GerbvComplaints::Allow);
    ASSERT_FALSE(gerbv.isNull()) << log.toStdString();
    const QImage ours = test::importedPicture(r.objects, window);
    if (r.gerber) {
      leaveOutKnownFlashes(reading, window, ours, gerbv);
      leaveOutSlivers(reading, window, ours, gerbv);
      leaveOutTouchingEdges(reading, window, ours, gerbv);
    }
    const test::PictureDifference d = test::compareAwayFromEdges(ours, gerbv, window);
    // For looking at a difference: TRACORA_IMPORT_PICTURES=folder.
    if (const QString folder = qEnvironmentVariable("TRACORA_IMPORT_PICTURES"); !folder.isEmpty() && d.differing > 0) {
      const QString base = folder + QLatin1Char('/') + QString(name).replace(QLatin1Char('/'), QLatin1Char('_'));
      ours.save(base + QStringLiteral(".ours.png"));
      gerbv.save(base + QStringLiteral(".gerbv.png"));
    }
    const long bound = kStrayPixels;
    const auto known = kKnownDifferences.find(name);
    EXPECT_LE(d.differing, known == kKnownDifferences.end() ? bound : known->second)
        << d.differing << " of " << d.compared << " pixels differ at" << d.where.toStdString() << " ("
        << window.pxPerMm << " px/mm)";
  }
  std::printf("corpus: %d imported, %d imported in part, %d refused\n", imported, partial, refused);
}

}  // namespace
}  // namespace tracora
