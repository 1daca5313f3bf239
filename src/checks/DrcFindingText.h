// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of a design rule check finding, for the panel and the command
// line alike: the rule with the measured value against its limit, then the
// objects by kind, name and component ("Silkscreen 0.11 mm < 0.15 mm: label
// R2 of R2"). Built once per board; it only reads the board.

#include <QString>
#include <unordered_map>

#include "DesignRuleCheck.h"

namespace tracora {

class DrcFindingText {
 public:
  DrcFindingText(const Board& board, Language language, bool mil = false);

  QString text(const DrcEntry& entry) const;
  // "pad 1 of R2", "track GND", "via at (12.700; 5.080)".
  QString objectName(const LayoutObject& object) const;
  // "0.11 mm", in mil with one decimal; more decimals when they are needed
  // to tell the value from `other`.
  QString length(double units, double other) const;

 private:
  const Board& board_;
  Language language_;
  bool mil_;
  std::unordered_map<std::uint16_t, std::string> ids_;  // component number -> ID string
};

// The text shown when a check found nothing: "No findings".
QString drcNoFindingsText(Language language);

}  // namespace tracora
