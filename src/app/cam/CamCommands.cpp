// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cam/CamCommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

#include "app/window/MainWindow.h"
#include "app/cam/DrillDataDialog.h"
#include "app/cam/DrillListDialog.h"
#include "app/cam/GerberExportDialog.h"
#include "cam/KicadBoardWriter.h"
#include "checks/ObjectBounds.h"
#include "io/AtomicFileWrite.h"
#include "fab/WrittenFilesCheck.h"
#include "model/Ansi.h"
#include "model/GeometryContext.h"
#include "platform/FileFilter.h"

namespace tracora {
namespace {

// Parented to the main window, so it lives and dies with it. It holds the Gerber and Excellon
// settings read at start and writes them back whenever the window saves its settings file.
class CamCommands : public QObject {
 public:
  explicit CamCommands(MainWindow& w) : QObject(&w), window_(w), prompts_(w.prompts()) {
    // Without a settings file, the member defaults (GerberSettings::defaults() and a default
    // ExcellonOptions) stay in force.
    if (QSettings* ini = w.settingsFile()) {
      gerberSettings_ = readGerberSettings(*ini);
      drillOptions_ = readExcellonSettings(*ini);
    }
    // Once the Gerber dialog exists, its current settings are saved instead of gerberSettings_,
    // which only seeds the dialog and is never updated from it. Drill options are saved as last
    // accepted in drillData.
    connect(&w, &MainWindow::writingSettings, this, [this](QSettings& ini) {
      writeGerberSettings(ini, gerberDialog_ ? gerberDialog_->settings() : gerberSettings_);
      writeExcellonSettings(ini, drillOptions_);
    });
    hook("M_GerberExport", [this] { gerberExport(); });
    hook("M_DrillData", [this] { drillData(); });
    hook("M_ListDrillings", [this] { drillList(); });
    addKicadBoardItem();
  }

 private:
  template <class Fn>
  void hook(const char* name, Fn fn) {
    // An action is looked up by object name; when none is found the command stays as it was and
    // nothing is connected.
    if (auto* a = window_.findChild<QAction*>(QString::fromLatin1(name))) {
      a->setEnabled(true);
      connect(a, &QAction::triggered, this, fn);
    }
  }

  // Null when no board is active, so each command checks it first; the helpers that dereference it
  // are only reached after that check.
  const Board* board() { return window_.project().active(); }
  Language language() const { return window_.language(); }

  QString gerberFolder() {
    AppSettings& s = window_.settings();
    // With equalDir set, Gerber output shares the layout folder entry; a fixed folder always wins
    // over the last used one.
    const FolderSetting& f = s.folder(s.equalDir ? FolderKind::Layout : FolderKind::Gerber);
    return f.fixed.isEmpty() ? f.last : f.fixed;
  }

  void rememberGerberFolder(const QString& folder) {
    AppSettings& s = window_.settings();
    // Only `last` is updated, so a fixed folder set by the user keeps precedence in gerberFolder.
    s.folder(s.equalDir ? FolderKind::Layout : FolderKind::Gerber).last = folder;
  }

  void warnSilkscreenDrills() {
    const int n = countSilkscreenDrills(*board());
    if (n > 0)
      prompts_.message(MessageKind::Information, text(TextId::AppCaption, language()),
                       text(TextId::SilkscreenDrillsIgnored, language()).arg(n), Buttons::Ok);
  }

  // File > Export > "KiCad board...", after the milling item.
  void addKicadBoardItem() {
    QMenu* exports = window_.findChild<QMenu*>(QStringLiteral("M_Export"));
    if (!exports) return;
    auto* action = new QAction(textIn(language(), "KiCad-Platine...", "KiCad board...", "Carte KiCad..."), exports);
    action->setObjectName(QStringLiteral("M_ExportKicad"));
    QAction* before = nullptr;
    const QList<QAction*> items = exports->actions();
    // Stops one short of the end so items[i + 1] exists; if the milling item is missing or last,
    // `before` stays null and insertAction appends at the end.
    for (qsizetype i = 0; i + 1 < items.size(); ++i)
      if (items[i]->objectName() == QLatin1String("M_IsolationMilling")) before = items[i + 1];
    exports->insertAction(before, action);
    connect(action, &QAction::triggered, this, [this] { kicadBoard(); });
  }

