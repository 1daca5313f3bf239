// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/CustomGrid.h"

#include <cmath>

namespace tracora {

namespace {

// These are the limits 0.001 mm and 10 mm written in each unit. The default branch serves mm.
QString limitText(GridCodeUnit unit, bool upper) {
  switch (unit) {
    case GridCodeUnit::Um: return upper ? QStringLiteral("10000 µm") : QStringLiteral("1 µm");
    case GridCodeUnit::Mil: return upper ? QStringLiteral("393.7 mil") : QStringLiteral("0.03937 mil");
    default: return upper ? QStringLiteral("10 mm") : QStringLiteral("0.001 mm");
  }
}

// Any language other than German or French gets the English text; tooLarge below follows the same
// rule.
QString tooSmall(Language language, const QString& limit) {
  switch (language) {
    case Language::German: return QStringLiteral("Das Raster darf ") + limit + QStringLiteral(" nicht unterschreiten.");
    case Language::French: return QStringLiteral("Le pas de la grille doit être au moins de ") + limit + ".";
    default: return QStringLiteral("The grid must be at least ") + limit + ".";
  }
}

QString tooLarge(Language language, const QString& limit) {
  switch (language) {
    case Language::German: return QStringLiteral("Das Raster darf ") + limit + QStringLiteral(" nicht überschreiten.");
    case Language::French: return QStringLiteral("Le pas de la grille ne doit pas dépasser ") + limit + ".";
    default: return QStringLiteral("The grid must not exceed ") + limit + ".";
  }
}

}  // namespace

// Only digits and '.' or ',' pass, so signs, spaces and letters are refused. An empty text passes:
// no separators and length 0. Example: "12.345" (6 characters, one separator) passes, "123456"
// fails.
bool customGridEntryAllowed(const QString& text) {
  int separators = 0;
  for (QChar c : text) {
    if (c == '.' || c == ',') ++separators;
    else if (!c.isDigit()) return false;
  }
  if (separators > 1) return false;
  return text.size() <= (separators ? 6 : 5);
}

CustomGridResult checkCustomGrid(const QString& entry, GridCodeUnit unit, Language language) {
  QString normal = entry.trimmed();
  normal.replace(',', '.');
  bool ok = false;
  // A comma was turned into a dot just above, so "0,5" parses as 0.5. A failed or infinite parse
  // becomes 0, which falls below the lower limit.
  double value = normal.toDouble(&ok);
  if (!ok || !std::isfinite(value)) value = 0;
  double mm = value;
  if (unit == GridCodeUnit::Um) mm = value / 1000;
  if (unit == GridCodeUnit::Mil) mm = value * 25.4 / 1000;
  // A small tolerance keeps the limits themselves acceptable in every unit.
  if (mm < 0.001 * (1 - 1e-3)) return {std::nullopt, tooSmall(language, limitText(unit, false))};
  if (mm > 10 * (1 + 1e-4)) return {std::nullopt, tooLarge(language, limitText(unit, true))};
  // The encoder gets the trimmed original text with its comma intact, not the normalised copy. A
  // failed encoding is reported with the too-small message.
  const auto code = encodeGridValue(entry.trimmed(), unit);
  if (!code) return {std::nullopt, tooSmall(language, limitText(unit, false))};
  return {code, {}};
}

// Duplicates are found by comparing decoded millimetre values in a linear scan. A new code goes
// after every value less than or equal to it, which keeps an ascending list ascending. Example:
// [0.1, 0.5] plus 0.25 inserts at index 1 and returns 1.
size_t addUserGrid(std::vector<GridValueCode>& grids, GridValueCode code) {
  const double mm = decodeGridValue(code);
  for (size_t i = 0; i < grids.size(); ++i)
    if (std::fabs(decodeGridValue(grids[i]) - mm) < 1e-10) return i;
  size_t at = 0;
  while (at < grids.size() && decodeGridValue(grids[at]) <= mm) ++at;
  grids.insert(grids.begin() + long(at), code);
  return at;
}

}  // namespace tracora
