// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The custom-grid dialog ("New grid") and the grid-hotkey dialog
// ("Grid values for Keys 1..9").

#include <QDialog>
#include <array>
#include <optional>

#include "model/Texts.h"
#include "view/GridValue.h"

class QLineEdit;
class QComboBox;
class QTableWidget;

namespace tracora {

class CustomGridDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CustomGridDialog(Language language, QWidget* parent = nullptr);
  // Prefills entry and unit from a code.
  void setCode(GridValueCode code);
  // The accepted value, after exec() returned Accepted.
  std::optional<GridValueCode> code() const { return code_; }

  void accept() override;

 private:
  Language language_;
  QLineEdit* entry_ = nullptr;
  QComboBox* unit_ = nullptr;
  std::optional<GridValueCode> code_;
};

class GridHotkeysDialog : public QDialog {
  Q_OBJECT

 public:
  GridHotkeysDialog(Language language, const std::array<GridValueCode, 9>& codes, LengthUnit unit,
                    QWidget* parent = nullptr);
  const std::array<GridValueCode, 9>& codes() const { return codes_; }

 private:
  void refreshRow(int row);

  Language language_;
  LengthUnit unit_;
  std::array<GridValueCode, 9> codes_;
  QTableWidget* table_ = nullptr;
};

}  // namespace tracora
