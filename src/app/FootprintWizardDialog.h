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

  FootprintParameters parameters() const;
  // The parameters on OK (checked), nothing on Cancel.
  std::optional<FootprintParameters> ask();
  void done(int result) override;

 private:
  void setDefaults();
  void update();

  Language language_;
  ColourScheme scheme_;
  Prompts& prompts_;
  QComboBox* type_;
  QToolButton *throughHole_, *smd_;
  NumberField *outer_, *drill_, *smdX_, *smdY_, *d_, *y_, *x_;
  QSpinBox *n_, *m_;
  QLabel* total_;
  QLabel* preview_;
};

// Opens the wizard over the window's editor; OK starts placing the pads.
class Editor;
void runFootprintWizard(Editor& editor, Language language, bool mil, const ColourScheme& scheme, Prompts& prompts,
                        QWidget* parent);

}  // namespace tracora
