// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PdfPrint.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

#include "view/ColourScheme.h"

namespace tracora {

// Each value is read only when present and in range, so anything else leaves the caller's default
// in *s untouched.
void readPrintSettings(QSettings& ini, PrintSettings* s) {
  // Keys of the seven layer colours, in the order of s->colours.
  static const char* const keys[7] = {"K1", "B1", "K2", "B2", "I1", "I2", "U"};
  auto colour = [&](const char* key, QColor* c) {
    bool ok = false;
    const qlonglong v = ini.value(QStringLiteral("Drucken/") + QLatin1String(key)).toLongLong(&ok);
    // toLongLong fails on a missing or non-numeric key, which leaves ok false. The range
    // 0..0xffffff keeps only 24-bit colours, which fromWindowsColour converts.
    if (ok && v >= 0 && v <= 0xffffff) *c = fromWindowsColour(std::uint32_t(v));
  };
  for (int i = 0; i < 7; ++i) colour(keys[i], &s->colours[size_t(i)]);
  colour("LS1", &s->mask1);
  colour("LS2", &s->mask2);
  colour("BP", &s->drillPlanColour);
  auto number = [&](const QString& key, double* v, double lo, double hi) {
    bool ok = false;
    const double d = ini.value(key).toDouble(&ok);
    if (ok && d >= lo && d <= hi) *v = d;
  };
  number(QStringLiteral("Drucken/LS_LA"), &s->maskPadGrow, 0, 1e6);
  number(QStringLiteral("Drucken/LS_SMD"), &s->maskSmdGrow, 0, 1e6);
  number(QStringLiteral("Drucken/LS_Sonstige"), &s->maskOtherGrow, 0, 1e6);
  // The drill-plan text height is accepted only between 1000 and 99000 board units.
  number(QStringLiteral("Drucken/BP_Height"), &s->drillPlanTextHeight, 1000, 99000);
  // contains() is checked first because toBool on a missing key would give false and overwrite the
  // default.
  if (ini.contains(QStringLiteral("Drucken/Infozeile")))
    s->infoLine = ini.value(QStringLiteral("Drucken/Infozeile")).toBool();
  if (ini.contains(QStringLiteral("Drucken/Gitter"))) s->aidGrid = ini.value(QStringLiteral("Drucken/Gitter")).toBool();
  // Calibration is stored in millionths, so 1e6 means 1.0. Values outside 0.8e6..1.2e6 (±20 %)
  // keep 1.0; for example, 1005000 gives 1.005.
  double x = 1e6, y = 1e6;
  number(QStringLiteral("PRINT_CORRECTION/X"), &x, 0.8e6, 1.2e6);
  number(QStringLiteral("PRINT_CORRECTION/Y"), &y, 0.8e6, 1.2e6);
  s->calibrationX = x / 1e6;
  s->calibrationY = y / 1e6;
}

// Layer codes 1..7 index the array as 0..6. Objects on other codes and hidden component texts do
// not tick a layer.
std::array<bool, 7> layersWithObjects(const Board& board) {
  std::array<bool, 7> on{};
  for (const LayoutObject& o : board.objects)
    if (isValidLayer(o.layer) && !o.isHiddenComponentText()) on[size_t(o.layer - 1)] = true;
  return on;
}

namespace {

// Artwork extent in mm (all tiles, both images), at the settings' scale.
QSizeF artworkMm(const Board& board, const PrintSettings& s) {
  // Dividing by 10000 turns board units into mm; a width of 1,000,000 units is 100 mm.
  const double w = board.header.width / 10000.0, h = board.header.height / 10000.0;
  const int tx = std::max(1, s.tilesX), ty = std::max(1, s.tilesY);
  // Tiles are laid out with the tile distance between them: two 100 mm tiles with a 5 mm gap are
  // 205 mm wide.
  double aw = tx * w + (tx - 1) * s.tileDistanceMm, ah = ty * h + (ty - 1) * s.tileDistanceMm;
  // Two-image arrangements add the second board plus a 10 mm gap for each tile in that direction.
  if (s.arrangement == PrintArrangement::SideBySide) aw += tx * (w + 10);
  if (s.arrangement == PrintArrangement::Below) ah += ty * (h + 10);
  // Margin of the artwork position inside the printable area, and crosses.
  const double extra = (s.crosses ? 20 : 0) + 1;
  // Dividing by the scale shrinks the artwork. With a 100 x 80 mm artwork at scale 1 and no
  // crosses this gives 101 x 89 mm, since the height also gets the further 8.
  return QSizeF((aw / s.scale) * s.calibrationX + extra, (ah / s.scale) * s.calibrationY + extra + 8);
}

// Default margin of the PDF page, used by printToPdf.
constexpr double kPdfMarginMm = 10;

}  // namespace

bool paintPage(QPainter& p, QPagedPaintDevice& device, const Board& board, const PrintSettings& s,
               const QRectF& areaMm) {
  PrintDevice d;
  d.dpiX = device.logicalDpiX();
  d.dpiY = device.logicalDpiY();
  // With no area given, the device's own printable size in pixels is used and no offset is
  // applied.
  if (areaMm.isEmpty()) {
    d.printable = QSizeF(device.width(), device.height());
  } else {
    // mm become device pixels at 25.4 mm per inch; a 190 mm width at 600 dpi is about 4488 pixels.
    d.printable = QSizeF(areaMm.width() * d.dpiX / 25.4, areaMm.height() * d.dpiY / 25.4);
    // paintPrintPage draws from the painter's origin, so moving the origin places the artwork at
    // the area's top-left corner.
    p.translate(areaMm.left() * d.dpiX / 25.4, areaMm.top() * d.dpiY / 25.4);
  }
  paintPrintPage(p, board, s, d);
  // Always reports success; failures of the painter are found by the caller.
  return true;
}

// A4 portrait is tried first, then landscape (the artwork checked against the swapped sides). Only
// then is a page made to measure. With 10 mm margins, a 250 x 150 mm artwork fails the 190 x 277
// mm portrait space but fits landscape.
QPageLayout pdfPageLayout(const Board& board, const PrintSettings& s, double marginMm) {
  const QSizeF art = artworkMm(board, s);
  const QMarginsF margins(marginMm, marginMm, marginMm, marginMm);
  const QSizeF a4(210 - 2 * marginMm, 297 - 2 * marginMm);
  if (art.width() <= a4.width() && art.height() <= a4.height())
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter);
  if (art.width() <= a4.height() && art.height() <= a4.width())
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, margins, QPageLayout::Millimeter);
  // The custom page is rounded up to whole mm: a 300.4 x 200 mm artwork with 10 mm margins gives a
  // 321 x 220 mm page.
  const QSizeF page(std::ceil(art.width() + 2 * marginMm), std::ceil(art.height() + 2 * marginMm));
  return QPageLayout(QPageSize(page, QPageSize::Millimeter, QStringLiteral("Artwork")), QPageLayout::Portrait,
                     margins, QPageLayout::Millimeter);
}

