// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/import/ImportCommands.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>

#include "app/window/MainWindow.h"
#include "app/import/GerberImportDialog.h"
#include "import/GerberReader.h"
#include "import/ImportIntoBoard.h"
#include "import/TextExchange.h"
#include "import/PluginAnswer.h"
#include "import/PluginRun.h"
#include <QCoreApplication>
#include <QSettings>
#include "editor/Clipboard.h"
#include "io/AtomicFileWrite.h"
#include <QFileInfo>
#include "model/Ansi.h"

namespace tracora {
namespace {

// Created once per main window, with the window as parent, so it lives as long as the window. It
// wires the Gerber import, text exchange and plug-in menu items to the handlers below.
class ImportCommands : public QObject {
 public:
  // Each action is looked up by object name. Only actions that exist are enabled and connected,
  // and a missing one is skipped without error.
  explicit ImportCommands(MainWindow& w) : QObject(&w), window_(w) {
    if (auto* a = w.findChild<QAction*>(QStringLiteral("M_GerberImport"))) {
      a->setEnabled(true);
      connect(a, &QAction::triggered, this, [this] { gerberImport(); });
    }
    if (auto* a = w.findChild<QAction*>(QStringLiteral("M_TextIoImport"))) {
      a->setEnabled(true);
      connect(a, &QAction::triggered, this, [this] { textImport(); });
    }
    if (auto* a = w.findChild<QAction*>(QStringLiteral("M_TextIoExport"))) {
      a->setEnabled(true);
      connect(a, &QAction::triggered, this, [this] { textExport(); });
    }
    hookPlugins();
  }

  void hookPlugins() {
    if (auto* a = window_.findChild<QAction*>(QStringLiteral("M_DefinePlugin"))) {
      a->setEnabled(true);
      connect(a, &QAction::triggered, this, [this] { definePlugin(); });
    }
    if (auto* a = window_.findChild<QAction*>(QStringLiteral("M_RunPlugin"))) {
      a->setEnabled(true);
      connect(a, &QAction::triggered, this, [this] { runPluginCommand(); });
    }
  }

  // The plug-in program is a setting of this user (the settings file lives
  // in the user's own data folder), chosen only in a file dialog.
  QString pluginProgram() const {
    // A window without a settings file yields an empty program, which runPluginCommand treats as
    // no plug-in defined.
    const QSettings* ini = window_.settingsFile();
    return ini ? ini->value(QStringLiteral("Plugin/PluginExe")).toString() : QString();
  }

  void definePlugin() {
    FileDialogRequest r;
    r.caption = QStringLiteral("Select Plugin");
    // The file dialog opens at the defined program, or at this application's own executable when
    // none is set yet.
    r.startPath = pluginProgram().isEmpty() ? QCoreApplication::applicationFilePath() : pluginProgram();
    r.filter = QStringLiteral("Programs (*);;All files (*)");
    const QString path = window_.prompts().openFileName(r);
    // Cancelling keeps the earlier program.
    if (path.isEmpty()) return;
    if (QSettings* ini = window_.settingsFile()) {
      ini->setValue(QStringLiteral("Plugin/PluginExe"), path);
      // Writes the choice to disk at once instead of waiting for the settings object to flush.
      ini->sync();
    }
  }

  // Statements without layer, width or clearance take the active layer and
  // the current tool values.
  ExchangeDefaults exchangeDefaults() {
    ExchangeDefaults d;
    // Without an active board, activeLayer keeps its default value.
    if (const Board* b = window_.project().active()) d.activeLayer = b->header.activeLayerCode();
    d.trackWidth = window_.editor().settings.trackWidth;
    d.clearance = window_.editor().settings.clearance;
    return d;
  }

