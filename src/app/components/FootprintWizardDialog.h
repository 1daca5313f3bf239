// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The footprint wizard "TBTWizardDlg": a type, the pad kind and sizes, the
// pitch and distances and the counts, with a preview. OK hands the pads to
// placement like a paste; Cancel leaves the clipboard as it was.

#include <QDialog>
#include <optional>

#include "editor/FootprintWizard.h"
#include "platform/Prompts.h"
#include "view/ColourScheme.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace tracora {

class NumberField;

class FootprintWizardDialog : public QDialog {
  Q_OBJECT
 public:
  FootprintWizardDialog(Language language, bool mil, ColourScheme scheme, Prompts& prompts, QWidget* parent = nullptr);

  // The values shown; they stay in the dialog from one opening to the next.
  FootprintParameters parameters() const { return values_; }
  // The display unit and colours of this opening.
  void setMil(bool mil);
  void setColourScheme(ColourScheme scheme);
  // The parameters on OK (checked), nothing on Cancel.
  std::optional<FootprintParameters> ask();
  void done(int result) override;

 private:
  void setDefaults();
  void showValues();
  void takeControls();
  void update();

  Language language_;
  ColourScheme scheme_;
  Prompts& prompts_;
  // Kept in mm apart from the fields, so that a change of the display unit
  // does not round them.
  FootprintParameters values_;
  bool showing_ = false;
  QComboBox* type_;
  QToolButton *throughHole_, *smd_;
  NumberField *outer_, *drill_, *smdX_, *smdY_, *d_, *y_, *x_;
  QSpinBox *n_, *m_;
  QLabel* total_;
  QLabel* preview_;
};

class Editor;
// Opens the wizard over the editor; OK starts placing the pads.
void runFootprintWizard(Editor& editor, FootprintWizardDialog& dialog);

}  // namespace tracora
