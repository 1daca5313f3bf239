// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TVielEckDlg: regular polygons, spirals and the drawing frame, with a
// preview. OK refuses a shape larger than the board.

#include <QDialog>
#include <vector>

#include "editor/ShapeGenerators.h"
#include "model/Texts.h"
#include "view/ColourScheme.h"

class QTabWidget;
class QSpinBox;
class QDoubleSpinBox;
class QCheckBox;
class QRadioButton;
class QComboBox;
class QLabel;

namespace tracora {

class Prompts;
struct BoardHeader;

class ShapeDialog : public QDialog {
 public:
  // header: the board (its size limits the shape, its layer is used).
  ShapeDialog(Language language, Prompts& prompts, const BoardHeader& header, std::int32_t clearance,
                     QWidget* parent = nullptr);

  void setSettings(const SpecialShapeSettings& s);
  SpecialShapeSettings settings() const;
  // The shape of the current fields (what the preview shows).
  std::vector<LayoutObject> shape() const;

  void accept() override;

 private:
  void refresh();

  Language language_;
  Prompts& prompts_;
  const BoardHeader& header_;
  std::int32_t clearance_;
  ColourScheme scheme_ = ColourScheme::standard();
  bool loading_ = false;
  QTabWidget* pages_;
  QSpinBox* corners_;
  QDoubleSpinBox* radius_;
  QDoubleSpinBox* offset_;
  QDoubleSpinBox* lineWidth_;
  QCheckBox* filled_;
  QCheckBox* rays_;
  QDoubleSpinBox* startRadius_;
  QDoubleSpinBox* distance_;
  QDoubleSpinBox* trackWidth_;
  QDoubleSpinBox* turns_;
  QRadioButton* round_;
  QRadioButton* square_;
  QLabel* diameter_;
  QDoubleSpinBox* frameWidth_;
  QDoubleSpinBox* frameHeight_;
  QSpinBox* columns_;
  QComboBox* columnBands_;
  QComboBox* columnChars_;
  QSpinBox* rows_;
  QComboBox* rowBands_;
  QComboBox* rowChars_;
  QLabel* preview_;
};

}  // namespace tracora
