// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drill list window: how many holes of each diameter the board has.

#include <QDialog>

#include "cam/DrillCollection.h"
#include "model/Texts.h"
#include "platform/Prompts.h"

class QCheckBox;
class QPlainTextEdit;

namespace tracora {

// The list text: count, " x ", diameter (mm with 2 decimals or whole mil),
// a rule and the total.
QString drillListText(const DrillList& drills, bool mil, Language language);

class DrillListDialog : public QDialog {
 public:
  DrillListDialog(Language language, Prompts& prompts, const Board& board, bool mil, QWidget* parent = nullptr);

 private:
  void refill();

  Language language_;
  const Board& board_;
  bool mil_;
  QCheckBox* simple_;
  QCheckBox* vias_;
  QPlainTextEdit* memo_;
};

}  // namespace tracora
