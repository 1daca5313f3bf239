// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/StripWriters.h"

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace tracora {
namespace {

// Row `row` of the picture as it sits in the strip.
const QRgb* pictureRow(const QImage& strip, int stripTop, int row) {
  // Each strip holds consecutive picture rows beginning at picture row `stripTop`, so picture row
  // `row` is strip scan line `row - stripTop`; the pixels are read as 32-bit QRgb values.
  return reinterpret_cast<const QRgb*>(strip.constScanLine(row - stripTop));
}

// Treats a short write as a failure and leaves the device's own error text in `error` when one is
// asked for.
bool writeAll(QIODevice& out, const char* data, qint64 size, QString* error) {
  if (out.write(data, size) == size) return true;
  if (error) *error = out.errorString();
  return false;
}

// Stores the low 16 bits of `v` little-endian at byte `at`; 0x0118 becomes the bytes 0x18, 0x01.
void putLe16(std::vector<char>& b, size_t at, std::uint32_t v) {
  b[at] = char(v & 255);
  b[at + 1] = char((v >> 8) & 255);
}
void putLe32(std::vector<char>& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char((v >> (8 * i)) & 255);
}

// Rounds dots per inch to dots per metre: 600 dpi is 600 / 0.0254 = 23622.05, stored as 23622.
std::uint32_t dotsPerMetre(int dpi) { return std::uint32_t(dpi / 0.0254 + 0.5); }

// ---------------------------------------------------------------- BMP ----
// BITMAPINFOHEADER, 24 bits (colour) or 1 bit with a black/white palette,
// rows bottom up and padded to four bytes.
class BmpWriter final : public StripWriter {
 public:
  // No limit on a side beyond what a signed 32-bit value holds; the 4 GB file-size check in begin
  // is the real bound.
  int maximumSide() const override { return 0x7fffffff; }
  // The writer wants the band's rows from the bottom of the picture upwards, matching the
  // bottom-up BMP row order.
  bool bottomUp() const override { return true; }

  bool begin(QIODevice& out, const PictureHeader& h, QString* error) override {
    out_ = &out;
    h_ = h;
    const std::uint64_t bits = h.blackWhite ? 1 : 24;
    // Rows are padded to a multiple of four bytes: 10 pixels at 24 bits give (240 + 31) / 32 * 4 =
    // 32 bytes, at 1 bit (10 + 31) / 32 * 4 = 4 bytes.
    rowBytes_ = ((std::uint64_t(h.width) * bits + 31) / 32) * 4;
    const std::uint32_t paletteBytes = h.blackWhite ? 8 : 0;
    // The 14-byte file header, the 40-byte info header and, for black and white, two 4-byte
    // palette entries come before the pixel data.
    const std::uint64_t offset = 14 + 40 + paletteBytes;
    const std::uint64_t total = offset + rowBytes_ * std::uint64_t(h.height);
    // The file size field is 32 bits, so a larger picture is refused before anything is written.
    if (total > 0xffffffffull) {
      if (error) *error = QStringLiteral("the picture is too large for a BMP file (at most 4 GB)");
      return false;
    }
    std::vector<char> head(size_t(offset), 0);
    head[0] = 'B';
    head[1] = 'M';
    putLe32(head, 2, std::uint32_t(total));
    putLe32(head, 10, std::uint32_t(offset));
    putLe32(head, 14, 40);
    putLe32(head, 18, std::uint32_t(h.width));
    putLe32(head, 22, std::uint32_t(h.height));
    // Fields from here are one plane, bits per pixel, no compression (0), the pixel data size, the
    // resolution in both directions and the palette size (2 colours, or 0 for none in 24 bits).
    putLe16(head, 26, 1);
    putLe16(head, 28, std::uint32_t(bits));
    putLe32(head, 30, 0);
    putLe32(head, 34, std::uint32_t(rowBytes_ * std::uint64_t(h.height)));
    putLe32(head, 38, dotsPerMetre(h.dpi));
    putLe32(head, 42, dotsPerMetre(h.dpi));
    putLe32(head, 46, h.blackWhite ? 2 : 0);
    if (h.blackWhite) {
      // index 0 black, index 1 white
      putLe32(head, 54, 0x00000000);
      putLe32(head, 58, 0x00ffffff);
    }
    // One row buffer of the padded size is reused for every row, so the padding bytes stay zero.
    row_.assign(size_t(rowBytes_), 0);
    return writeAll(out, head.data(), qint64(head.size()), error);
  }

  bool writeRows(const QImage& strip, int stripTop, int first, int count, QString* error) override {
    // Bottom up: `first` is the lowest row of the band; rows go first, first - 1, ...
    for (int k = 0; k < count; ++k) {
      const QRgb* src = pictureRow(strip, stripTop, first - k);
      // Clearing first matters for black and white, where pixels only ever set bits; a gray value
      // of 128 or more sets the bit, which selects palette entry 1, white.
      std::fill(row_.begin(), row_.end(), 0);
      if (h_.blackWhite) {
        for (int x = 0; x < h_.width; ++x)
          if (qGray(src[x]) >= 128) row_[size_t(x >> 3)] |= char(0x80 >> (x & 7));
      } else {
        // BMP stores each 24-bit pixel in blue, green, red order.
        char* d = row_.data();
        for (int x = 0; x < h_.width; ++x) {
          *d++ = char(qBlue(src[x]));
          *d++ = char(qGreen(src[x]));
          *d++ = char(qRed(src[x]));
        }
      }
      if (!writeAll(*out_, row_.data(), qint64(row_.size()), error)) return false;
    }
    return true;
  }

  // Nothing is buffered and the header already holds the final sizes, so there is nothing left to
  // write.
  bool finish(QString*) override { return true; }

 private:
  QIODevice* out_ = nullptr;
  PictureHeader h_;
  std::uint64_t rowBytes_ = 0;
  // The padded row of `rowBytes_` bytes, filled for each picture row in turn.
  std::vector<char> row_;
};

// ---------------------------------------------------------------- PNG ----
class PngWriter final : public StripWriter {
 public:
  // Frees the libpng write and info structures whenever begin got as far as creating them, whether
  // or not writing finished.
  ~PngWriter() override {
    if (png_) png_destroy_write_struct(&png_, &info_);
  }
  int maximumSide() const override { return 0x7fffffff; }

  bool begin(QIODevice& out, const PictureHeader& h, QString* error) override {
    out_ = &out;
    h_ = h;
    // The writer itself is the error pointer, so onError can store the message before jumping
    // back.
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, &PngWriter::onError, &PngWriter::onWarning);
    if (!png_) return fail(error, QStringLiteral("out of memory"));
    info_ = png_create_info_struct(png_);
    if (!info_) return fail(error, QStringLiteral("out of memory"));
    // Black and white packs eight pixels per byte (10 pixels need 2 bytes); colour uses three
    // bytes per pixel.
    row_.assign(h.blackWhite ? size_t((h.width + 7) / 8) : size_t(h.width) * 3, 0);
    // libpng reports errors by jumping back here through onError; this method then returns false
    // with the library's message.
    if (setjmp(png_jmpbuf(png_))) return fail(error, message_);
    png_set_write_fn(png_, this, &PngWriter::onWrite, &PngWriter::onFlush);
    png_set_IHDR(png_, info_, png_uint_32(h.width), png_uint_32(h.height), h.blackWhite ? 1 : 8,
                 h.blackWhite ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The resolution is stored in the pHYs chunk in dots per metre.
    png_set_pHYs(png_, info_, dotsPerMetre(h.dpi), dotsPerMetre(h.dpi), PNG_RESOLUTION_METER);
    // Board pictures are large flat areas: a fast level compresses them
    // nearly as well as the slow ones, and the "up" filter alone turns them
    // into runs of zeros at a third of the cost of trying every filter on
    // every row (100 000 objects at 100 dpi: 15.8 instead of 15.7 MB).
    png_set_compression_level(png_, 3);
    // Only the "up" filter is tried on each row.
    png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png_, info_);
    // libpng gives no error when the device fails to write, so the I/O state recorded by onWrite
    // is checked after each call that can write.
    return ioOk_ || fail(error, ioError_);
  }

  bool writeRows(const QImage& strip, int stripTop, int first, int count, QString* error) override {
    // The jump target is set again in every method, because a longjmp into a function that has
    // already returned is undefined behaviour.
    if (setjmp(png_jmpbuf(png_))) return fail(error, message_);
    for (int y = first; y < first + count; ++y) {
      const QRgb* src = pictureRow(strip, stripTop, y);
      if (h_.blackWhite) {
        std::fill(row_.begin(), row_.end(), 0);
        for (int x = 0; x < h_.width; ++x)
          if (qGray(src[x]) >= 128) row_[size_t(x >> 3)] |= png_byte(0x80 >> (x & 7));
      } else {
        png_byte* d = row_.data();
        for (int x = 0; x < h_.width; ++x) {
          *d++ = png_byte(qRed(src[x]));
          *d++ = png_byte(qGreen(src[x]));
          *d++ = png_byte(qBlue(src[x]));
        }
      }
      png_write_row(png_, row_.data());
      // Stops at the first device error so that no further rows are compressed for nothing.
      if (!ioOk_) return fail(error, ioError_);
    }
    return true;
  }

  bool finish(QString* error) override {
    if (setjmp(png_jmpbuf(png_))) return fail(error, message_);
    png_write_end(png_, info_);
    return ioOk_ || fail(error, ioError_);
  }

 private:
  static bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
  }
  // Keeps libpng's text for fail and leaves through png_longjmp to the setjmp of the method
  // currently running.
  static void onError(png_structp png, png_const_charp msg) {
    auto* self = static_cast<PngWriter*>(png_get_error_ptr(png));
    self->message_ = QString::fromLatin1(msg);
    png_longjmp(png, 1);
  }
  // Warnings are dropped; only errors stop the picture.
  static void onWarning(png_structp, png_const_charp) {}
  // After the first failed write, later output is discarded so that ioError_ keeps the first
  // device error.
  static void onWrite(png_structp png, png_bytep data, size_t size) {
    auto* self = static_cast<PngWriter*>(png_get_io_ptr(png));
    if (self->ioOk_ && self->out_->write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
      self->ioOk_ = false;
      self->ioError_ = self->out_->errorString();
    }
  }
  // Data goes straight to the device in onWrite, so libpng's flush requests need no work.
  static void onFlush(png_structp) {}

  QIODevice* out_ = nullptr;
  PictureHeader h_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::vector<png_byte> row_;
  QString message_;
  bool ioOk_ = true;
  QString ioError_;
};

