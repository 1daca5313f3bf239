#include "app/import/ImportCommands.h"

#include <QAction>
#include <QFile>
#include <QPointer>

#include "app/MainWindow.h"
#include "app/import/GerberImportDialog.h"
#include "import/GerberReader.h"
#include "import/ImportIntoBoard.h"
#include "import/TextExchange.h"
#include "editor/Clipboard.h"
#include "io/AtomicFileWrite.h"
#include <QFileInfo>
#include "model/Ansi.h"

namespace tracora {
namespace {

class ImportCommands : public QObject {
 public:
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
  }

  static constexpr const char* kTextFilter = "Textfiles (*.txt);;All files (*)";

  // Reads objects from a text file into the clipboard and lets the user
  // place them with the mouse.
  void textImport() {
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
    if (f.open(QIODevice::ReadOnly) && f.size() < 64 * 1024 * 1024) {
      ExchangeDefaults d;
      d.activeLayer = window_.project().active()->header.activeLayerCode();
      read = readExchange(f.readAll(), d);
    }
    if (read.objects.empty()) {
      window_.prompts().message(MessageKind::Information, QStringLiteral("Tracora"),
                                t("No valid data found.", "Keine gültigen Daten gefunden.", "Pas de données valides trouvé."),
                                Buttons::Ok);
      return;
    }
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
    if (!writeFileAtomically(path, writeExchange(b->objects, anySelected), &error))
      window_.prompts().message(MessageKind::Error, QStringLiteral("Tracora"), error, Buttons::Ok);
  }

 private:
  QString t(const char* en, const char* de, const char* fr) const {
    switch (window_.language()) {
      case Language::German: return QString::fromUtf8(de);
      case Language::French: return QString::fromUtf8(fr);
      default: return QString::fromUtf8(en);
    }
  }

  void gerberImport() {
    if (!dialog_) {
      dialog_ = new GerberImportDialog(window_.language(), window_.prompts(), &window_);
      connect(dialog_, &GerberImportDialog::importRequested, this, [this] {
        if (importNow()) dialog_->accept();
      });
    }
    dialog_->exec();
  }

  // True when the artwork is on the board.
  bool importNow() {
    ImportSources sources = dialog_->sources();
    // A file the user kept although it looks invalid brings no objects.
    for (QString& path : sources.gerber) {
      QFile f(path);
      if (!path.isEmpty() && (!f.open(QIODevice::ReadOnly) || !looksLikeGerber(f.read(kMaxGerberBytes)))) path.clear();
    }
    if (QFile f(sources.drill); !sources.drill.isEmpty() &&
                                (!f.open(QIODevice::ReadOnly) || !looksLikeExcellon(f.read(kMaxExcellonBytes))))
      sources.drill.clear();
    ImportedArtwork art = importArtwork(sources);
    Prompts& prompts = window_.prompts();
    if (!art.ok()) {
      prompts.message(MessageKind::Error, QStringLiteral("Gerber-Import"), art.error, Buttons::Ok);
      return false;
    }
    Project& project = window_.project();
    if (dialog_->intoNewBoard()) {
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
    replaceActiveBoardObjects(window_.editor(), std::move(art));
    project.modified = true;
    window_.refresh();
    emit window_.boardResized();
    emit window_.elementsChanged();
    return true;
  }

  MainWindow& window_;
  QPointer<GerberImportDialog> dialog_;
  QString textFolder_;  // the folder last used by the text commands
};

}  // namespace

void installImportCommands(MainWindow& window) { new ImportCommands(window); }

}  // namespace tracora
