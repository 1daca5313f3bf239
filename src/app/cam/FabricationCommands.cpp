// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cam/FabricationCommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QVBoxLayout>

#include "app/window/FileFolders.h"
#include "app/widgets/DialogButtons.h"
#include "app/window/MainWindow.h"
#include "cam/CamSettings.h"
#include "fab/FabricationRun.h"
#include "model/Ansi.h"

namespace tracora {
namespace {

// The menu caption is chosen from three fixed translations by the language.
QString caption(Language l) {
  return textIn(l, "Fertigungspaket...", "Fabrication package...", "Dossier de fabrication...");
}

// The package's choice before its file name: through-hole parts in
// positions.csv as well. False when cancelled.
bool choosePlacedParts(QWidget* parent, Language l, bool* throughHole) {
  // The dialog lives on the stack and the checkbox is its child, so the box is read after exec()
  // and before the dialog is destroyed.
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("FabricationDlg"));
  dialog.setWindowTitle(textIn(l, "Fertigungspaket", "Fabrication package", "Dossier de fabrication"));
  auto* box = new QCheckBox(textIn(l, "Bedrahtete Bauteile auch in positions.csv",
                                   "Through-hole parts in positions.csv too",
                                   "Composants traversants aussi dans positions.csv"),
                            &dialog);
  box->setObjectName(QStringLiteral("CB_FabTht"));
  box->setChecked(*throughHole);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(box);
  layout->addWidget(okCancelButtons(&dialog, l));
  // On cancel *throughHole is left as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  *throughHole = box->isChecked();
  return true;
}

// The object is parented to the main window, which therefore owns it. It only adds the menu item
// and runs the package command from it.
class FabricationCommands : public QObject {
 public:
  explicit FabricationCommands(MainWindow& w) : QObject(&w), window_(w) {
    QMenu* file = w.findChild<QMenu*>(QStringLiteral("M_File"));
    QMenu* exports = w.findChild<QMenu*>(QStringLiteral("M_Export"));
    // Without a File menu no item is installed, though the object stays as a child of the window.
    if (!file) return;
    auto* action = new QAction(caption(w.language()), file);
    action->setObjectName(QStringLiteral("M_Fabrication"));
    // Right below the export submenu, the other manufacturing output.
    QAction* before = nullptr;
    const QList<QAction*> items = file->actions();
    // This finds the action right after the export submenu's own action. If the submenu is missing
    // or comes last, before stays null and insertAction appends the item at the end.
    for (qsizetype i = 0; exports && i + 1 < items.size(); ++i)
      if (items[i] == exports->menuAction()) before = items[i + 1];
    file->insertAction(before, action);
    connect(action, &QAction::triggered, this, [this] { writePackage(); });
  }

 private:
  Language language() const { return window_.language(); }

  // The package is suggested as stem.zip in the folder last used for Gerber output.
  QString startPath() { return QDir(startFolder(window_.settings(), FolderKind::Gerber)).filePath(stem() + ".zip"); }

  // The stem is the project file's base name, or "board" for an unsaved project. With several
  // boards the trimmed name of the active board is appended: "amp.tproj" with active board "Main "
  // gives "amp-Main".
  QString stem() const {
    const Project& p = window_.project();
    QString s = QFileInfo(p.fileName).completeBaseName();
    if (s.isEmpty()) s = QStringLiteral("board");
    if (p.boardCount() > 1) s += '-' + fromAnsi(p.active()->name).trimmed();
    return s;
  }

  // The steps run in order: active board, placement choice, file name, writing and checking, then
  // the report. Each early return leaves nothing written.
  void writePackage() {
    const Board* board = window_.project().active();
    if (!board) return;
    const Language l = language();
    // throughHole_ changes only when the choice dialog is confirmed, so the next package starts
    // from the last confirmed choice.
    if (!choosePlacedParts(&window_, l, &throughHole_)) return;
    FileDialogRequest request;
    request.caption =
        textIn(l, "Fertigungspaket speichern", "Save fabrication package", "Enregistrer le dossier de fabrication");
    request.startPath = startPath();
    request.filter = textIn(l, "Zip-Dateien (*.zip)", "Zip files (*.zip)", "Fichiers zip (*.zip)");
    request.defaultSuffix = QStringLiteral("zip");
    QString path = window_.prompts().saveFileName(request);
    if (path.isEmpty()) return;
    // ".zip" is appended only when the chosen name has no suffix at all.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zip");

    FabricationRequest fab;
    fab.boardName = stem();
    fab.throughHolePlacements = throughHole_;
    // This is empty when the project has never been saved.
    fab.projectName = QFileInfo(window_.project().fileName).completeBaseName();
    // The stored mask offsets, as the command line takes them.
    if (QSettings* ini = window_.settingsFile()) fab.gerber = readGerberSettings(*ini).options;
    // The check reads every file back: it shows its progress and can be
    // cancelled, which keeps no zip.
    QProgressDialog progress(
        textIn(l, "Dateien werden geprüft...", "Checking the files...", "Vérification des fichiers..."),
        text(TextId::ButtonCancel, l), 0, 1, &window_);
    progress.setObjectName(QStringLiteral("FabricationProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // The progress window appears only after 500 ms. Its range of 0 to 1 is replaced by the total
    // reported through the callback.
    progress.setMinimumDuration(500);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback updates the progress and pumps events so that a Cancel click is seen; returning
    // false asks the run to stop.
    const FabricationResult result = writeFabricationPackage(*board, fab, path, [&](int done, int total) {
      progress.setMaximum(total);
      progress.setValue(done);
      QApplication::processEvents();
      return !progress.wasCanceled();
    });
    // The wait cursor is restored before any message box is shown.
    QApplication::restoreOverrideCursor();
    progress.reset();

    const QString appCaption = text(TextId::AppCaption, l);
    if (result.check.cancelled) {
      window_.prompts().message(MessageKind::Information, appCaption,
                                textIn(l, "Prüfung abgebrochen: kein Paket geschrieben",
                                       "Check cancelled: no package written",
                                       "Vérification annulée : aucun dossier écrit"),
                                Buttons::Ok);
      return;
    }
    // The native path and the run's error text fill the two placeholders of the write-error
    // message.
    if (!result.written) {
      window_.prompts().message(MessageKind::Error, appCaption,
                                text(TextId::CouldNotWriteFile, l).arg(QDir::toNativeSeparators(path), result.error),
                                Buttons::Ok);
      return;
    }
    // The report lines are joined with "\r" and start with result.keptAs rather than path. A
    // failed check adds its own line and turns the message into a warning.
    QString report = QDir::toNativeSeparators(result.keptAs) + "\r" + checkedFilesLine(result.check.agreeing(), l);
    if (!result.check.ok()) report += "\r" + failedPackageLine(QDir::toNativeSeparators(result.keptAs), l);
    for (const QString& problem : result.check.problems()) report += "\r" + problem;
    for (const QString& warning : result.warnings) report += "\r" + warning;
    window_.prompts().message(result.check.ok() ? MessageKind::Information : MessageKind::Warning, appCaption, report,
                              Buttons::Ok);
    // The folder is remembered only once a package was written, even when its check found
    // problems.
    rememberFolder(window_.settings(), FolderKind::Gerber, path);
  }

  MainWindow& window_;
  bool throughHole_ = false;  // kept while the program runs
};

}  // namespace

// No pointer is kept here; the window, as the object's parent, deletes it.
void installFabricationCommands(MainWindow& window) { new FabricationCommands(window); }

}  // namespace tracora
