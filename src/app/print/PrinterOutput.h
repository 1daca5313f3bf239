// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing on a configured printer (or the printer's own PDF output). It
// lives beside the print dialog: Qt's printers come with Qt Widgets, which
// the headless commands do without.

#include <QString>

#include "model/Board.h"
#include "print/PrintPage.h"

class QPrinter;

namespace tracora {

bool printToPrinter(const Board& board, const PrintSettings& settings, QPrinter& printer, const QString& title,
                    QString* error);

}  // namespace tracora
