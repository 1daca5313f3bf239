// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TKachel2Dlg: tiles or a circular arrangement of the selection, with a
// preview that works on its own copy (the clipboard stays as it is until OK).

#include <QDialog>
#include <vector>

#include "editor/TileArrange.h"
#include "model/Texts.h"
#include "view/ColourScheme.h"

class QRadioButton;
class QSpinBox;
class QDoubleSpinBox;
class QCheckBox;
class QLabel;
class QPushButton;
class QGroupBox;

namespace tracora {

class Editor;

class TileDialog : public QDialog {
 public:
  TileDialog(Language language, Editor& editor, QWidget* parent = nullptr);

  // Shows the settings, cutting the counts back to the limit as on show.
  void setSettings(const TileSettings& s);
  TileSettings settings() const;
  int limit() const { return limit_; }

 private:
  void refresh();
  void countChanged(bool x);
  void stepPad(int step);

  Language language_;
  Editor& editor_;
  ColourScheme scheme_ = ColourScheme::standard();
  int limit_ = 2;
  bool loading_ = false;
  std::vector<PointF> pads_;
  int pad_ = -1;
  QRadioButton* tiles_;
  QRadioButton* circular_;
  QGroupBox* tileGroup_;
  QGroupBox* circleGroup_;
  QSpinBox* countX_;
  QSpinBox* countY_;
  QDoubleSpinBox* dx_;
  QDoubleSpinBox* dy_;
  QLabel* maximum_;
  QSpinBox* number_;
  QDoubleSpinBox* radius_;
  QDoubleSpinBox* angle_;
  QCheckBox* rotate_;
  QDoubleSpinBox* startX_;
  QDoubleSpinBox* startY_;
  QPushButton* centre_;
  QPushButton* padMinus_;
  QPushButton* padPlus_;
  QLabel* padCounter_;
  QLabel* angleRange_;
  QLabel* preview_;
};

// Runs the dialog and, on OK, the arrangement (one undo step). The settings
// keep the dialog's values for the run. True when copies were made.
bool runTileDialog(QWidget* parent, Language language, Editor& editor, TileSettings& settings);

}  // namespace tracora
