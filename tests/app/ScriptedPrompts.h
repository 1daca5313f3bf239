// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Prompts answered from a script, remembering every question.

#include <QStringList>
#include <deque>

#include "platform/Prompts.h"

namespace tracora {

class ScriptedPrompts final : public Prompts {
 public:
  struct Asked {
    MessageKind kind;
    QString caption;
    QString text;
    Buttons buttons;
  };

  std::deque<Answer> answers;   // for message boxes with a choice
  std::deque<QString> paths;    // for file and folder dialogs
  std::deque<int> filters;      // the filter each save dialog is left with; none: the one it started with
  std::vector<Asked> asked;
  int fileDialogs = 0;
  FileDialogRequest lastRequest;

  Answer message(MessageKind kind, const QString& caption, const QString& text, Buttons buttons) override {
    asked.push_back({kind, caption, text, buttons});
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (answers.empty()) return Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  QString openFileName(const FileDialogRequest& request) override { return nextPath(request); }
  QString saveFileName(const FileDialogRequest& request) override { return nextPath(request); }
  SaveChoice saveFile(const FileDialogRequest& request) override {
    SaveChoice choice{nextPath(request), request.filterIndex};
    if (!filters.empty()) {
      choice.filterIndex = filters.front();
      filters.pop_front();
    }
    return choice;
  }
  QString folderName(const QString&, const QString&) override { return nextPath({}); }

  QStringList texts() const {
    QStringList t;
    for (const Asked& a : asked) t << a.text;
    return t;
  }

 private:
  QString nextPath(const FileDialogRequest& request) {
    ++fileDialogs;
    lastRequest = request;
    if (paths.empty()) return {};
    const QString p = paths.front();
    paths.pop_front();
    return p;
  }
};

}  // namespace tracora
