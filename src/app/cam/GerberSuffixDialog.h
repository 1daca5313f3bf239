// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edits the file-name suffix of every Gerber file kind.

#include <QDialog>
#include <array>

#include "cam/CamSettings.h"
#include "model/Texts.h"
#include "platform/Prompts.h"

class QLineEdit;

namespace tracora {

class GerberSuffixDialog : public QDialog {
 public:
  GerberSuffixDialog(Language language, Prompts& prompts, const GerberSettings& settings, QWidget* parent = nullptr);
  std::array<QString, kGerberKindCount> suffixes() const;
  // "Default..." was confirmed: the whole stored section goes back to its defaults.
  bool resetToDefaults() const { return reset_; }

 private:
  std::array<QLineEdit*, kGerberKindCount> edits_{};
  bool reset_ = false;
};

}  // namespace tracora
