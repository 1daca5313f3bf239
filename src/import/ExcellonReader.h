// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading Excellon drill files: the tool table and the hits, applied to the
// objects already imported from the Gerber files (pads get their drills,
// oblong tracks become drilled pads, other hits become plain holes). Drilled
// slots (G85) become oblong pads where one fits exactly and milled tracks on
// layer O otherwise; routed paths (M15 ... M16/M17) become tracks on layer O.
// Repeats (R), patterns (M25/M01/M02) and the zero set (G93) are applied.
// "T0" puts the tool away unless the file defines a tool 0; a tool
// definition that cannot be read is an error only when a hit uses the tool.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/LayoutObject.h"

namespace tracora {

inline constexpr qsizetype kMaxExcellonBytes = 1000000;

enum class ZeroSuppression { None, Leading, Trailing, Decimal };

struct DrillNumbers {
  bool metric = false;
  int integerDigits = 2;
  int decimalDigits = 4;
  ZeroSuppression suppression = ZeroSuppression::None;
};

// True when at least one tool definition is found, or the file opens with
// the header mark M48.
bool looksLikeExcellon(const QByteArray& bytes);
// mm when a line holds "METRIC" or "M71".
bool detectMetric(const QByteArray& bytes);
// From the digit strings of the X…Y lines; nullopt when undetermined.
std::optional<ZeroSuppression> detectSuppression(const QByteArray& bytes);
// Unit and suppression detected, the digits the usual ones for the unit
// (2.4 for inch, 3.3 for mm); undetermined suppression gives None. Words of
// the header ("INCH,LZ", "METRIC,TZ", the comment ";FILE_FORMAT=4:4") win
// over the guess.
DrillNumbers detectDrillNumbers(const QByteArray& bytes);

struct DrillImportOptions {
  DrillNumbers numbers;
  bool createVias = true;
};

// Applies the hits of the file to `objects`, statement by statement: a
// statement that cannot be read (an unknown or unsupported code, a malformed
// coordinate, a hit without a tool) is left out and named in `skipped` as
// "line N: reason", and the rest is applied. On error (nothing usable was
// read, or incremental coordinates) `objects` is left as it was and the
// message says why.
QString applyExcellon(const QByteArray& bytes, const DrillImportOptions& options, std::vector<LayoutObject>& objects,
                      QStringList* skipped = nullptr);

}  // namespace tracora
