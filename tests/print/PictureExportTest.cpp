// Pictures are read back by independent readers (PIL, rsvg-convert) and
// compared with the screen rendering of the same board at probe points.

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "print/PictureExport.h"
#include "view/PaintScene.h"

namespace tracora {
namespace {

using test::python;
using test::sampleBoard;

// The picture as the screen renderer paints it.
QImage reference(const Board& b, int dpi, bool colour) {
  const PictureSize size = pictureSize(b.header, dpi, colour);
  QImage image(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
  Scene scene;
  scene.objects = &b.objects;
  scene.header = &b.header;
  scene.target = RenderTarget::ExternalCanvas;
  scene.options.monochrome = !colour;
  ScreenTransform t;
  t.zoom = dpi / 254000.0;
  paintScene(image, scene, t);
  if (!colour) image.invertPixels();
  return image;
}

// Points whose 7 x 7 neighbourhood has one colour: away from every edge.
std::vector<QPoint> probes(const QImage& image, int step = 5) {
  std::vector<QPoint> points;
  for (int y = 3; y < image.height() - 3; y += step)
    for (int x = 3; x < image.width() - 3; x += step) {
      const QRgb c = image.pixel(x, y);
      bool flat = true;
      for (int dy = -3; dy <= 3 && flat; ++dy)
        for (int dx = -3; dx <= 3 && flat; ++dx) flat = image.pixel(x + dx, y + dy) == c;
      if (flat) points.push_back({x, y});
    }
  return points;
}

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

QJsonObject readWithPil(const QString& file, const std::vector<QPoint>& points) {
  QJsonArray list;
  for (const QPoint& p : points) list.append(QJsonArray{p.x(), p.y()});
  const auto r = test::runTool(QStringLiteral(TRACORA_SYSTEM_PYTHON), {QStringLiteral("-c"), kReadScript, file},
                               QJsonDocument(list).toJson(QJsonDocument::Compact));
  EXPECT_EQ(r.exitCode, 0) << r.err.constData();
  return QJsonDocument::fromJson(r.out).object();
}

struct FormatCase {
  PictureFormat format;
  const char* name;
  bool colour;
  int tolerance;      // per channel
  double agreement;   // share of probes within the tolerance
  bool hasDpi;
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
  job.bandRows = 61;  // several bands, the last one short
  QString error;
  ASSERT_TRUE(exportPicture(job, &error)) << error.toStdString();

  const QImage ref = reference(board, job.dpi, c.colour);
  const auto points = probes(ref);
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
  size_t good = 0;
  std::set<QRgb> colours;
  for (size_t i = 0; i < points.size(); ++i) {
    const QRgb want = ref.pixel(points[i]);
    colours.insert(want);
    const QJsonArray got = pixels[qsizetype(i)].toArray();
    const int d = std::max({std::abs(got[0].toInt() - qRed(want)), std::abs(got[1].toInt() - qGreen(want)),
                            std::abs(got[2].toInt() - qBlue(want))});
    if (d <= c.tolerance) ++good;
  }
  EXPECT_GE(colours.size(), c.colour ? 4u : 2u);  // background, copper of both sides, silkscreen
  EXPECT_GE(double(good), c.agreement * double(points.size())) << good << " of " << points.size();
}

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
  const auto r = test::runTool(QStringLiteral("rsvg-convert"),
                               {QStringLiteral("--dpi-x=300"), QStringLiteral("--dpi-y=300"), QStringLiteral("-o"),
                                png, job.path});
  ASSERT_EQ(r.exitCode, 0) << "rsvg-convert (librsvg2-bin) is needed: " << r.err.constData();
  const QImage ref = reference(board, job.dpi, true);
  const auto points = probes(ref);
  const QJsonObject info = readWithPil(png, points);
  // True size: 40 x 30 mm at 300 dpi is 472.4 x 354.3 pixels.
  const QJsonArray size = info[QStringLiteral("size")].toArray();
  EXPECT_NEAR(size[0].toInt(), 472.4, 0.7);
  EXPECT_NEAR(size[1].toInt(), 354.3, 0.7);
  const QJsonArray pixels = info[QStringLiteral("pixels")].toArray();
  ASSERT_EQ(size_t(pixels.size()), points.size());
  size_t good = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const QRgb want = ref.pixel(points[i]);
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
  for (int rows : {7, 100000}) {
    PictureJob job;
    job.board = &board;
    job.path = dir.filePath(QStringLiteral("%1.png").arg(rows));
    job.dpi = 200;
    job.bandRows = rows;
    QString error;
    ASSERT_TRUE(exportPicture(job, &error)) << error.toStdString();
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
  job.progress = [](int done, int) { return done < 50; };
  EXPECT_FALSE(exportPicture(job, &error));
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
    EXPECT_EQ(s.width, c.px);
    EXPECT_EQ(s.height, c.py);
    EXPECT_EQ(s.memoryKb, c.kb) << c.dpi << (c.colour ? " colour" : " b/w");
  }
  EXPECT_GT(pictureSize(BoardHeader::forSize(1600000, 1000000), 600, true).memoryKb, kLargePictureKb);
  EXPECT_LT(pictureSize(BoardHeader::forSize(1600000, 1000000), 600, false).memoryKb, kLargePictureKb);
}

}  // namespace
}  // namespace tracora
