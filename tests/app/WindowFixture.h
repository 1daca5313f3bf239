#pragma once
// A main window on a temporary data folder, answered by scripted prompts.

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "ScriptedPrompts.h"
#include "app/MainWindow.h"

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

// Runs `handle` on the modal dialog as soon as it is open.
inline void whenDialogOpens(std::function<void(QWidget*)> handle) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, handle] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      handle(dialog);
    }
  });
  timer->start();
}

}  // namespace tracora