  // Runs only as the user's own action from the menu.
  void runPluginCommand() {
    Board* board = window_.project().active();
    const QString program = pluginProgram();
    Prompts& prompts = window_.prompts();
    // With no active board nothing happens. The program lookup above does not touch the board.
    if (!board) return;
    if (program.isEmpty()) {
      prompts.message(MessageKind::Information, QStringLiteral("Tracora"),
                      t("No plug-in is defined (Define Plugin...).", "Kein Plugin definiert (Plugin definieren...).",
                        "Aucun plugin défini (Définir plugin...)."),
                      Buttons::Ok);
      return;
    }
    // Over every object: selectedVisible is true once any selected object is on a visible layer.
    // allSelectedVisible stays true only while each object is both selected and visible.
    bool anySelected = false, allSelectedVisible = true, selectedVisible = false;
    for (const LayoutObject& o : board->objects) {
      anySelected |= o.selected != 0;
      const bool visible = board->header.visible(o.layer);
      selectedVisible |= o.selected && visible;
      allSelectedVisible &= o.selected && visible;
    }
    // The ids handed to applyPluginAnswer are those of the selected objects, or of all objects
    // when none is selected. writeExchange gets the same choice through anySelected.
    std::vector<ObjectId> sent;
    for (const LayoutObject& o : board->objects)
      if (!anySelected || o.selected) sent.push_back(o.id());
    PluginFacts facts;
    facts.languageCode = window_.language() == Language::German   ? QStringLiteral("DE")
                         : window_.language() == Language::French ? QStringLiteral("FR")
                                                                  : QStringLiteral("UK");
    facts.processId = QCoreApplication::applicationPid();
    facts.boardWidth = board->header.width;
    facts.boardHeight = board->header.height;
    const auto& h = board->header;
    // Bit values: C1 ground plane 1, C2 2, I1 4, I2 8, inner layers present 16. For example, C1
    // and I1 on without inner layers gives 5.
    facts.flags = (h.groundPlaneOn(Layer::C1) ? 1 : 0) | (h.groundPlaneOn(Layer::C2) ? 2 : 0) |
                  (h.groundPlaneOn(Layer::I1) ? 4 : 0) | (h.groundPlaneOn(Layer::I2) ? 8 : 0) |
                  (h.innerLayers ? 16 : 0);
    facts.originX = h.originX;
    // The Y origin is negated, and widened to 64 bits first.
    facts.originY = -qint64(h.originY);
    // For example, three objects with only one selected and visible give selectedVisible true and
    // allSelectedVisible false, so all is false.
    facts.all = !selectedVisible || (!board->objects.empty() && allSelectedVisible);
    // A box that lets the user end a plug-in that does not end by itself.
    QProgressDialog box(t("The plug-in is running...", "Das Plugin läuft...", "Le plugin est en cours..."),
                        t("Cancel", "Abbrechen", "Annuler"), 0, 0, &window_);
    box.setWindowTitle(QStringLiteral("Tracora"));
    box.setWindowModality(Qt::WindowModal);
    // A range of 0 to 0 makes the box a busy indicator. It appears only if the plug-in is still
    // running after 500 ms.
    box.setMinimumDuration(500);
    // The callback keeps the window responsive while the plug-in runs and returns false once
    // Cancel has been pressed.
    const PluginOutcome out = runPlugin(program, writeExchange(board->objects, anySelected), facts, [&box] {
      QCoreApplication::processEvents();
      return !box.wasCanceled();
    });
    // Closes the box before any message box below can appear.
    box.reset();
    if (out.kind == PluginOutcome::Kind::Cancelled) return;
    if (out.kind == PluginOutcome::Kind::FailedToStart) {
      prompts.message(MessageKind::Error, QStringLiteral("Tracora"),
                      t("The plug-in could not be started: %1", "Das Plugin konnte nicht gestartet werden: %1",
                        "Le plugin n'a pas pu être lancé : %1").arg(out.message),
                      Buttons::Ok);
      return;
    }
    if (out.kind == PluginOutcome::Kind::Crashed) {
      prompts.message(MessageKind::Error, QStringLiteral("Tracora"),
                      t("The plug-in crashed: %1", "Das Plugin ist abgestürzt: %1", "Le plugin s'est planté : %1")
                          .arg(out.message),
                      Buttons::Ok);
      return;
    }
    PluginAction action = pluginAction(out.exitCode);
    std::vector<LayoutObject> answer;
    // Exit codes 1 to 4 need an answer file. It is parsed before the action is checked, so a
    // missing or broken file is reported even when the action turns out to be Error.
    if (out.exitCode >= 1 && out.exitCode <= 4) {
      if (!out.answer) {
        prompts.message(MessageKind::Error, QStringLiteral("Tracora"), QStringLiteral("Keine Ausgabedatei vorhanden!"),
                        Buttons::Ok);
        return;
      }
      ExchangeReadResult read = readExchange(*out.answer, exchangeDefaults());
      if (!read.error.isEmpty()) {
        prompts.message(MessageKind::Error, QStringLiteral("Tracora"), QStringLiteral("Fehlerhafte Ausgabedatei!"),
                        Buttons::Ok);
        return;
      }
      answer = std::move(read.objects);
    }
    if (action == PluginAction::Error) {
      prompts.message(MessageKind::Error, QStringLiteral("Tracora"),
                      QStringLiteral("Plugin-Error -> ExitCode = %1").arg(out.exitCode), Buttons::Ok);
      return;
    }
    // Applies the action to the objects that were sent, using the parsed answer, which is empty
    // for codes outside 1 to 4.
    applyPluginAnswer(window_.editor(), action, sent, std::move(answer));
    window_.refresh();
    emit window_.elementsChanged();
  }

  static constexpr const char* kTextFilter = "Textfiles (*.txt);;All files (*)";