// --------------------------------------------------------------- JPEG ----
class JpegWriter final : public StripWriter {
 public:
  // Zeroing gives the libjpeg structures a known state before begin fills them in.
  JpegWriter() {
    std::memset(&cinfo_, 0, sizeof cinfo_);
    std::memset(&err_, 0, sizeof err_);
  }
  ~JpegWriter() override {
    // created_ is set only after jpeg_create_compress, so a writer whose begin never reached it
    // destroys nothing.
    if (created_) jpeg_destroy_compress(&cinfo_);
  }
  int maximumSide() const override { return JPEG_MAX_DIMENSION; }

  bool begin(QIODevice& out, const PictureHeader& h, QString* error) override {
    out_ = &out;
    h_ = h;
    // The standard error manager is kept but its exit routine replaced, so libjpeg errors jump
    // back instead of ending the process.
    cinfo_.err = jpeg_std_error(&err_.pub);
    err_.pub.error_exit = &JpegWriter::onError;
    err_.self = this;
    // `self` is set before the jump target so that onError can always reach this writer.
    if (setjmp(err_.jump)) return fail(error);
    jpeg_create_compress(&cinfo_);
    created_ = true;
    dest_.init_destination = &JpegWriter::initDestination;
    dest_.empty_output_buffer = &JpegWriter::emptyBuffer;
    dest_.term_destination = &JpegWriter::termDestination;
    cinfo_.dest = &dest_;
    cinfo_.image_width = JDIMENSION(h.width);
    cinfo_.image_height = JDIMENSION(h.height);
    cinfo_.input_components = h.blackWhite ? 1 : 3;
    cinfo_.in_color_space = h.blackWhite ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo_);
    // Quality 90, clamped to the baseline quantisation range (the TRUE argument).
    jpeg_set_quality(&cinfo_, 90, TRUE);
    cinfo_.density_unit = 1;  // dots per inch
    // The JFIF density fields are 16 bits wide, so higher resolutions are clamped to 65535.
    cinfo_.X_density = UINT16(std::min(h.dpi, 65535));
    cinfo_.Y_density = UINT16(std::min(h.dpi, 65535));
    cinfo_.write_JFIF_header = TRUE;
    jpeg_start_compress(&cinfo_, TRUE);
    row_.assign(size_t(h.width) * size_t(cinfo_.input_components), 0);
    // The header may already have been written through emptyBuffer, so a device error is checked
    // here as well.
    return ioOk_ || fail(error);
  }

  bool writeRows(const QImage& strip, int stripTop, int first, int count, QString* error) override {
    if (setjmp(err_.jump)) return fail(error);
    for (int y = first; y < first + count; ++y) {
      const QRgb* src = pictureRow(strip, stripTop, y);
      JSAMPLE* d = row_.data();
      for (int x = 0; x < h_.width; ++x) {
        if (h_.blackWhite) {
          *d++ = JSAMPLE(qGray(src[x]) >= 128 ? 255 : 0);
        } else {
          *d++ = JSAMPLE(qRed(src[x]));
          *d++ = JSAMPLE(qGreen(src[x]));
          *d++ = JSAMPLE(qBlue(src[x]));
        }
      }
      JSAMPROW rows[1] = {row_.data()};
      // One scan line per call; the row buffer is refilled before the next one.
      jpeg_write_scanlines(&cinfo_, rows, 1);
      if (!ioOk_) return fail(error);
    }
    return true;
  }

  bool finish(QString* error) override {
    if (setjmp(err_.jump)) return fail(error);
    jpeg_finish_compress(&cinfo_);
    return ioOk_ || fail(error);
  }

 private:
  // `pub` must stay the first member: libjpeg hands back only a pointer to it, and onError and
  // `of` cast that pointer to the whole ErrorManager.
  struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    JpegWriter* self;
  };
  bool fail(QString* error) const {
    // A device error is reported ahead of libjpeg's message, since a failed write is the cause the
    // user can act on.
    if (error) *error = ioOk_ ? message_ : ioError_;
    return false;
  }
  static void onError(j_common_ptr c) {
    auto* e = reinterpret_cast<ErrorManager*>(c->err);
    char text[JMSG_LENGTH_MAX];
    (*c->err->format_message)(c, text);
    e->self->message_ = QString::fromLatin1(text);
    std::longjmp(e->jump, 1);
  }
  // Reaches the writer through the error manager, as the destination callbacks receive only the
  // compress structure.
  static JpegWriter* of(j_compress_ptr c) { return reinterpret_cast<ErrorManager*>(c->err)->self; }
  // libjpeg calls this from jpeg_start_compress; compressed bytes collect in a 64 KiB buffer.
  static void initDestination(j_compress_ptr c) {
    JpegWriter* w = of(c);
    w->buffer_.resize(65536);
    w->dest_.next_output_byte = w->buffer_.data();
    w->dest_.free_in_buffer = w->buffer_.size();
  }
  void put(size_t n) {
    // As with PNG, only the first device error is kept; later data is dropped.
    if (ioOk_ && out_->write(reinterpret_cast<const char*>(buffer_.data()), qint64(n)) != qint64(n)) {
      ioOk_ = false;
      ioError_ = out_->errorString();
    }
  }
  static boolean emptyBuffer(j_compress_ptr c) {
    JpegWriter* w = of(c);
    // libjpeg calls this only when the buffer is full, so the whole buffer is written, whatever
    // free_in_buffer says.
    w->put(w->buffer_.size());
    w->dest_.next_output_byte = w->buffer_.data();
    w->dest_.free_in_buffer = w->buffer_.size();
    return TRUE;
  }
  static void termDestination(j_compress_ptr c) {
    JpegWriter* w = of(c);
    // At jpeg_finish_compress only the filled part of the buffer is written: size minus the bytes
    // still free.
    w->put(w->buffer_.size() - w->dest_.free_in_buffer);
  }

  QIODevice* out_ = nullptr;
  PictureHeader h_;
  jpeg_compress_struct cinfo_;
  ErrorManager err_;
  jpeg_destination_mgr dest_{};
  bool created_ = false;
  std::vector<JOCTET> buffer_;
  std::vector<JSAMPLE> row_;
  QString message_;
  bool ioOk_ = true;
  QString ioError_;
};

