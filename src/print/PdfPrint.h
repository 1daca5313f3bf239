// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing to a PDF file (Qt's PDF writer) and to a printer, and the stored
// print settings.

#include <QPageLayout>
#include <QPageSize>
#include <QSettings>
#include <QString>

#include "model/Board.h"
#include "print/PrintPage.h"

class QPrinter;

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
// Prints on a configured printer (or the printer's own PDF output).
bool printToPrinter(const Board& board, const PrintSettings& settings, QPrinter& printer, const QString& title,
                    QString* error);

}  // namespace tracora
