// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Prompts shown with Qt's message boxes and file dialogs.

#include <QPointer>
#include <QWidget>

#include "platform/Prompts.h"

namespace tracora {

// Every prompt is a modal Qt dialog over the same parent widget, which setParent can change later,
// for example once the main window exists.
class QtPrompts final : public Prompts {
 public:
  explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  Answer message(MessageKind kind, const QString& caption, const QString& text, Buttons buttons) override;
  QString openFileName(const FileDialogRequest& request) override;
  QString saveFileName(const FileDialogRequest& request) override;
  SaveChoice saveFile(const FileDialogRequest& request) override;
  QString folderName(const QString& caption, const QString& startFolder) override;

 private:
  // A QPointer becomes null when its widget is destroyed, so later dialogs open without a parent.
  QPointer<QWidget> parent_;
};

}  // namespace tracora
