// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Project info": title, author, company and comment of the project.

#include <QDialog>
#include <optional>

#include "model/Project.h"
#include "model/Texts.h"

class QLineEdit;
class QPlainTextEdit;

namespace tracora {

class ProjectInfoDialog : public QDialog {
  Q_OBJECT
 public:
  ProjectInfoDialog(Language language, const ProjectInfo& info, QWidget* parent = nullptr);
  // The edited info on OK; nothing when the dialog was closed otherwise.
  std::optional<ProjectInfo> ask();
  ProjectInfo edited() const;

 private:
  QLineEdit* title_;
  QLineEdit* author_;
  QLineEdit* company_;
  QPlainTextEdit* comment_;
};

}  // namespace tracora
