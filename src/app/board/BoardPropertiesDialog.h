// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Board > Properties: name, size and the multilayer switch of the active board.

#include <QDialog>
#include <optional>

#include "model/Board.h"
#include "model/Texts.h"
#include "platform/Prompts.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;

namespace tracora {

struct BoardProperties {
  QString name;
  std::int32_t width = 0;  // units
  std::int32_t height = 0;
  bool multilayer = false;
};

class BoardPropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  // Sizes are shown in mil when `mil`, else in mm.
  BoardPropertiesDialog(Language language, bool mil, const Board& board, Prompts& prompts, QWidget* parent = nullptr);

  // The edited values on OK; nothing on Cancel.
  std::optional<BoardProperties> ask();
  BoardProperties properties() const;

  // Switching the inner layers off while elements lie on them asks first;
  // Cancel checks the box again and keeps the dialog open.
  void done(int result) override;

 private:
  QDoubleSpinBox* lengthBox(const char* name, std::int32_t units);
  std::int32_t units(const QDoubleSpinBox* box, std::int32_t initial, double shown) const;

  Language language_;
  bool mil_;
  Prompts& prompts_;
  BoardProperties initial_;
  bool innerLayerElements_;
  QLineEdit* name_;
  QDoubleSpinBox* width_;
  QDoubleSpinBox* height_;
  QCheckBox* multilayer_;
  double shownWidth_ = 0, shownHeight_ = 0;
};

}  // namespace tracora
