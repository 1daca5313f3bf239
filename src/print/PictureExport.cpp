// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PictureExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <array>
#include <future>
#include <system_error>
#include <optional>

#include "model/GeometryBounds.h"
#include "model/Rounding.h"
#include "model/SpatialIndex.h"
#include "print/PrintPage.h"
#include "view/PaintScene.h"

namespace tracora {

PictureSize pictureSize(const BoardHeader& h, int dpi, bool colour) {
  PictureSize s;
  const double wMm = h.width / kUnitsPerMm, hMm = h.height / kUnitsPerMm;
  s.width = roundToInt32(dpi * wMm / 25.4);
  s.height = roundToInt32(dpi * hMm / 25.4);
  const double kb = double(s.width) * double(s.height) / 1024.0;
  // roundHalfEven rounds exact halves to the even neighbour, so 2.5 kB gives 2.
  const qint64 rounded = qint64(roundHalfEven(kb));
  s.memoryKb = colour ? rounded * 3 : rounded / 8;
  return s;
}

bool pictureFormatFromName(const QString& fileName, PictureFormat* format) {
  // The suffix after the last dot, in lower case, so "Board.PNG" and "a.b.png" are both PNG.
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == QLatin1String("bmp")) *format = PictureFormat::Bmp;
  else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) *format = PictureFormat::Jpeg;
  else if (suffix == QLatin1String("png")) *format = PictureFormat::Png;
  else if (suffix == QLatin1String("gif")) *format = PictureFormat::Gif;
  else if (suffix == QLatin1String("svg")) *format = PictureFormat::Svg;
  else return false;
  // Unknown suffixes return false before this point and leave *format unchanged.
  return true;
}

namespace {

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// The objects as they are exported: nothing shows as selected.
const ObjectList& unselected(const ObjectList& list, std::optional<ObjectList>& copy) {
  // With nothing selected, the board's own list is returned and no copy is made. Otherwise `copy`
  // receives one copy with every selection cleared, and it must outlive the returned reference.
  bool any = false;
  for (const LayoutObject& o : list) any = any || o.selected;
  if (!any) return list;
  copy.emplace(list);
  for (LayoutObject& o : *copy) o.selected = 0;
  return *copy;
}

// The generator states the size in mm from whole pixels; the header is
// given the board's exact size instead, with the view box to match.
bool writeSvg(const PictureJob& job, QSaveFile& file, QString* error) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // Pixels per board unit: dpi per 25.4 mm, at 10000 units per mm, so 600 dpi gives about 0.00236.
  const double zoom = job.dpi / 254000.0;
  const QSizeF pixels(job.board->header.width * zoom, job.board->header.height * zoom);
  {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The generator's own size is whole pixels; the text replaced below restores the exact size in
    // mm.
    svg.setSize(pixels.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), pixels));
    svg.setResolution(job.dpi);
    svg.setTitle(QString::fromLatin1(job.board->name.c_str()));
    VectorPicture v;
    v.zoom = zoom;
    // Layers 1..Count follow the board's visibility, and in black and white every layer is black.
    for (int layer = 1; layer <= Layer::Count; ++layer) {
      v.layers[size_t(layer - 1)] = job.board->header.visible(layer);
      v.colours[size_t(layer - 1)] = job.colour ? job.scheme.colour(layer) : QColor(Qt::black);
    }
    v.background = job.colour ? job.scheme.colour(SchemeEntry::Background) : QColor(Qt::white);
    // Drill holes take the background colour, so they show as gaps in the copper.
    v.holes = v.background;
    QPainter p;
    // The generator is destroyed at the end of this block, so its output in the buffer is complete
    // before it is read.
    if (!p.begin(&svg)) return fail(error, QStringLiteral("the SVG could not be started"));
    paintVectorPicture(p, *job.board, v);
    p.end();
  }
  QByteArray bytes = buffer.data();
  // The attributes from "<svg width=" up to "viewBox=" are replaced by width and height in mm with
  // four decimals. If either marker is missing, the generator's text is kept as it is.
  const qsizetype svgAt = bytes.indexOf("<svg width=\"");
  const qsizetype viewAt = bytes.indexOf("viewBox=", svgAt);
  if (svgAt >= 0 && viewAt > svgAt) {
    const QByteArray size = QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\"\n ")
                                .arg(job.board->header.width / kUnitsPerMm, 0, 'f', 4)
                                .arg(job.board->header.height / kUnitsPerMm, 0, 'f', 4)
                                .toLatin1();
    bytes.replace(svgAt, viewAt - svgAt, size);
  }
  // A short write counts as a failure, with the file's reason.
  if (file.write(bytes) != bytes.size()) return fail(error, file.errorString());
  return true;
}

}  // namespace

