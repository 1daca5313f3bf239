// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog "Gerber-Import": one file row per layer and one for the drill
// file with its number format, a live preview of everything chosen, and the
// choice between a new board and the current one.

#include <QDialog>
#include <array>
#include <optional>

#include "import/BoardImport.h"
#include "model/ObjectList.h"
#include "model/Texts.h"
#include "platform/Prompts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace tracora {

class GerberImportDialog : public QDialog {
  Q_OBJECT
 public:
  GerberImportDialog(Language language, Prompts& prompts, QWidget* parent = nullptr);

  // The files and options as chosen (rows without a file stay empty).
  ImportSources sources() const;
  bool intoNewBoard() const;
  // Sets a row's file as if chosen (row 0..6 layers C1..O, 7 the drill file).
  void setRowFile(int row, const QString& path);
  // Objects of all rows as the preview shows them.
  const ObjectList& previewObjects() const { return preview_; }

 signals:
  // "Import..." was pressed and every file checked out.
  void importRequested();

 private:
  void choose(int row);
  void reparse(int row);
  void rebuildPreview();
  void detectNumbers();
  void updateFormatControls();
  bool checkFiles();
  QString t(const char* en, const char* de, const char* fr) const;

  Language language_;
  Prompts& prompts_;
  std::array<QLineEdit*, 8> files_{};
  std::array<QLabel*, 8> names_{};
  std::array<std::vector<LayoutObject>, 8> rowObjects_;
  QComboBox* unit_ = nullptr;
  QComboBox* suppression_ = nullptr;
  QSpinBox* integerDigits_ = nullptr;
  QSpinBox* decimalDigits_ = nullptr;
  QLabel* sample_ = nullptr;
  QLabel* size_ = nullptr;
  QWidget* previewArea_ = nullptr;
  QRadioButton* newBoard_ = nullptr;
  QCheckBox* vias_ = nullptr;
  QCheckBox* optimize_ = nullptr;
  ObjectList preview_;
  std::int32_t previewWidth_ = 0, previewHeight_ = 0;
  QString lastFolder_;
};

}  // namespace tracora
