// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The isolation-milling dialog: every choice of the milling jobs, the job
// list in output order (reordered by dragging) and the G-code switch.

#include <QDialog>
#include <array>

#include "cam/MillingJobs.h"
#include "model/Texts.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QTreeWidget;

namespace tracora {

class MillingDialog : public QDialog {
 public:
  MillingDialog(Language language, const MillingSettings& stored, QWidget* parent = nullptr);

  // Takes the board the next export works on (kept only until it is done)
  // and the unit the lengths are shown in, then refreshes everything.
  void prepare(const Board& board, bool mil);
  MillingSettings settings() const;
  bool gcode() const;
  // The jobs in the order of the list.
  std::vector<MillingJob> jobs() const;

  // The reactions of the controls, also for tests.
  void refreshDialog();
  void buildJobList();

 private:
  void build();
  QWidget* isolationGroup();
  QWidget* drillGroup();
  QWidget* contourGroup();
  QWidget* referenceGroup();
  QWidget* textGroup();
  QWidget* optionsGroup();
  void updateEnabling();

  Language language_;
  MillingSettings stored_;
  const Board* board_ = nullptr;
  bool mil_ = false;
  std::vector<MillingJob> jobs_;

  QDoubleSpinBox* width_;
  std::array<QCheckBox*, 2> side_;
  std::array<QComboBox*, 2> mirror_;
  std::array<QCheckBox*, 2> punch_;
  QSpinBox* passes_;
  QSpinBox* overlap_;
  QComboBox* drillSide_;
  QRadioButton* drillCircle_;
  QRadioButton* drillEqual_;
  QRadioButton* drillSeparate_;
  QDoubleSpinBox* circleWidth_;
  QLabel* circleWidthLabel_;
  QComboBox* contourSide_;
  std::array<QToolButton*, 8> reference_;
  QLabel* referenceCount_;
  QDoubleSpinBox* referenceDistance_;
  QRadioButton* textOutlineNormal_;
  QRadioButton* textSingleNormal_;
  QRadioButton* textOutlineSelected_;
  QRadioButton* textSingleSelected_;
  QCheckBox* selectedOnly_;
  QComboBox* scale_;
  QCheckBox* minimalFeed_;
  QTreeWidget* jobList_ = nullptr;
  QCheckBox* jobListFile_;
  QCheckBox* separateFiles_;
  QCheckBox* referenceEveryFile_;
  QCheckBox* gcode_;
  QLabel* noDrillings_;
  QLabel* noContour_;
  QPushButton* ok_ = nullptr;
};

}  // namespace tracora
