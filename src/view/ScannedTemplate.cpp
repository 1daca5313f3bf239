// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ScannedTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "model/Rounding.h"
#include "view/ColourScheme.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tracora {

int templateSideFor(int activeLayer) {
  if (activeLayer == Layer::C1 || activeLayer == Layer::S1) return 0;
  if (activeLayer == Layer::C2 || activeLayer == Layer::S2) return 1;
  return -1;
}

void clampTemplateSettings(BoardHeader& h) {
  for (size_t s = 0; s < 2; ++s) {
    h.templateResolution[s] = std::clamp(h.templateResolution[s], kTemplateMinDpi, kTemplateMaxDpi);
    h.templateOffsetX[s] = std::clamp(h.templateOffsetX[s], -kTemplateMaxOffset, kTemplateMaxOffset);
    h.templateOffsetY[s] = std::clamp(h.templateOffsetY[s], -kTemplateMaxOffset, kTemplateMaxOffset);
  }
}

int templateResolutionFromFile(int dpi) {
  if (dpi < 21 || dpi > 6000) return kTemplateFallbackDpi;
  return std::clamp(dpi, kTemplateMinDpi, kTemplateMaxDpi);
}

namespace {

// The resolution the reader found, 0 when the file states none. Qt gives
// pictures without a stated density (a BMP with 0 pixels per metre, a
// JFIF without unit, a PNG without pHYs) its default screen resolution,
// which no scanner uses; it counts as none.
int reportedDpi(const QImage& image) {
  if (image.dotsPerMeterX() <= 0 || image.dotsPerMeterX() == QImage(1, 1, QImage::Format_Mono).dotsPerMeterX())
    return 0;
  return roundToInt32(image.dotsPerMeterX() * 0.0254);
}

// Restores Qt's allocation limit when the load ends, however it ends.
class AllocationLimit {
 public:
  explicit AllocationLimit(int megabytes) : previous_(QImageReader::allocationLimit()) {
    QImageReader::setAllocationLimit(megabytes);
  }
  ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;

 private:
  int previous_;
};

// Opens a regular file for reading; devices and pipes are refused before
// anything is read from them, and opening never waits for a writer.
TemplateError openRegular(const QString& path, QFile& file, QString& detail) {
#ifdef Q_OS_UNIX
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    detail = QString::fromLocal8Bit(std::strerror(errno));
    return TemplateError::Unreadable;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return TemplateError::NotRegularFile;
  }
  if (st.st_size > kTemplateMaxFileBytes) {
    ::close(fd);
    return TemplateError::FileTooBig;
  }
  // Reads of a regular file never block; the flag only guarded the open.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    detail = file.errorString();
    return TemplateError::Unreadable;
  }
  return TemplateError::None;
#else
  const QFileInfo info(path);
  if (!info.isFile()) return TemplateError::NotRegularFile;
  if (info.size() > kTemplateMaxFileBytes) return TemplateError::FileTooBig;
  file.setFileName(path);
  if (!file.open(QIODevice::ReadOnly)) {
    detail = file.errorString();
    return TemplateError::Unreadable;
  }
  return TemplateError::None;
#endif
}

}  // namespace

TemplateLoad loadTemplatePicture(const QString& fileName, const QString& projectFolder) {
  TemplateLoad load;
  load.path = fileName;
  const QFileInfo given(fileName);
  if (!given.exists() && !projectFolder.isEmpty()) {
    const QString beside = QDir(projectFolder).filePath(given.fileName());
    if (!given.fileName().isEmpty() && QFileInfo::exists(beside)) load.path = beside;
  }
  if (fileName.isEmpty() || !QFileInfo::exists(load.path)) {
    load.error = TemplateError::Missing;
    return load;
  }
  QFile file;
  load.error = openRegular(load.path, file, load.detail);
  if (!load.ok()) return load;

  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  const QSize declared = reader.size();
  if (declared.isValid() && qint64(declared.width()) * declared.height() > kTemplateMaxPixels) {
    load.error = TemplateError::TooManyPixels;
    return load;
  }
  QImage image;
  {
    // Room for the largest picture allowed, at four bytes a pixel.
    AllocationLimit limit(int(kTemplateMaxPixels * 4 / (1024 * 1024)) + 1);
    image = reader.read();
  }
  if (image.isNull()) {
    load.error = TemplateError::Unreadable;
    load.detail = reader.errorString();
    return load;
  }
  if (qint64(image.width()) * image.height() > kTemplateMaxPixels) {
    load.error = TemplateError::TooManyPixels;
    return load;
  }
  load.resolution = templateResolutionFromFile(reportedDpi(image));
  if (image.depth() == 1)
    load.picture = image.convertToFormat(QImage::Format_Mono);
  else
    load.picture = image.convertToFormat(QImage::Format_RGB32);
  return load;
}