  // The board in KiCad's format; what KiCad has no counterpart for is named after writing.
  void kicadBoard() {
    if (!board()) return;
    const Language l = language();
    const Project& project = window_.project();
    // Example: project file "amp" with two boards, the active one named " Main ", suggests
    // "amp-Main.kicad_pcb"; an unsaved project starts from "board".
    QString stem = QFileInfo(project.fileName).completeBaseName();
    if (stem.isEmpty()) stem = QStringLiteral("board");
    if (project.boardCount() > 1) stem += '-' + fromAnsi(board()->name).trimmed();
    FileDialogRequest request;
    request.caption = textIn(l, "KiCad-Platine speichern", "Save KiCad board", "Enregistrer la carte KiCad");
    request.startPath = QDir(gerberFolder()).filePath(stem + ".kicad_pcb");
    request.filter = textIn(l, "KiCad-Platinen (*.kicad_pcb)", "KiCad boards (*.kicad_pcb)",
                            "Cartes KiCad (*.kicad_pcb)");
    request.defaultSuffix = QStringLiteral("kicad_pcb");
    QString path = prompts_.saveFileName(request);
    if (path.isEmpty()) return;
    // The extension is added only when the name has none, so a name with another suffix is kept as
    // typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".kicad_pcb");
    // The folder is remembered before writing, so it is kept even when the write fails.
    rememberGerberFolder(QFileInfo(path).absolutePath());
    const KicadBoardFile file = kicadBoardFile(*board());
    QString error;
    const QString caption = text(TextId::AppCaption, l);
    if (!writeFileAtomically(path, QByteArray::fromStdString(file.text), &error)) {
      prompts_.message(MessageKind::Error, caption, error, Buttons::Ok);
      return;
    }
    // The unmatched list is shown only after a successful write.
    if (file.unmatched.empty()) return;
    QStringList lines;
    for (const std::string& line : file.unmatched) lines << QString::fromStdString(line);
    prompts_.message(MessageKind::Information, caption,
                     textIn(l, "Ohne Gegenstück in KiCad:", "No counterpart in KiCad:", "Sans équivalent dans KiCad :") +
                         "\n" + lines.join('\n'),
                     Buttons::Ok);
  }

  void gerberExport() {
    if (!board()) return;
    // Created once and reused, so choices made in it persist between openings while the program
    // runs.
    if (!gerberDialog_)
      gerberDialog_ = new GerberExportDialog(language(), prompts_, gerberSettings_, &window_);
    GerberExportContext c;
    c.board = board();
    c.projectFile = window_.project().fileName;
    if (window_.project().boardCount() > 1)
      c.boardSuffix = GerberExportDialog::boardSuffixFor(fromAnsi(board()->tabCaption()));
    c.folder = gerberFolder();
    c.camOrigin = window_.settings().camOrigin;
    c.mil = window_.settings().mil;
    gerberDialog_->prepare(c);
    gerberDialog_->exec();
    // The folder is remembered only when the dialog reports one; the window is refreshed in every
    // case.
    if (!gerberDialog_->usedFolder().isEmpty()) rememberGerberFolder(gerberDialog_->usedFolder());
    window_.refresh();
  }