// ---------------------------------------------------------------- GIF ----
// Colour pictures use a fixed palette of 6 x 7 x 6 levels (green, to which
// the eye is most sensitive, gets the extra level); black and white uses two
// entries. GIF stores no resolution.
constexpr int kRedLevels = 6, kGreenLevels = 7, kBlueLevels = 6;

// Maps 0..255 to the nearest of `levels` steps: 200 with 6 levels gives (200 * 5 + 127) / 255 = 4.
int level(int value, int levels) { return (value * (levels - 1) + 127) / 255; }

class GifWriter final : public StripWriter {
 public:
  ~GifWriter() override {
    if (gif_) {
      int e = 0;
      EGifCloseFile(gif_, &e);
    }
  }
  // GIF stores width and height in 16 bits.
  int maximumSide() const override { return 65535; }

  bool begin(QIODevice& out, const PictureHeader& h, QString* error) override {
    out_ = &out;
    h_ = h;
    int e = 0;
    // The writer is the user data that onWrite reads back to reach the device.
    gif_ = EGifOpen(this, &GifWriter::onWrite, &e);
    if (!gif_) return fail(error, e);
    std::vector<GifColorType> colours;
    if (h.blackWhite) {
      colours = {{0, 0, 0}, {255, 255, 255}};
    } else {
      // Entries run red-major, then green, then blue, the order writeRows uses to build an index:
      // 6 * 7 * 6 = 252 colours, padded with black to the 256 an 8-bit colour table holds.
      for (int r = 0; r < kRedLevels; ++r)
        for (int g = 0; g < kGreenLevels; ++g)
          for (int b = 0; b < kBlueLevels; ++b)
            colours.push_back({GifByteType(r * 255 / (kRedLevels - 1)), GifByteType(g * 255 / (kGreenLevels - 1)),
                               GifByteType(b * 255 / (kBlueLevels - 1))});
      while (colours.size() < 256) colours.push_back({0, 0, 0});
    }
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    if (!map) return fail(error, E_GIF_ERR_NOT_ENOUGH_MEM);
    // One bit for the two-entry black and white table, eight for the 256-entry colour table.
    const int bits = h.blackWhite ? 1 : 8;
    bool ok = EGifPutScreenDesc(gif_, h.width, h.height, bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif_, 0, 0, h.width, h.height, false, nullptr) == GIF_OK;
    // The colour table is freed whether or not writing the screen and image descriptors succeeded.
    GifFreeMapObject(map);
    row_.assign(size_t(h.width), 0);
    if (!ok) return fail(error, gif_->Error);
    return ioOk_ || fail(error, 0);
  }

