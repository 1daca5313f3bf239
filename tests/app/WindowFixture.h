// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window on a temporary data folder, answered by scripted prompts.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "ScriptedPrompts.h"
#include "app/window/MainWindow.h"

namespace tracora {

struct WindowFixture {
  QTemporaryDir dir;
  ScriptedPrompts prompts;

  Folders folders() const { return {dir.path(), dir.filePath("data"), dir.path()}; }
  QString path(const QString& name) const { return dir.filePath(name); }
  QString iniPath() const { return dir.filePath("data/TRACORA60.INI"); }

  std::unique_ptr<MainWindow> makeWindow(Language language = Language::English) {
    QDir().mkpath(folders().data);
    return std::make_unique<MainWindow>(language, folders(), openSettingsFile(folders().data), prompts);
  }
};

inline QAction* actionNamed(QWidget* window, const char* name) {
  return window->findChild<QAction*>(QString::fromLatin1(name));
}

// Runs `handle` on the next modal dialog as soon as it is open. Keep the
// watch while the dialog may open and ask handled() afterwards: a test whose
// dialog never opened must fail, not pass on checks that never ran.
class DialogWatch {
 public:
  explicit DialogWatch(std::function<void(QWidget*)> handle) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, handle] {
      QPointer<QWidget> dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      timer_.stop();
      handle(dialog);
      handled_ = true;
      // A handler that stopped at a failed check would leave the dialog
      // open and the test waiting for ever.
      if (auto* d = qobject_cast<QDialog*>(dialog.data()); d && d->isVisible()) d->reject();
    });
    timer_.start();
  }
  DialogWatch(const DialogWatch&) = delete;
  DialogWatch& operator=(const DialogWatch&) = delete;

  bool handled() const { return handled_; }

 private:
  QTimer timer_;
  bool handled_ = false;
};

[[nodiscard]] inline DialogWatch whenDialogOpens(std::function<void(QWidget*)> handle) {
  return DialogWatch(std::move(handle));
}

}  // namespace tracora