  void drillData() {
    if (!board()) return;
    // The silkscreen warning comes before the options dialog, so it also appears when the user
    // then cancels.
    warnSilkscreenDrills();
    DrillDataDialog dialog(language(), drillOptions_, &window_);
    if (dialog.exec() != QDialog::Accepted) return;
    // Accepted options are kept even if the file choice that follows is cancelled.
    drillOptions_ = dialog.options();
    const QString path = chooseDrillFile();
    if (path.isEmpty()) return;
    ObjectSpan span;
    // Only bottom-side HPGL gets the horizontal extent of all objects; other sides pass a default
    // span.
    if (drillOptions_.side == DrillSide::BottomHpgl) {
      const Rect r = allBounds(board()->objects, GeometryContext::forBoard(board()->header));
      span = {r.minX, r.maxX};
    }
    QString error;
    if (!writeDrillFile(path, *board(), drillOptions_, window_.settings().camOrigin, span, &error, language()))
      prompts_.message(MessageKind::Error, text(TextId::AppCaption, language()),
                       text(TextId::CouldNotWriteFile, language()).arg(QDir::toNativeSeparators(path), error),
                       Buttons::Ok);
    else
      checkDrillFile(path);
  }

  // The written file read back and compared with the board; only a file
  // that differs is reported.
  void checkDrillFile(const QString& path) {
    rememberGerberFolder(QFileInfo(path).absolutePath());
    // Uses the same options and origin as the write, so a difference means the file on disk does
    // not match the board.
    const FileCheck check = checkWrittenDrillFile(*board(), path, drillOptions_, window_.settings().camOrigin);
    if (!check.agrees)
      prompts_.message(MessageKind::Warning, text(TextId::AppCaption, language()), check.problem, Buttons::Ok);
  }

  // The save dialog starts with the filter kept from last time (stored from
  // 1, 0 meaning none yet) and keeps the one the user leaves selected; a
  // name typed without an extension gets that filter's.
  QString chooseDrillFile() {
    FileDialogRequest request;
    request.caption = text(TextId::DrillDialogCaption, language());
    request.filter = text(TextId::DrillFileFilter, language());
    int& stored = window_.settings().excellonFileExtension;
    // Until the user picks one, ".xln" as the command-line export writes it.
    const QStringList filters = request.filter.split(QStringLiteral(";;"));
    int xln = 0;
    for (int i = 0; i < filters.size(); ++i)
      if (filterExtension(filters[i]) == QLatin1String("xln")) xln = i;
    // `stored` is one-based: with three filters, a stored 5 is clamped to 3 and gives index 2; a
    // stored 0 gives the ".xln" filter's index, or 0 when no filter has that extension (the last
    // match wins).
    request.filterIndex = stored > 0 ? std::min<int>(stored, int(filters.size())) - 1 : xln;
    request.startPath =
        QDir(gerberFolder()).filePath(drillFileBaseName() + '.' + filterExtension(filters.value(request.filterIndex)));
    const SaveChoice choice = prompts_.saveFile(request);
    if (choice.path.isEmpty()) return {};
    // Stored plus one, so 0 keeps meaning "none chosen yet".
    stored = choice.filterIndex + 1;
    return withFilterExtension(choice.path, request.filter, choice.filterIndex);
  }

  // The board's name as the Gerber files get it: the project's name (the
  // board's for a project never saved), with the board in brackets when
  // the project has several.
  QString drillFileBaseName() {
    const Project& p = window_.project();
    const QString boardName = GerberExportDialog::boardSuffixFor(fromAnsi(board()->tabCaption()));
    // With boardSuffixFor giving S, a saved project "amp" yields "amp" for one board and "amp-[S]"
    // for several; an unsaved project yields S alone.
    if (p.fileName.isEmpty()) return boardName;
    QString name = QFileInfo(p.fileName).completeBaseName();
    if (p.boardCount() > 1) name += QStringLiteral("-[") + boardName + ']';
    return name;
  }

  void drillList() {
    if (!board()) return;
    warnSilkscreenDrills();
    // Built fresh on each call, so it keeps no state between uses.
    DrillListDialog dialog(language(), prompts_, *board(), window_.settings().mil, &window_);
    dialog.exec();
  }

  MainWindow& window_;
  Prompts& prompts_;
  GerberSettings gerberSettings_ = GerberSettings::defaults();
  ExcellonOptions drillOptions_;
  GerberExportDialog* gerberDialog_ = nullptr;  // owned by the window
};

}  // namespace

// The pointer is not kept; the window, as parent, deletes the object.
void installCamCommands(MainWindow& window) { new CamCommands(window); }

}  // namespace tracora