TemplatePlacement templatePlacement(QSize picture, int resolution, int offsetX, int offsetY) {
  TemplatePlacement p;
  const double unitsPerPixel = 254000.0 / std::max(resolution, 1);
  p.left = offsetX * 1000.0;
  p.top = -offsetY * 1000.0;
  p.width = picture.width() * unitsPerPixel;
  p.height = picture.height() * unitsPerPixel;
  return p;
}

void drawTemplatePicture(QPainter& painter, const ScreenTransform& t, const QImage& picture, int resolution,
                         int offsetX, int offsetY, const QColor& colour, const QColor& background, QRect area) {
  if (picture.isNull() || area.isEmpty() || !(t.zoom > 0)) return;
  const TemplatePlacement place = templatePlacement(picture.size(), resolution, offsetX, offsetY);
  const QPointF origin = t.map(place.left, place.top);
  // Screen pixels per picture pixel.
  const double scale = t.length(place.width) / picture.width();
  if (!(scale > 0)) return;
  // The picture pixels under the area, with one to spare on each side.
  auto range = [&](double from, double to, int size, int& first, int& last) {
    first = std::clamp(int(std::floor(from / scale)) - 1, 0, size);
    last = std::clamp(int(std::ceil(to / scale)) + 1, 0, size);
  };
  int x0, x1, y0, y1;
  range(area.left() - origin.x(), area.right() + 1 - origin.x(), picture.width(), x0, x1);
  range(area.top() - origin.y(), area.bottom() + 1 - origin.y(), picture.height(), y0, y1);
  if (x1 <= x0 || y1 <= y0) return;
  const QRect source(x0, y0, x1 - x0, y1 - y0);
  const QRectF target(origin.x() + x0 * scale, origin.y() + y0 * scale, source.width() * scale,
                      source.height() * scale);
  QImage part = source == picture.rect() ? picture : picture.copy(source);
  // Far out, fewer pixels are drawn than the picture has: drop rows and
  // columns first, so that only what is seen gets converted.
  const QSize shown(std::max(1, int(std::ceil(target.width()))), std::max(1, int(std::ceil(target.height()))));
  if (shown.width() < part.width() || shown.height() < part.height())
    part = part.scaled(shown.boundedTo(part.size()), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (part.depth() == 1) {
    // The light pixels (paper) take the background, the dark ones (ink)
    // the slot's colour, whichever index the file gave them.
    part = part.convertToFormat(QImage::Format_Mono);
    const QList<QRgb> table = part.colorTable();
    const bool lightIsOne = table.size() < 2 || qGray(table[1]) >= qGray(table[0]);
    part.setColorTable(lightIsOne ? QList<QRgb>{colour.rgb(), background.rgb()}
                                  : QList<QRgb>{background.rgb(), colour.rgb()});
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(target, part.convertToFormat(QImage::Format_RGB32));
  painter.restore();
}

void TemplatePictures::draw(QPainter& painter, const ScreenTransform& t, const BoardHeader& header,
                            const QColor& background, QRect area) const {
  const int side = templateSideFor(header.activeLayerCode());
  if (side < 0 || !header.templateShown[size_t(side)] || empty(side)) return;
  const size_t s = size_t(side);
  const int resolution = std::clamp(header.templateResolution[s], kTemplateMinDpi, kTemplateMaxDpi);
  drawTemplatePicture(painter, t, pictures_[s], resolution, header.templateOffsetX[s], header.templateOffsetY[s],
                      fromWindowsColour(std::uint32_t(header.templateColour[s])), background, area);
}

}  // namespace tracora
