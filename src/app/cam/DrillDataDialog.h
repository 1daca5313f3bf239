// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of the Excellon drill file.

#include <QDialog>

#include "cam/ExcellonWriter.h"
#include "model/Texts.h"

class QCheckBox;
class QRadioButton;

namespace tracora {

// Shows the drill file options and hands back the edited set through options().
class DrillDataDialog : public QDialog {
 public:
  // stored only seeds the controls; nothing is written back into it.
  DrillDataDialog(Language language, const ExcellonOptions& stored, QWidget* parent = nullptr);
  // Reads the controls' current state on each call, whether or not the dialog was accepted.
  ExcellonOptions options() const;

 private:
  QCheckBox* simple_;
  QCheckBox* vias_;
  QRadioButton* top_;
  QRadioButton* bottomGerber_;
  QRadioButton* bottomHpgl_;
  QCheckBox* sort_;
  QRadioButton* mm32_;
  QRadioButton* mm33_;
  QRadioButton* inch_;
  QCheckBox* deleteZeros_;
  QCheckBox* decimalPoint_;
  QCheckBox* m71_;
  QCheckBox* noG90_;
  QCheckBox* noComments_;
};

}  // namespace tracora
