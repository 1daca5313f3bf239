// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Gerber export dialog: which files, their names and folder, and the
// options; writes the files and lists them in its memo.

#include <QDialog>
#include <array>

#include "cam/CamSettings.h"
#include "model/Texts.h"
#include "platform/Prompts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tracora {

class LengthSpin;

// What the dialog needs from the main window for one opening.
struct GerberExportContext {
  const Board* board = nullptr;
  QString projectFile;   // may be empty
  QString boardSuffix;   // the cleaned tab caption when the project has several boards
  QString folder;        // the folder to start in
  bool camOrigin = true;
  bool mil = false;
};

class GerberExportDialog : public QDialog {
  Q_OBJECT

 public:
  GerberExportDialog(Language language, Prompts& prompts, GerberSettings settings, QWidget* parent = nullptr);

  // Prepares the controls for the board, as on every opening.
  void prepare(const GerberExportContext& context);
  // The settings to store (suffixes and offsets).
  GerberSettings settings() const;
  // The folder the last export wrote into (empty before the first).
  QString usedFolder() const { return usedFolder_; }

  // The board's tab caption with the characters files cannot carry replaced.
  static QString boardSuffixFor(const QString& tabCaption);

  // The export of the checked kinds; public so tests can run it without a
  // click. Returns the number of files written.
  int exportFiles();
  void setKindChecked(GerberKind kind, bool checked);
  QString memoText() const;

 private:
  void build();
  void refreshStates();
  void chooseFolder();
  void editSuffixes();
  GerberOptions currentOptions() const;

  Language language_;
  Prompts& prompts_;
  GerberSettings settings_;
  GerberExportContext context_;
  QString usedFolder_;

  std::array<QCheckBox*, kGerberKindCount> kinds_{};
  std::array<QLineEdit*, kGerberKindCount> names_{};
  QLineEdit* prefix_ = nullptr;
  QLabel* folder_ = nullptr;
  QCheckBox* mirror_ = nullptr;
  QCheckBox* frame_ = nullptr;
  QCheckBox* punch_ = nullptr;
  QCheckBox* centrePunch_ = nullptr;
  QCheckBox* maskPads_ = nullptr;
  QCheckBox* maskSmd_ = nullptr;
  QCheckBox* maskOthers_ = nullptr;
  LengthSpin* offsetPads_ = nullptr;
  LengthSpin* offsetSmd_ = nullptr;
  LengthSpin* offsetOthers_ = nullptr;
  QCheckBox* maskInverted_ = nullptr;
  LengthSpin* smdOffset_ = nullptr;
  QCheckBox* smdInverted_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QPushButton* create_ = nullptr;
};

}  // namespace tracora