bool exportPicture(const PictureJob& job, QString* error) {
  if (!job.board) return fail(error, QStringLiteral("no board"));
  // Resolutions outside 1..100000 dpi are refused before any file is opened.
  if (job.dpi < 1 || job.dpi > 100000) return fail(error, QStringLiteral("resolution out of range: %1 dpi").arg(job.dpi));
  const PictureSize size = pictureSize(job.board->header, job.dpi, job.colour);
  // A board too small to give even one pixel per side is refused.
  if (size.width < 1 || size.height < 1) return fail(error, QStringLiteral("the board has no area"));

  QSaveFile file(job.path);
  if (!file.open(QIODevice::WriteOnly)) return fail(error, file.errorString());
  // Discards the temporary file, so a failed export leaves `path` unchanged, then reports `why`.
  auto abandon = [&](const QString& why) {
    file.cancelWriting();
    return fail(error, why);
  };

  if (job.format == PictureFormat::Svg) {
    // writeSvg has already set *error, so only the temporary file is discarded here.
    if (!writeSvg(job, file, error)) {
      file.cancelWriting();
      return false;
    }
  } else {
    std::unique_ptr<StripWriter> writer = makeStripWriter(job.format);
    // Each format has its own largest side, checked before any memory for bands is taken.
    if (size.width > writer->maximumSide() || size.height > writer->maximumSide())
      return abandon(QStringLiteral("the picture (%1 x %2 pixels) exceeds the largest size of the format, %3 pixels")
                         .arg(size.width)
                         .arg(size.height)
                         .arg(writer->maximumSide()));
    // Bands of about 48 MB unless the caller asks for fewer rows.
    const int rowsFor48Mb = int(std::clamp(qint64(48) * 1024 * 1024 / (qint64(size.width) * 4), qint64(16), qint64(4096)));
    // For a width of 10000 pixels, 48 MiB / 40000 bytes gives 1258 rows, clamped to 16..4096. The
    // caller's bandRows can only lower this, and the band never exceeds the picture's height or
    // falls below 1.
    const int band = std::clamp(std::min(job.bandRows, rowsFor48Mb), 1, size.height);
    // Two strips: while the writer encodes one, the next band is painted
    // into the other. With a single band, or when memory refuses the
    // second, bands are painted and written in turn.
    std::array<QImage, 2> strips;
    strips[0] = QImage(size.width, band, QImage::Format_ARGB32_Premultiplied);
    // A null image means the allocation failed.
    if (strips[0].isNull())
      return abandon(QStringLiteral("not enough memory for a band of %1 x %2 pixels").arg(size.width).arg(band));
    // A second strip is needed only when there is more than one band; if it cannot be allocated,
    // overlap stays false.
    if (band < size.height) strips[1] = QImage(size.width, band, QImage::Format_ARGB32_Premultiplied);
    const bool overlap = !strips[1].isNull();
    std::optional<ObjectList> copy;
    Scene scene;
    // scene.objects points into the board or into `copy`, which lives until the end of this block.
    scene.objects = &unselected(job.board->objects, copy);
    // Each band visits only the objects that meet it.
    std::vector<Rect> rects;
    // Clearance bounds are indexed, so any object whose clearance reaches into a band is found for
    // it.
    rects.reserve(scene.objects->size());
    const GeometryContext context = GeometryContext::forBoard(job.board->header);
    for (const LayoutObject& o : *scene.objects) rects.push_back(clearanceBounds(o, context));
    const SpatialIndex index(std::move(rects));
    scene.index = &index;
    scene.header = &job.board->header;
    scene.scheme = job.scheme;
    scene.target = RenderTarget::ExternalCanvas;
    scene.options = job.display;
    scene.options.monochrome = !job.colour;
    scene.options.transparent = false;
    PictureHeader header{size.width, size.height, job.dpi, !job.colour};
    // The writer puts out the file's header. When it fails it has set *error, which abandon then
    // repeats.
    if (!writer->begin(file, header, error)) return abandon(error ? *error : QString());
    // Bottom-up writers take rows from the bottom of the picture first, so bands are painted from
    // the bottom upward.
    const bool up = writer->bottomUp();
    // The band being written; its result is the reason of a failure, or empty.
    std::future<QString> writing;
    // Waits for the pending band, if any, and returns its failure reason or an empty string.
    auto finishWriting = [&writing]() -> QString { return writing.valid() ? writing.get() : QString(); };
    auto write = [&writer, up](const QImage& view, int top, int rows) -> QString {
      QString why;
      // The third argument is the band's last picture row for a bottom-up writer and its first row
      // otherwise.
      const bool ok = up ? writer->writeRows(view, top, top + rows - 1, rows, &why)
                         : writer->writeRows(view, top, top, rows, &why);
      if (ok) return {};
      return why.isEmpty() ? QStringLiteral("the picture could not be written") : why;
    };
    // `current` selects the strip painted next; it flips only when a band is handed to another
    // thread.
    int done = 0, current = 0;
    while (done < size.height) {
      const int rows = std::min(band, size.height - done);
      // The band's top row in the picture.
      const int top = up ? size.height - done - rows : done;
      ScreenTransform t;
      t.zoom = job.dpi / 254000.0;
      // The transform is shifted by the band's top row, so the band receives its own slice of the
      // board.
      t.offsetY = top;
      QImage& strip = strips[size_t(current)];
      // A view of the band's first rows, sharing its memory.
      QImage view(strip.bits(), size.width, rows, strip.bytesPerLine(), strip.format());
      paintScene(view, scene, t);
      // Monochrome paints white objects on black; the picture shows black on white.
      if (!job.colour) view.invertPixels();
      // The previous band's write finishes only after the current band is painted, which lets
      // painting and writing overlap. A strip is painted again only after its earlier write has
      // completed.
      if (const QString why = finishWriting(); !why.isEmpty()) return abandon(why);
      bool started = false;
      if (overlap) {
        try {
          // The lambda captures copies of `write` and `view`; the view still shares the strip's
          // memory, which the other strip protects.
          writing = std::async(std::launch::async, [write, view, top, rows] { return write(view, top, rows); });
          started = true;
          current ^= 1;
        } catch (const std::system_error&) {
          // No thread to spare: this band is written here.
        }
      }
      // With one strip, or when no thread could be started, the band is written here before the
      // next is painted.
      if (!started) {
        if (const QString why = write(view, top, rows); !why.isEmpty()) return abandon(why);
      }
      done += rows;
      // Progress is reported after each band. On cancel, the pending write is awaited so it no
      // longer touches the file before it is discarded.
      if (job.progress && !job.progress(done, size.height)) {
        finishWriting();
        return abandon(QStringLiteral("cancelled"));
      }
    }
    if (const QString why = finishWriting(); !why.isEmpty()) return abandon(why);
    QString why;
    // The writer completes the format's trailing data after the last band.
    if (!writer->finish(&why)) return abandon(why);
  }
  if (!file.flush()) return abandon(file.errorString());
  // A failed commit already removes the temporary file, so only the reason is reported.
  if (!file.commit()) return fail(error, file.errorString());
  return true;
}

}  // namespace tracora