  // Reads objects from a text file into the clipboard and lets the user
  // place them with the mouse.
  void textImport() {
    // Without an active board there is nowhere to paste, so no file is asked for.
    if (!window_.project().active()) return;
    FileDialogRequest r;
    r.startPath = textFolder_;
    r.filter = QString::fromLatin1(kTextFilter);
    r.defaultSuffix = QStringLiteral("txt");
    const QString path = window_.prompts().openFileName(r);
    if (path.isEmpty()) return;
    textFolder_ = QFileInfo(path).absolutePath();
    QFile f(path);
    ExchangeReadResult read;
    // A file that cannot be opened, or is 64 MiB or larger, is not parsed, and the default result
    // is checked below instead.
    if (f.open(QIODevice::ReadOnly) && f.size() < 64 * 1024 * 1024) {
      read = readExchange(f.readAll(), exchangeDefaults());
    }
    if (!read.error.isEmpty()) {
      // Nothing of a file that cannot be read whole is placed.
      window_.prompts().message(MessageKind::Error, QStringLiteral("Tracora"),
                                t("The file cannot be read: %1", "Die Datei kann nicht gelesen werden: %1",
                                  "Le fichier ne peut pas être lu : %1")
                                    .arg(read.error),
                                Buttons::Ok);
      return;
    }
    if (read.objects.empty()) {
      window_.prompts().message(MessageKind::Information, QStringLiteral("Tracora"),
                                t("No valid data found.", "Keine gültigen Daten gefunden.", "Pas de données valides trouvé."),
                                Buttons::Ok);
      return;
    }
    // Replaces the clipboard's contents, then starts placing them with the mouse.
    window_.editor().clipboard = std::move(read.objects);
    startPaste(window_.editor());
  }

  // Writes the selected objects, or all when none is selected.
  void textExport() {
    const Board* b = window_.project().active();
    if (!b) return;
    FileDialogRequest r;
    r.startPath = textFolder_;
    r.filter = QString::fromLatin1(kTextFilter);
    r.defaultSuffix = QStringLiteral("txt");
    const QString path = window_.prompts().saveFileName(r);
    if (path.isEmpty()) return;
    textFolder_ = QFileInfo(path).absolutePath();
    bool anySelected = false;
    for (const LayoutObject& o : b->objects) anySelected |= o.selected != 0;
    QString error;
    // The exchange text is written atomically, and any error is shown as the write reported it.
    if (!writeFileAtomically(path, writeExchange(b->objects, anySelected), &error))
      window_.prompts().message(MessageKind::Error, QStringLiteral("Tracora"), error, Buttons::Ok);
  }

 private:
  // Same choice as GerberImportDialog::t, but follows the window's current language at each call.
  QString t(const char* en, const char* de, const char* fr) const {
    switch (window_.language()) {
      case Language::German: return QString::fromUtf8(de);
      case Language::French: return QString::fromUtf8(fr);
      default: return QString::fromUtf8(en);
    }
  }

  // The dialog is created once and reused, so its files and options survive between openings.
  // QPointer turns null if the dialog is deleted, and it is then built again.
  void gerberImport() {
    if (!dialog_) {
      dialog_ = new GerberImportDialog(window_.language(), window_.prompts(), &window_);
      connect(dialog_, &GerberImportDialog::importRequested, this, [this] {
        // The dialog closes only when the import succeeds. On failure it stays open with the
        // user's choices.
        if (importNow()) dialog_->accept();
      });
    }
    dialog_->exec();
  }

  // True when the artwork is on the board.
  bool importNow() {
    // A file the user kept although it cannot be read is named in the summary.
    const ImportSources sources = dialog_->sources();
    ImportedArtwork art = importArtwork(sources);
    Prompts& prompts = window_.prompts();
    if (!art.ok()) {
      prompts.message(MessageKind::Error, QStringLiteral("Gerber-Import"), art.error, Buttons::Ok);
      return false;
    }
    Project& project = window_.project();
    if (dialog_->intoNewBoard()) {
      // The new board is appended and entered, so it becomes the active board that
      // replaceActiveBoardObjects fills below.
      project.boards.push_back(std::make_unique<Board>("XGerber", BoardHeader::forSize(1600000, 1000000)));
      window_.session().enterBoard(int(project.boardCount()) - 1);
    } else if (const Board* b = project.active(); b && !b->objects.empty()) {
      if (prompts.message(MessageKind::Question, QStringLiteral("Gerber-Import"),
                          t("All elements on the current board will be deleted.\r\rDo you want to continue?",
                            "Alle Elemente auf der aktuellen Platine werden gelöscht.\r\rMöchten Sie fortfahren?",
                            "Tous les éléments de la carte courante seront effacés.\r\rDésirez-vous continuer?"),
                          Buttons::OkCancel) != Answer::Ok)
        return false;
    }
    // Copied before art is moved away, so the summary can still name what was skipped.
    const QStringList skipped = art.skipped;
    replaceActiveBoardObjects(window_.editor(), std::move(art));
    project.modified = true;
    window_.refresh();
    emit window_.boardResized();
    emit window_.elementsChanged();
    // The summary of what was left out; the rest is on the board.
    if (!skipped.isEmpty())
      prompts.message(MessageKind::Warning, QStringLiteral("Gerber-Import"),
                      t("Not imported:", "Nicht importiert:", "Non importé :") + QLatin1Char('\n') +
                          skipped.join(QLatin1Char('\n')),
                      Buttons::Ok);
    return true;
  }

  MainWindow& window_;
  QPointer<GerberImportDialog> dialog_;
  QString textFolder_;  // the folder last used by the text commands
};

}  // namespace

// Not deleted here: the window is its parent and owns it.
void installImportCommands(MainWindow& window) { new ImportCommands(window); }

}  // namespace tracora
