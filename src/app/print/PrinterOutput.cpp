// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/print/PrinterOutput.h"

#include <QPainter>
#include <QPrinter>

#include "print/PdfPrint.h"

namespace tracora {

// Returns false, with a message in `error` when one is given, if the painter cannot begin on the
// printer; otherwise `paintPage` paints the page and the painter is ended.
bool printToPrinter(const Board& board, const PrintSettings& s, QPrinter& printer, const QString& title,
                    QString* error) {
  printer.setDocName(title);
  QPainter p;
  if (!p.begin(&printer)) {
    if (error) *error = QStringLiteral("the printer could not be started");
    return false;
  }
  paintPage(p, printer, board, s);
  p.end();
  return true;
}

}  // namespace tracora
