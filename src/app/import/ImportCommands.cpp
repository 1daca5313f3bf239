#include "app/import/ImportCommands.h"

#include <QAction>
#include <QFile>
#include <QPointer>

#include "app/MainWindow.h"
#include "app/import/GerberImportDialog.h"
#include "import/GerberReader.h"
#include "import/ImportIntoBoard.h"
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
};

}  // namespace

void installImportCommands(MainWindow& window) { new ImportCommands(window); }

}  // namespace tracora
