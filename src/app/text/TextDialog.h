// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TLinienText_Dlg: the fields of a stroke text (string, height, weight,
// style, mirroring, orientation and the automatic number).

#include <QDialog>

#include "editor/TextTool.h"
#include "model/Texts.h"

class QLineEdit;
class QDoubleSpinBox;
class QSpinBox;
class QRadioButton;
class QCheckBox;

namespace tracora {

class TextDialog : public QDialog {
 public:
  TextDialog(Language language, QWidget* parent = nullptr);

  void setSettings(const TextToolSettings& s);
  TextToolSettings settings() const;
  // Leaving the height field raises the height to the weight's minimum.
  void setLimitHeight(bool on) { limitHeight_ = on; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyHeightLimit();

  QLineEdit* text_;
  QDoubleSpinBox* height_;
  QRadioButton* weight_[3];
  QRadioButton* style_[3];
  QCheckBox* horizontal_;
  QCheckBox* vertical_;
  QSpinBox* angle_;
  QCheckBox* addNumber_;
  QSpinBox* start_;
  bool limitHeight_ = false;
};

// Runs the dialog on the settings; true on OK.
bool runTextDialog(QWidget* parent, Language language, bool limitHeight, TextToolSettings& settings);

}  // namespace tracora
