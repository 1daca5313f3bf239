// SPDX-License-Identifier: GPL-3.0-or-later
// Template pictures written by an independent encoder (PIL), read, placed
// and drawn; hostile files end with an error and no crash.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "view/ScannedTemplate.h"

using namespace tracora;

namespace {

class Fixtures {
 public:
  // Runs the script into the temporary folder. Success needs it to finish within 60 s with a
  // normal exit and exit code 0; otherwise the error keeps stderr and QProcess's own message.
  Fixtures() {
    QProcess python;
    python.start(QStringLiteral(TRACORA_PIL_PYTHON),
                 {QStringLiteral(TRACORA_TEST_SOURCE_DIR "/make_templates.py"), dir_.path()});
    ok_ = python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    if (!ok_) error_ = QString::fromLocal8Bit(python.readAllStandardError()) + python.errorString();
  }
  bool ok() const { return ok_; }
  QString error() const { return error_; }
  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QString folder() const { return dir_.path(); }

 private:
  // Declared before ok_ and error_, so the folder exists when the constructor uses its path. It is
  // removed only when the Fixtures object is destroyed.
  QTemporaryDir dir_;
  bool ok_ = false;
  QString error_;
};

const Fixtures& fixtures() {
  // Function-local static: the script runs once, on the first test that asks, and every later test
  // shares the files.
  static const Fixtures f;
  return f;
}

// An ASSERT, so only the current test stops, showing why the script failed.
#define REQUIRE_FIXTURES() ASSERT_TRUE(fixtures().ok()) << fixtures().error().toStdString()

}  // namespace

TEST(ScannedTemplate, ResolutionComesFromTheFile) {
  REQUIRE_FIXTURES();
  struct Case {
    const char* file;
    int dpi;
  } cases[] = {
      {"marked.bmp", 254}, {"marked.jpg", 254}, {"marked.png", 254}, {"mono.bmp", 254}, {"scan600.bmp", 600},
      {"dpcm.jpg", 300},   // 118 dots per cm
      {"zerodpi.bmp", 300}, {"nounit.jpg", 300}, {"nodpi.png", 300},
  };
  // 118 dots per cm is 118 * 2.54 = 299.72, read as 300. Files with a zero resolution, no unit or
  // no resolution also fall back to 300.
  for (const Case& c : cases) {
    const TemplateLoad load = loadTemplatePicture(fixtures().path(c.file), {});
    ASSERT_TRUE(load.ok()) << c.file << " " << load.detail.toStdString();
    EXPECT_EQ(load.resolution, c.dpi) << c.file;
  }
  // A one-bit BMP stays one bit deep after loading.
  EXPECT_EQ(loadTemplatePicture(fixtures().path("mono.bmp"), {}).picture.depth(), 1);
}

TEST(ScannedTemplate, ResolutionRulesShareOneRange) {
  // Values of 20 or less fall back to 300, while 21 is kept. 4800 is lowered to 2400, but 6001
  // falls back to 300 instead of being lowered.
  EXPECT_EQ(templateResolutionFromFile(0), 300);
  EXPECT_EQ(templateResolutionFromFile(-5), 300);
  EXPECT_EQ(templateResolutionFromFile(20), 300);
  EXPECT_EQ(templateResolutionFromFile(21), 21);
  EXPECT_EQ(templateResolutionFromFile(4800), 2400);
  EXPECT_EQ(templateResolutionFromFile(6001), 300);
  BoardHeader h;
  h.templateResolution = {5, 9000};
  h.templateOffsetX = {-4000, 100};
  h.templateOffsetY = {0, 3001};
  // Resolutions are pulled into the min/max dpi range, and offsets into -3000..3000. An offset of
  // 100 is 10 mm (see below), so the range is ±300 mm.
  clampTemplateSettings(h);
  EXPECT_EQ(h.templateResolution[0], kTemplateMinDpi);
  EXPECT_EQ(h.templateResolution[1], kTemplateMaxDpi);
  EXPECT_EQ(h.templateOffsetX[0], -3000);
  EXPECT_EQ(h.templateOffsetX[1], 100);
  EXPECT_EQ(h.templateOffsetY[1], 3000);
}

TEST(ScannedTemplate, A600DpiScanCoversItsSizeInMillimetres) {
  // 1200 pixels at 600 dpi is 2 inches, 50.8 mm or 508000 units; 600 pixels is 254000. The y
  // offset 100 becomes -100000 because board y grows upward.
  const TemplatePlacement p = templatePlacement(QSize(1200, 600), 600, 0, 100);
  EXPECT_DOUBLE_EQ(p.width, 508000);
  EXPECT_DOUBLE_EQ(p.height, 254000);
  EXPECT_DOUBLE_EQ(p.top, -100000);  // 10 mm below the board's top edge
  EXPECT_DOUBLE_EQ(p.left, 0);
}

