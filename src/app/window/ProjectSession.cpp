// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/ProjectSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/window/BackupName.h"
#include "app/window/FileFolders.h"
#include "app/window/RecentFiles.h"
#include "io/AtomicFileWrite.h"
#include "io/ProjectFile.h"
#include "model/Ansi.h"

namespace tracora {

// Every session starts with one default board, so the project has a board before anything is
// opened.
ProjectSession::ProjectSession(Language language, Prompts& prompts, AppSettings& settings)
    : language_(language), prompts_(prompts), settings_(settings) {
  addDefaultBoard(project_, language_, settings_.originTop);
}

QString ProjectSession::layoutFilter() const { return text(TextId::LayoutFilter); }

void ProjectSession::error(const QString& caption, const QString& message) {
  prompts_.message(MessageKind::Error, caption, message, Buttons::Ok);
}

bool ProjectSession::isEmpty() const {
  const Board* active = project_.active();
  // With no more than one board and no objects on the active board (or no active board), the
  // project counts as empty and is never offered for saving.
  return project_.boardCount() <= 1 && (active == nullptr || active->objects.empty());
}

bool ProjectSession::saveChangesPrompt() {
  if (isEmpty() || !project_.modified) return true;
  // Yes returns the result of save, so a failed or cancelled save also cancels the caller's
  // action; Cancel and any other answer return false.
  switch (prompts_.message(MessageKind::Question, text(TextId::MessageCaption), text(TextId::SaveChangesQuestion),
                           Buttons::YesNoCancel)) {
    case Answer::Yes: return save();
    case Answer::No: return true;
    default: return false;
  }
}

void ProjectSession::leaveActiveBoard() {
  // The hooks are optional: with none set, or with no active board, the call does nothing.
  if (Board* board = project_.active(); board && onLeaveBoard) onLeaveBoard(*board);
}

void ProjectSession::enterActiveBoard() {
  if (Board* board = project_.active(); board && onEnterBoard) onEnterBoard(*board);
}

// The caller stores the old board's view state before this runs; this function only replaces the
// project.
void ProjectSession::newProject(const std::optional<NewBoardChoice>& choice) {
  project_.clear();
  if (choice) {
    const NewBoardPlan plan = planNewBoard(choice->input, settings_.originTop);
    // A negative index means the planned board could not be added, and a default board takes its
    // place, so the new project never ends up without a board.
    if (addPlannedBoard(project_, toAnsi(choice->name.trimmed()), plan, settings_.originTop) < 0)
      addDefaultBoard(project_, language_, settings_.originTop);
  } else {
    addDefaultBoard(project_, language_, settings_.originTop);
  }
  project_.fileName.clear();
  project_.modified = false;
  enterActiveBoard();
}

bool ProjectSession::openWithDialog() {
  const QString path = prompts_.openFileName(
      {text(TextId::OpenCaption), startFolder(settings_, FolderKind::Layout), layoutFilter(), QStringLiteral("trc6")});
  // An empty path means the dialog was cancelled; that is not an error and shows no message.
  if (path.isEmpty()) return false;
  return openFile(path);
}

bool ProjectSession::openFile(const QString& path) { return loadInto(path, false); }

bool ProjectSession::importBoardsWithDialog() {
  const QString path = prompts_.openFileName({text(TextId::ImportBoardsCaption),
                                              startFolder(settings_, FolderKind::Layout), layoutFilter(),
                                              QStringLiteral("trc6")});
  if (path.isEmpty()) return false;
  return importBoards(path);
}

bool ProjectSession::importBoards(const QString& path) { return loadInto(path, true); }

bool ProjectSession::loadInto(const QString& path, bool append) {
  if (!QFileInfo(path).isFile()) {
    error(text(TextId::OpenCaption), text(TextId::FileNotFound));
    return false;
  }
  // The whole file is decoded before anything of the open project changes.
  const ReadOptions options{language_, legacyTextConverter};
  ReadResult result = readProjectFile(path, options);
  if (!result.ok()) {
    error(text(TextId::OpenCaption), result.error);
    return false;
  }
  if (append) {
    // Importing keeps the project, so only the active board's view state is stored before the new
    // boards are added.
    leaveActiveBoard();
  } else {
    if (!saveChangesPrompt()) return false;
    // Saving in the prompt may just have rewritten this very file.
    if (QFileInfo(project_.fileName) == QFileInfo(path)) {
      result = readProjectFile(path, options);
      if (!result.ok()) {
        error(text(TextId::OpenCaption), result.error);
        return false;
      }
    }
    // Cleared only after the file has been read, so a file that cannot be read leaves the open
    // project as it was.
    project_.clear();
  }
  // Both values are taken before the project is moved out of result.
  const bool layersExchanged = result.project->layersExchanged;
  const QString warning = result.warning;
  applyLoadedProject(project_, std::move(*result.project), append);
  if (!append) {
    // The absolute path is stored so that later comparisons with QFileInfo and the caption use one
    // form; imports leave the file name and the recent list alone.
    project_.fileName = QFileInfo(path).absoluteFilePath();
    addRecentFile(settings_.recentFiles, path);
  }
  rememberFolder(settings_, FolderKind::Layout, path);
  // Warnings are shown only after the board has been entered, so they appear over the loaded
  // project.
  enterActiveBoard();
  if (layersExchanged)
    prompts_.message(MessageKind::Warning, text(TextId::MessageCaption), text(TextId::OlderVersionLayerSwap), Buttons::Ok);
  if (!warning.isEmpty()) prompts_.message(MessageKind::Warning, text(TextId::MessageCaption), warning, Buttons::Ok);
  return true;
}

bool ProjectSession::writeProjectTo(const QString& path, bool onlyActiveBoard) {
  // The active board's current view state is stored into it first, so it is written with the file.
  leaveActiveBoard();
  QString reason;
  if (!saveProjectFile(project_, path, onlyActiveBoard, language_, &reason)) {
    error(text(TextId::MessageCaption), reason);
    return false;
  }
  return true;
}

bool ProjectSession::saveUnder(QString chosen, bool enterRecent) {
  QString target = chosen;
  bool deleteOld = false;
  // A name without the .trc6 extension is saved under that name with the extension added; if a
  // file already exists under the bare name, the user chooses whether to keep it.
  if (!hasTrc6Extension(chosen)) {
    target = withTrc6Extension(chosen);
    if (QFileInfo::exists(chosen))
      deleteOld = prompts_.message(MessageKind::Question, text(TextId::MessageCaption), text(TextId::KeepOldFileQuestion),
                                   Buttons::YesNo) == Answer::No;
  }
  if (!writeProjectTo(target, false)) return false;
  project_.fileName = QFileInfo(target).absoluteFilePath();
  // The old file is removed only after the new one has been written, so a failed write never loses
  // it; a failed removal is reported, but the save still succeeds.
  if (deleteOld && !QFile::remove(chosen))
    error(text(TextId::MessageCaption), text(TextId::CouldNotDeleteFile).arg(chosen));
  // Save As always enters the file into the recent list, and a plain Save does so only when the
  // extension changed the name.
  if (enterRecent || target != chosen) addRecentFile(settings_.recentFiles, target);
  rememberFolder(settings_, FolderKind::Layout, target);
  return true;
}

bool ProjectSession::save() {
  // A project never saved goes to Save As.
  if (project_.fileName.isEmpty()) return saveAs();
  return saveUnder(project_.fileName, false);
}

namespace {

// The name Save As proposes for a project never saved: its title, or
// "Untitled", with ".trc6", in the folder rather than the folder's name.
QString proposedFileName(const Project& project, Language language) {
  QString name = fromAnsi(project.info.title).trimmed();
  // Characters that file systems refuse become "_".
  for (QChar& c : name)
    if (QStringLiteral("<>:\"/\\|?*").contains(c) || c.unicode() < 32) c = '_';
  // A title that is empty or only spaces proposes "Untitled" in the user's language.
  if (name.isEmpty()) name = textIn(language, "Unbenannt", "Untitled", "Sans titre");
  return name + QStringLiteral(".trc6");
}

}  // namespace

bool ProjectSession::saveAs() {
  // A project saved before proposes its own file; a new one proposes its title inside the layout
  // start folder.
  const QString start = project_.fileName.isEmpty() ? QDir(startFolder(settings_, FolderKind::Layout)).filePath(proposedFileName(project_, language_))
                                                    : project_.fileName;
  const QString path =
      prompts_.saveFileName({text(TextId::SaveAsCaption), start, layoutFilter(), QStringLiteral("trc6")});
  if (path.isEmpty()) return false;
  return saveAs(path);
}

bool ProjectSession::saveAs(const QString& chosenPath) { return saveUnder(chosenPath, true); }

bool ProjectSession::saveBoardToFileWithDialog() {
  const QString path = prompts_.saveFileName({text(TextId::SaveBoardCaption), startFolder(settings_, FolderKind::Layout),
                                              layoutFilter(), QStringLiteral("trc6")});
  if (path.isEmpty()) return false;
  return saveBoardToFile(path);
}

bool ProjectSession::saveBoardToFile(const QString& path) {
  // Only the active board is written; the project's file name and the recent list stay as they
  // were.
  if (!writeProjectTo(path, true)) return false;
  rememberFolder(settings_, FolderKind::Layout, path);
  return true;
}

bool ProjectSession::writeBackup(QString* reason) {
  const QString target = backupFileName(project_.fileName);
  // No backup name counts as success, so the caller raises no warning.
  if (target.isEmpty()) return true;
  // The board is not left: what is drawn or dragged goes on undisturbed
  // (the view state is in the header already).
  QString why;
  // reason is written only on failure, so a caller must pass a valid pointer; the backup file is
  // written as a whole or not at all.
  if (!writeFileAtomically(target, writeProject(project_), &why)) {
    *reason = text(TextId::AutosaveFailed).arg(target, why);
    return false;
  }
  return true;
}

int ProjectSession::addBoardFromChoice(const NewBoardChoice& choice) {
  // The plan is made before the active board is left; a negative index means no board was added
  // and the project stays unmarked.
  const NewBoardPlan plan = planNewBoard(choice.input, settings_.originTop);
  leaveActiveBoard();
  const QString name = choice.name.trimmed();
  const int index = addPlannedBoard(project_, toAnsi(name), plan, settings_.originTop);
  if (index < 0) return -1;
  project_.modified = true;
  enterActiveBoard();
  prompts_.message(MessageKind::Information, text(TextId::MessageCaption), text(TextId::BoardAdded).arg(name), Buttons::Ok);
  return index;
}

bool ProjectSession::copyActiveBoard() {
  leaveActiveBoard();
  // copyBoard works on the active board; a negative result means nothing was copied and no board
  // is entered.
  if (copyBoard(project_, project_.activeBoard, language_) < 0) return false;
  enterActiveBoard();
  return true;
}

bool ProjectSession::deleteActiveBoard() {
  // The last board cannot be deleted; the user is told so and nothing is asked.
  if (project_.boardCount() <= 1) {
    error(text(TextId::MessageCaption), text(TextId::LastBoardCannotBeDeleted));
    return false;
  }
  const QString name = fromAnsi(project_.active()->name).trimmed();
  if (prompts_.message(MessageKind::Question, text(TextId::MessageCaption), text(TextId::ConfirmDeleteBoard).arg(name),
                       Buttons::OkCancel) != Answer::Ok)
    return false;
  if (!deleteBoard(project_, project_.activeBoard)) return false;
  enterActiveBoard();
  return true;
}

bool ProjectSession::moveActiveBoard(BoardMove move) { return tracora::moveActiveBoard(project_, move); }

void ProjectSession::enterBoard(int index) {
  // An invalid index, or the board already active, is ignored, so the hooks never fire for a
  // switch that does not happen.
  if (!project_.validIndex(index) || index == project_.activeBoard) return;
  leaveActiveBoard();
  project_.activeBoard = index;
  enterActiveBoard();
}

void ProjectSession::setProjectInfo(const ProjectInfo& info) {
  // Equal info changes nothing, so merely confirming the dialog does not mark the project
  // modified.
  if (info == project_.info) return;
  project_.info = info;
  project_.modified = true;
}

}  // namespace tracora
