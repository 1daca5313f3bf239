// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing to a PDF file (Qt's PDF writer) and the stored print settings.
// Printers belong to the window (Qt Print Support needs Qt Widgets).

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPageSize>
#include <QSettings>
#include <QString>

#include "model/Board.h"
#include "print/PrintPage.h"

namespace tracora {

// Colours, solder-mask offsets, drill-plan height and info line from
// section [Drucken], calibration from [PRINT_CORRECTION].
void readPrintSettings(QSettings& ini, PrintSettings* settings);
// Layers that have objects on the board (what the dialog ticks first).
std::array<bool, 7> layersWithObjects(const Board& board);

// The page for a PDF: A4 portrait or landscape when the artwork fits with
// the margins, otherwise the artwork plus the margins.
QPageLayout pdfPageLayout(const Board& board, const PrintSettings& settings, double marginMm = 10);

// Writes one page to `path` through a temporary file; false with the reason.
bool printToPdf(const Board& board, const PrintSettings& settings, const QString& path, const QString& title,
                QString* error, double resolution = 600);
// Writes the sheet as the print dialog shows it: the page's paper size with
// the artwork placed in its printable area.
bool printSheetToPdf(const Board& board, const PrintSettings& settings, const QPageLayout& page,
                     const QString& path, const QString& title, QString* error, double resolution = 600);

// Paints the sheet on any paged device (PDF writer, printer). The printable
// area `areaMm` of the page is placed through the painter rather than
// through the page layout, which keeps its margins in whole points (10 mm
// would become 9.878 mm). An empty area is the whole device.
bool paintPage(QPainter& p, QPagedPaintDevice& device, const Board& board, const PrintSettings& settings,
               const QRectF& areaMm = QRectF());

}  // namespace tracora
