// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readers behind readNetlist, one per format. Each takes the text as
// UTF-8 and fills `out`, or returns the reason (naming the line) and leaves
// what it filled for the caller to drop. What every format must satisfy
// once read (unique IDs, nets naming listed components) is checked after.

#include <QByteArray>
#include <QString>
#include <string>
#include <unordered_set>

#include "import/Netlist.h"

namespace tracora {

QString readKicadNetlist(const QByteArray& text, Netlist& out);
QString readKicadLegacyNetlist(const QByteArray& text, Netlist& out);
// Tango, and Protel 2.0 when `protel2` (its first line is the format's name).
QString readTangoNetlist(const QByteArray& text, bool protel2, Netlist& out);

QString quotedName(const std::string& s);

}  // namespace tracora
