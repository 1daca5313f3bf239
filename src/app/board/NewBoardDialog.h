// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "New board": name, kind (empty, rectangle or round outline) and sizes.

#include <QDialog>
#include <optional>

#include "app/window/ProjectSession.h"
#include "platform/Prompts.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tracora {

// Runs modally through ask(), which returns choice() on OK and nothing otherwise.
class NewBoardDialog : public QDialog {
  Q_OBJECT
 public:
  NewBoardDialog(Language language, bool mil, Prompts& prompts, QWidget* parent = nullptr);
  // The choice on OK; nothing on Cancel.
  std::optional<NewBoardChoice> ask();
  // Built from the current widgets with sizes in mm whatever the shown unit. updateWorkspace and
  // done() use it as well.
  NewBoardChoice choice() const;

  // Refuses OK while the planned board is too big.
  void done(int result) override;

 private:
  void selectKind(NewBoardKind kind);
  void updateWorkspace();
  QDoubleSpinBox* lengthBox(const char* name, double defaultMm, double maxMm);
  double mm(const QDoubleSpinBox* box) const;

  Language language_;
  bool mil_;
  Prompts& prompts_;
  // The kind last picked with a button. It starts as Empty and only selectKind sets it.
  NewBoardKind kind_ = NewBoardKind::Empty;
  QToolButton* emptyButton_;
  QToolButton* rectangleButton_;
  QToolButton* roundButton_;
  QLineEdit* name_;
  QDoubleSpinBox* width_;
  QDoubleSpinBox* height_;
  QDoubleSpinBox* distance_;
  QDoubleSpinBox* diameter_;
  QLabel* widthLabel_;
  QLabel* heightLabel_;
  QLabel* distanceLabel_;
  QLabel* diameterLabel_;
  QLabel* workspace_;
};

}  // namespace tracora