namespace {

bool writePdf(const Board& board, const PrintSettings& s, QPageLayout layout, const QString& path,
              const QString& title, QString* error, double resolution) {
  // The paint rectangle is taken before the margins are cleared below, so the artwork still keeps
  // the layout's margins, applied through the painter by paintPage.
  const QRectF area = layout.paintRect(QPageLayout::Millimeter);
  // QSaveFile writes to a temporary file and replaces `path` only on commit.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  {
    // The writer lives in this block, so it is destroyed and the PDF completed before the file is
    // flushed and committed.
    QPdfWriter pdf(&file);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Tracora"));
    pdf.setResolution(int(resolution));
    layout.setUnits(QPageLayout::Millimeter);
    // With zero margins the device spans the whole paper, and `area` alone decides where the
    // artwork goes.
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    pdf.setPageLayout(layout);
    QPainter p;
    if (!p.begin(&pdf)) {
      // Discards the temporary file, so nothing replaces `path`.
      file.cancelWriting();
      if (error) *error = QStringLiteral("the PDF could not be started");
      return false;
    }
    paintPage(p, pdf, board, s, area);
    p.end();
  }
  // commit renames the temporary file over `path`; on failure the old file stays as it was.
  if (!file.flush() || !file.commit()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

}  // namespace

bool printToPdf(const Board& board, const PrintSettings& s, const QString& path, const QString& title,
                QString* error, double resolution) {
  // The page is chosen from the artwork size with the default 10 mm margin.
  return writePdf(board, s, pdfPageLayout(board, s, kPdfMarginMm), path, title, error, resolution);
}

bool printSheetToPdf(const Board& board, const PrintSettings& s, const QPageLayout& page, const QString& path,
                     const QString& title, QString* error, double resolution) {
  // The caller's page is used unchanged, so the artwork lands in that page's printable area.
  return writePdf(board, s, page, path, title, error, resolution);
}

}  // namespace tracora