TEST(ScannedTemplate, ProbePixelsLandWhereDpiAndOffsetSay) {
  REQUIRE_FIXTURES();
  // 254 dpi: a picture pixel is 0.1 mm, two screen pixels at this zoom.
  const ScreenTransform t{0.002, 0, 0};
  const QColor green(0, 255, 0), black(0, 0, 0);
  for (const char* name : {"marked.bmp", "marked.jpg", "marked.png", "mono.bmp"}) {
    const TemplateLoad load = loadTemplatePicture(fixtures().path(name), {});
    ASSERT_TRUE(load.ok()) << name;
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
      QPainter p(&image);
      // 10 mm right, 5 mm down from the board's top-left corner.
      drawTemplatePicture(p, t, load.picture, load.resolution, 100, 50, green, black, image.rect());
    }
    const bool mono = load.picture.depth() == 1;
    // One-bit pictures are drawn in the given colours, green on black. The colour fixtures carry
    // red ink on white paper.
    const QColor ink = mono ? green : QColor(255, 0, 0), paper = mono ? black : QColor(255, 255, 255);
    // A tolerance of 12 per channel absorbs JPEG's lossy colours.
    auto near = [](QColor a, QColor b) {
      return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
             std::abs(a.blue() - b.blue()) < 12;
    };
    // Picture pixel (px, py) covers screen pixels 200 + 2 px and 100 + 2 py.
    auto screen = [&](int px, int py) { return image.pixelColor(200 + 2 * px + 1, 100 + 2 * py + 1); };
    EXPECT_TRUE(near(screen(15, 10), ink)) << name;
    EXPECT_TRUE(near(screen(12, 7), ink)) << name;
    EXPECT_TRUE(near(screen(30, 20), paper)) << name;
    EXPECT_TRUE(near(screen(5, 10), paper)) << name;
    // Nothing left of or above the picture's corner.
    EXPECT_EQ(image.pixelColor(198, 150), black) << name;
    EXPECT_EQ(image.pixelColor(230, 98), black) << name;
    // The picture ends after 40 x 30 pixels.
    EXPECT_TRUE(near(image.pixelColor(200 + 79, 100 + 59), paper)) << name;
    EXPECT_EQ(image.pixelColor(200 + 81, 150), black) << name;
  }
}

TEST(ScannedTemplate, OnlyTheActiveSidesShownSlotIsDrawn) {
  REQUIRE_FIXTURES();
  TemplatePictures pictures;
  // Only slot 1 gets a picture. The checks below show that C2 and S2 use it, while C1 and the
  // inner layer I1 find nothing to draw.
  pictures.set(1, loadTemplatePicture(fixtures().path("marked.bmp"), {}).picture);
  BoardHeader h;
  h.templateShown = {1, 1};
  h.templateResolution = {254, 254};
  const ScreenTransform t{0.002, 0, 0};
  auto drawnWith = [&](int layer) {
    h.activeLayer = std::uint32_t(layer);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    pictures.draw(p, t, h, Qt::black, image.rect());
    // The painter is ended before the image's pixels are read.
    p.end();
    return image.pixelColor(30, 20) != QColor(Qt::black);
  };
  EXPECT_TRUE(drawnWith(Layer::C2));
  EXPECT_TRUE(drawnWith(Layer::S2));
  EXPECT_FALSE(drawnWith(Layer::C1));  // side 1 has no picture
  EXPECT_FALSE(drawnWith(Layer::I1));
  h.templateShown[1] = 0;
  EXPECT_FALSE(drawnWith(Layer::C2));
}

TEST(ScannedTemplate, MissingFileIsLookedForBesideTheProject) {
  REQUIRE_FIXTURES();
  // The folder does not exist, so the same file name is found in the project folder, and load.path
  // reports where. A name absent there, or an empty path, gives Missing.
  const TemplateLoad load = loadTemplatePicture(QStringLiteral("/no/such/folder/marked.bmp"), fixtures().folder());
  ASSERT_TRUE(load.ok());
  EXPECT_EQ(load.path, fixtures().path("marked.bmp"));
  EXPECT_EQ(loadTemplatePicture(QStringLiteral("/no/such/folder/gone.bmp"), fixtures().folder()).error,
            TemplateError::Missing);
  EXPECT_EQ(loadTemplatePicture(QString(), fixtures().folder()).error, TemplateError::Missing);
}

TEST(ScannedTemplate, HostileFilesEndWithAnErrorAndNoPicture) {
  REQUIRE_FIXTURES();
  QTemporaryDir scratch;
  const QString fifo = scratch.filePath(QStringLiteral("pipe.jpg"));
  // A named pipe cannot be read as a picture file; like a folder and /dev/zero, it must be refused
  // as NotRegularFile.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString big = scratch.filePath(QStringLiteral("big.bmp"));
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte over the size limit is enough for FileTooBig.
    ASSERT_TRUE(f.resize(kTemplateMaxFileBytes + 1));  // sparse: no disk is used
  }
  struct Case {
    QString file;
    TemplateError error;
  } cases[] = {
      {fixtures().path("truncated.jpg"), TemplateError::Unreadable},
      {fixtures().path("halfway.jpg"), TemplateError::Unreadable},  // cut in the middle of its data: no half picture
      {fixtures().path("huge.png"), TemplateError::TooManyPixels},
      {fixtures().path("huge.bmp"), TemplateError::Unreadable},
      {fixtures().path("garbage.bmp"), TemplateError::Unreadable},
      {fixtures().path("empty.jpg"), TemplateError::Unreadable},
      {fixtures().folder(), TemplateError::NotRegularFile},
      {fifo, TemplateError::NotRegularFile},
      {QStringLiteral("/dev/zero"), TemplateError::NotRegularFile},
      {big, TemplateError::FileTooBig},
  };
  // The loader changes Qt's process-wide allocation limit; this value checks that it is put back.
  const int qtLimit = QImageReader::allocationLimit();
  for (const Case& c : cases) {
    const TemplateLoad load = loadTemplatePicture(c.file, {});
    EXPECT_EQ(load.error, c.error) << c.file.toStdString();
    // No case may leave even a partial picture behind.
    EXPECT_TRUE(load.picture.isNull()) << c.file.toStdString();
  }
  // The allocation limit is Qt's own again afterwards.
  EXPECT_EQ(QImageReader::allocationLimit(), qtLimit);
}
