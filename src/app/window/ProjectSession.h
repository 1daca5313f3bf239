// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open project and the file and board commands on it, with the
// questions they ask the user. No widgets: the window calls these and
// refreshes itself afterwards.

#include <QString>
#include <functional>
#include <optional>

#include "settings/Settings.h"
#include "io/ProjectFile.h"
#include "model/BoardOps.h"
#include "model/Project.h"
#include "platform/Prompts.h"

namespace tracora {

struct NewBoardChoice {
  QString name;
  NewBoardInput input;
};

class ProjectSession {
 public:
  ProjectSession(Language language, Prompts& prompts, AppSettings& settings);

  Project& project() { return project_; }
  const Project& project() const { return project_; }
  Language language() const { return language_; }

  // Called before the active board stops being active or is written, so its
  // header gets the working view state; and after a board became active.
  std::function<void(Board&)> onLeaveBoard;
  std::function<void(Board&)> onEnterBoard;
  // Turns the system-font texts of old files into stroke texts; an empty
  // one drops them.
  LegacyTextConverter legacyTextConverter = strokeTextFromLegacy;

  // Nothing worth keeping: one board without objects.
  bool isEmpty() const;
  // Asks "Save changes?" when the project is not empty and modified. True
  // when the caller may discard the project.
  bool saveChangesPrompt();

  // New project: the caller has run the prompt and the New board dialog;
  // without a choice the default board is added.
  void newProject(const std::optional<NewBoardChoice>& choice);

  bool openWithDialog();
  // Opens a file (recent list, command line). A file that cannot be read
  // leaves the open project untouched.
  bool openFile(const QString& path);
  bool importBoardsWithDialog();
  bool importBoards(const QString& path);

  bool save();
  bool saveAs();
  bool saveAs(const QString& chosenPath);
  bool saveBoardToFileWithDialog();
  bool saveBoardToFile(const QString& path);

  // The automatic backup; the file name and the modified flag stay, and the
  // active board is not left (the caller waits while a tool is busy).
  // Returns false with a reason when writing failed; true when written or
  // when there is nothing to back up.
  bool writeBackup(QString* error);

  // Board commands on the active board.
  int addBoardFromChoice(const NewBoardChoice& choice);
  bool copyActiveBoard();
  bool deleteActiveBoard();
  bool moveActiveBoard(BoardMove move);
  void enterBoard(int index);
  // Makes the project info the given one; marks modified when it changed.
  void setProjectInfo(const ProjectInfo& info);

  QString layoutFilter() const;
  QString text(TextId id) const { return tracora::text(id, language_); }

 private:
  void leaveActiveBoard();
  void enterActiveBoard();
  bool loadInto(const QString& path, bool append);
  bool writeProjectTo(const QString& path, bool onlyActiveBoard);
  // Renames the project to ".trc6" when needed and asks whether to keep the
  // file with the old name; the old file goes only after the new one is written.
  bool saveUnder(QString path, bool enterRecent);  // by value: callers pass the project's own name
  void error(const QString& caption, const QString& message);

  Language language_;
  Prompts& prompts_;
  AppSettings& settings_;
  Project project_;
};

}  // namespace tracora