  bool writeRows(const QImage& strip, int stripTop, int first, int count, QString* error) override {
    for (int y = first; y < first + count; ++y) {
      const QRgb* src = pictureRow(strip, stripTop, y);
      for (int x = 0; x < h_.width; ++x) {
        const QRgb c = src[x];
        // The index is (red * 7 + green) * 6 + blue in levels; pure white gives (5 * 7 + 6) * 6 +
        // 5 = 251, the last real entry.
        row_[size_t(x)] = h_.blackWhite ? GifPixelType(qGray(c) >= 128 ? 1 : 0)
                                        : GifPixelType((level(qRed(c), kRedLevels) * kGreenLevels +
                                                        level(qGreen(c), kGreenLevels)) *
                                                           kBlueLevels +
                                                       level(qBlue(c), kBlueLevels));
      }
      // A failed write makes onWrite return 0, and fail then reports the device error rather than
      // the giflib code.
      if (EGifPutLine(gif_, row_.data(), h_.width) != GIF_OK || !ioOk_) return fail(error, gif_->Error);
    }
    return true;
  }

  bool finish(QString* error) override {
    int e = 0;
    const int r = EGifCloseFile(gif_, &e);
    // The handle is closed by EGifCloseFile here, so it is cleared to keep the destructor from
    // closing it again.
    gif_ = nullptr;
    if (r != GIF_OK || !ioOk_) return fail(error, e);
    return true;
  }

