// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text exchange format: one statement per object ("TRACK,LAYER=1,
// WIDTH=2540,P0=0/0,P1=100000/0;"), groups and components as bracketing
// statements. Texts are written between bars; a bar or a backslash inside
// a text is written with a backslash before it, and the reader finds the
// end of a statement and the parameters only outside texts, so no text can
// end a statement early or pose as a parameter. When reading, only "\\|" and
// "\\\\" are escapes; any other backslash in a text stays itself.
// A pad's slot is SLOT=x/y after DRILL: from the centre to one end of its
// centre line, as the pad lies (after ROTATION); text without it reads as
// round holes.

#include <QByteArray>
#include <QString>
#include <vector>

#include "model/ObjectList.h"

namespace tracora {

// The objects of `board` (only the selected ones when asked), groups and
// components bracketed.
QByteArray writeExchange(const ObjectList& board, bool selectedOnly);

// What objects get for a layer, width or clearance their statement omits:
// the active layer and the current tool values.
struct ExchangeDefaults {
  std::uint8_t activeLayer = 3;
  std::int32_t trackWidth = 2540;
  std::int32_t clearance = 4000;
};

struct ExchangeReadResult {
  std::vector<LayoutObject> objects;  // group numbers temporary (100 000 - n), components numbered from 1
  QString error;                      // the statement that could not be read and why; objects before it stay
};

ExchangeReadResult readExchange(const QByteArray& text, const ExchangeDefaults& defaults = {});

}  // namespace tracora
