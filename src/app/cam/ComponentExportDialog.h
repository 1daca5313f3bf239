// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The component-data export dialog: columns and their order, separator,
// unit and number format, side words, filter and a preview of the rows
// exactly as they are written.

#include <QDialog>
#include <QSettings>

#include "cam/ComponentExport.h"
#include "platform/Prompts.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace tracora {

// Section "BT_Export" of the settings file.
ComponentExportSettings readComponentExportSettings(QSettings& ini);
void writeComponentExportSettings(QSettings& ini, const ComponentExportSettings& s);

struct ComponentExportContext {
  std::vector<ExportedComponent> entries;
  double originX = 0;  // subtracted from the placement centres
  double originY = 0;
  QString projectFile;
};

class ComponentExportDialog : public QDialog {
  Q_OBJECT
 public:
  ComponentExportDialog(Language language, Prompts& prompts, const ComponentExportSettings& settings,
                        QWidget* parent = nullptr);

  void prepare(ComponentExportContext context);
  ComponentExportSettings settings() const;
  // The preview's lines.
  QStringList previewLines() const;
  // Asks for a file and writes it; false when cancelled or failed.
  bool exportFile();

 private:
  void columnToggled(ComponentColumn column, bool on);
  void rebuildPreview();

  Language language_;
  Prompts& prompts_;
  ComponentExportContext context_;
  std::vector<std::pair<ComponentColumn, QCheckBox*>> columnBoxes_;
  QListWidget* order_;
  QRadioButton* comma_;
  QRadioButton* semicolon_;
  QRadioButton* tab_;
  QComboBox* unit_;
  QSpinBox* decimals_;
  QCheckBox* zeros_;
  QLineEdit* top_;
  QLineEdit* bottom_;
  QCheckBox* prefix_;
  QCheckBox* smd_;
  QCheckBox* th_;
  QCheckBox* topSide_;
  QCheckBox* bottomSide_;
  QCheckBox* pnpOnly_;
  QPlainTextEdit* preview_;
};

}  // namespace tracora