 private:
  bool fail(QString* error, int code) const {
    if (error) *error = ioOk_ ? QString::fromLatin1(GifErrorString(code) ? GifErrorString(code) : "GIF error")
                              : ioError_;
    return false;
  }
  // Returns the number of bytes written; 0 makes giflib treat the write as failed, and after one
  // failure every later write returns 0 at once.
  static int onWrite(GifFileType* gif, const GifByteType* data, int size) {
    auto* self = static_cast<GifWriter*>(gif->UserData);
    if (!self->ioOk_) return 0;
    if (self->out_->write(reinterpret_cast<const char*>(data), size) != size) {
      self->ioOk_ = false;
      self->ioError_ = self->out_->errorString();
      return 0;
    }
    return size;
  }

  QIODevice* out_ = nullptr;
  PictureHeader h_;
  GifFileType* gif_ = nullptr;
  std::vector<GifPixelType> row_;
  bool ioOk_ = true;
  QString ioError_;
};

}  // namespace

// Raster formats only: SVG, and any value not listed here, yield no writer, so callers must handle
// a null result.
std::unique_ptr<StripWriter> makeStripWriter(PictureFormat format) {
  switch (format) {
    case PictureFormat::Bmp: return std::make_unique<BmpWriter>();
    case PictureFormat::Jpeg: return std::make_unique<JpegWriter>();
    case PictureFormat::Png: return std::make_unique<PngWriter>();
    case PictureFormat::Gif: return std::make_unique<GifWriter>();
    case PictureFormat::Svg: break;
  }
  return nullptr;
}

}  // namespace tracora
