// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/print/OutputMenuCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "app/cam/ComponentExportDialog.h"
#include "app/window/MainWindow.h"
#include "model/Texts.h"
#include "app/print/PictureExportDialog.h"
#include "app/print/PrintDialog.h"
#include "app/print/PrinterOutput.h"
#include "app/window/TemplateSource.h"
#include "model/Ansi.h"
#include "print/PdfPrint.h"
#include "print/PictureExport.h"

namespace tracora {
namespace {

// Holds the output commands' state for the whole run: picture position and colour, print settings
// and component-export settings, read from the settings file at start and written back whenever
// the window writes its settings. The printer and the three dialogs are made on first use and
// kept. Parented to the window, which deletes it.
class OutputCommands : public QObject {
 public:
  explicit OutputCommands(MainWindow& w) : QObject(&w), window_(w), prompts_(w.prompts()) {
    if (QSettings* ini = w.settingsFile()) {
      // Stored positions outside 1..12 are clamped into that range; the default 6 stands for 600
      // dpi.
      position_ = std::clamp(ini->value(QStringLiteral("Optionen/ExportBitmapDPI"), 6).toInt(), 1, 12);
      colour_ = ini->value(QStringLiteral("Optionen/ExportBitmapFarbe"), true).toBool();
      readPrintSettings(*ini, &print_);
      components_ = readComponentExportSettings(*ini);
    }
    // Settings go out through the window's signal, so they land in the same file and at the same
    // moment as the window's own settings.
    connect(&w, &MainWindow::writingSettings, this, [this](QSettings& ini) { writeSettings(ini); });
    const Language l = w.language();
    hook("M_ExportBitmap", [this] { picture(PictureFormat::Bmp, QStringLiteral("Bitmap (*.bmp)")); });
    hook("M_ExportJpg", [this] { picture(PictureFormat::Jpeg, QStringLiteral("JPG (*.jpg *.jpeg)")); });
    hook("M_ExportGif", [this] { picture(PictureFormat::Gif, QStringLiteral("GIF (*.gif)")); });
    // The metafile has no reader on our desktops: its place holds SVG.
    if (QAction* emf = hook("M_ExportEmf", [this] { svg(); })) {
      emf->setText(QStringLiteral("SVG (*.svg)..."));
      if (auto* menu = qobject_cast<QMenu*>(emf->parent())) {
        auto* png = new QAction(QStringLiteral("PNG (*.png)..."), menu);
        png->setObjectName(QStringLiteral("M_ExportPng"));
        connect(png, &QAction::triggered, this, [this] { picture(PictureFormat::Png, QStringLiteral("PNG (*.png)")); });
        QAction* gif = window_.findChild<QAction*>(QStringLiteral("M_ExportGif"));
        // PNG goes just before GIF, or before the SVG entry when there is no GIF action.
        menu->insertAction(gif ? gif : emf, png);
        auto* parts = new QAction(textIn(l, "Bauteilliste / Pick && Place...", "Component list / Pick && Place...",
                                       "Liste des composants / Pick && Place..."),
                                  menu);
        parts->setObjectName(QStringLiteral("M_ExportComponents"));
        connect(parts, &QAction::triggered, this, [this] { componentData(); });
        menu->addAction(parts);
      }
    }
    hook("M_Print", [this] { printDialog(); });
    // The page setup edits the same lazily made printer that printing later uses, so its choices
    // carry over to the print dialog and the printer dialog.
    hook("M_PrinterSetup", [this] {
      QPageSetupDialog d(&printer(), &window_);
      d.exec();
    });
  }

 private:
  // Finds an action by object name, enables it and connects it to fn; returns null, leaving
  // nothing enabled or connected, when no such action exists.
  template <class Fn>
  QAction* hook(const char* name, Fn fn) {
    auto* a = window_.findChild<QAction*>(QString::fromLatin1(name));
    if (a) {
      a->setEnabled(true);
      connect(a, &QAction::triggered, this, fn);
    }
    return a;
  }

  // The project's active board, or null when none is open; every command checks it before doing
  // anything.
  const Board* board() { return window_.project().active(); }
  Language language() const { return window_.language(); }

  QPrinter& printer() {
    // Created on first use and kept, so printer and page choices survive between dialogs for the
    // whole run.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
  }

  QString pictureFolder() {
    AppSettings& s = window_.settings();
    const FolderSetting& f = s.folder(FolderKind::Bitmap);
    // A fixed folder setting wins over the folder used last.
    return f.fixed.isEmpty() ? f.last : f.fixed;
  }

  // Proposes a file named after the project in the picture folder, e.g. a project file "amp.x"
  // gives "amp.png" for PNG, and an unsaved project gives "board.png". A name typed without suffix
  // gets it appended. The folder of the chosen path becomes the remembered last picture folder; a
  // cancelled dialog changes nothing.
  QString askFile(const QString& filter, const QString& suffix) {
    FileDialogRequest request;
    request.filter = filter;
    request.defaultSuffix = suffix;
    const QString base = window_.project().fileName.isEmpty()
                             ? QStringLiteral("board")
                             : QFileInfo(window_.project().fileName).completeBaseName();
    request.startPath = QDir(pictureFolder()).filePath(base + QLatin1Char('.') + suffix);
    QString path = prompts_.saveFileName(request);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + suffix;
    if (!path.isEmpty()) window_.settings().folder(FolderKind::Bitmap).last = QFileInfo(path).absolutePath();
    return path;
  }

  // The wait cursor is restored before any error message, so the message box is not shown under
  // it.
  void write(PictureJob job) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = exportPicture(job, &error);
    QApplication::restoreOverrideCursor();
    if (!ok)
      prompts_.message(MessageKind::Error, text(TextId::MessageCaption, language()),
                       text(TextId::CouldNotWriteFile, language()).arg(QDir::toNativeSeparators(job.path), error),
                       Buttons::Ok);
  }

  void picture(PictureFormat format, const QString& filter) {
    if (!board()) return;
    // Created once with the window as parent and reused, so it keeps its state between runs.
    if (!pictureDialog_) pictureDialog_ = new PictureExportDialog(language(), prompts_, &window_);
    pictureDialog_->setChoice(position_, colour_);
    pictureDialog_->prepare(board()->header, format);
    // Cancelling keeps the earlier choice; only an accepted dialog updates the stored position and
    // colour.
    if (pictureDialog_->exec() != QDialog::Accepted) return;
    position_ = pictureDialog_->position();
    colour_ = pictureDialog_->colour();
    const QString suffix = format == PictureFormat::Bmp    ? QStringLiteral("bmp")
                           : format == PictureFormat::Jpeg ? QStringLiteral("jpg")
                           : format == PictureFormat::Gif  ? QStringLiteral("gif")
                                                           : QStringLiteral("png");
    const QString path = askFile(filter, suffix);
    if (path.isEmpty()) return;
    PictureJob job;
    job.board = board();
    job.path = path;
    job.format = format;
    // Positions 1..12 map to 100..1200 dpi, e.g. 6 gives 600 dpi.
    job.dpi = position_ * 100;
    job.colour = colour_;
    job.scheme = window_.currentColourScheme();
    write(job);
  }

  // SVG skips the picture dialog: neither dpi nor colour is set on its job.
  void svg() {
    if (!board()) return;
    const QString path = askFile(QStringLiteral("SVG (*.svg)"), QStringLiteral("svg"));
    if (path.isEmpty()) return;
    PictureJob job;
    job.board = board();
    job.path = path;
    job.format = PictureFormat::Svg;
    job.scheme = window_.currentColourScheme();
    write(job);
  }

  void componentData() {
    const Board* b = board();
    if (!b) return;
    // The stored component settings reach the dialog only when it is created; later runs reuse the
    // dialog's own state.
    if (!componentDialog_) componentDialog_ = new ComponentExportDialog(language(), prompts_, components_, &window_);
    ComponentExportContext c;
    c.entries = exportedComponents(*b);
    const bool camOrigin = window_.settings().camOrigin;
    // With the CAM origin option the board's origin is used; otherwise X stays 0 and Y is shifted
    // by the board height, e.g. a height of 500000 gives -500000.
    c.originX = camOrigin ? b->header.originX : 0;
    c.originY = camOrigin ? b->header.originY : -double(b->header.height);
    c.projectFile = window_.project().fileName;
    componentDialog_->prepare(std::move(c));
    componentDialog_->exec();
    // Taken back after every run, whatever exec returned.
    components_ = componentDialog_->settings();
  }

  void printDialog() {
    const Board* b = board();
    if (!b) return;
    if (!printDialog_) {
      printDialog_ = new PrintDialog(language(), prompts_, &window_);
      printDialog_->setDataFolder(window_.folders().data);
      // The dialog's Print button only emits a signal; the paper output happens in printOnPrinter.
      connect(printDialog_, &PrintDialog::printRequested, this, [this] { printOnPrinter(); });
    }
    const QString file = QFileInfo(window_.project().fileName).fileName();
    const QString info = file + QStringLiteral(" [") + fromAnsi(b->name) + QStringLiteral("]");
    // The title names the selected printer, or PDF when the printer has no name.
    printDialog_->setWindowTitle(printer().printerName().isEmpty() ? QStringLiteral("PDF") : printer().printerName());
    // The scanned templates of the current board, for the "Scanned copy" option.
    const QObject* owner = window_.findChild<QObject*>(QStringLiteral("TemplateControl"));
    // Pictures are taken only when the object named TemplateControl implements TemplateSource;
    // otherwise the earlier ones stay in print_.
    if (const auto* templates = dynamic_cast<const TemplateSource*>(owner))
      for (int side = 0; side < 2; ++side) print_.templates[size_t(side)] = templates->templatePicture(side);
    printDialog_->prepare(*b, print_, info, printer().pageLayout());
    printDialog_->exec();
    print_ = printDialog_->settings();
    // Cleared after the dialog, so the pictures are held only while it runs and are not part of
    // the kept settings.
    print_.templates = {};
  }

  void printOnPrinter() {
    // Works on a copy: declining the calibration sets it to 1 for this print only and leaves the
    // stored factors as they are.
    PrintSettings s = printDialog_->settings();
    // Factors within 1e-6 of 1 count as no calibration and skip the question; Cancel ends the
    // print.
    if (std::abs(s.calibrationX - 1) > 1e-6 || std::abs(s.calibrationY - 1) > 1e-6) {
      const Answer a = prompts_.message(
          MessageKind::Question, text(TextId::MessageCaption, language()),
          textIn(language(), "Möchten Sie die gespeicherten Korrekturfaktoren für diesen Ausdruck verwenden ?",
               "Do you want to use the saved calibaration values for this printing ?",
               "Voulez-vous utiliser les valeurs de calibaration enregistrés pour cette impression ?") +
              QStringLiteral("\rX: %1\rY: %2").arg(s.calibrationX, 0, 'f', 5).arg(s.calibrationY, 0, 'f', 5),
          Buttons::YesNoCancel);
      if (a == Answer::Cancel) return;
      if (a == Answer::No) s.calibrationX = s.calibrationY = 1;
    }
    QPrintDialog dialog(&printer(), printDialog_);
    if (dialog.exec() != QDialog::Accepted) return;
    QString error;
    // The job title is the project's file name, or the message caption for an unsaved project.
    const QString title = window_.project().fileName.isEmpty() ? text(TextId::MessageCaption, language())
                                                               : QFileInfo(window_.project().fileName).fileName();
    if (!printToPrinter(*board(), s, printer(), title, &error))
      prompts_.message(MessageKind::Error, text(TextId::MessageCaption, language()), error, Buttons::Ok);
  }

  void writeSettings(QSettings& ini) {
    ini.setValue(QStringLiteral("Optionen/ExportBitmapDPI"), position_);
    ini.setValue(QStringLiteral("Optionen/ExportBitmapFarbe"), colour_);
    // The seven layer keys follow the order of print_.colours.
    static const char* const keys[7] = {"K1", "B1", "K2", "B2", "I1", "I2", "U"};
    for (int i = 0; i < 7; ++i)
      ini.setValue(QStringLiteral("Drucken/") + QLatin1String(keys[i]), qlonglong(toWindowsColour(print_.colours[size_t(i)])));
    ini.setValue(QStringLiteral("Drucken/LS1"), qlonglong(toWindowsColour(print_.mask1)));
    ini.setValue(QStringLiteral("Drucken/LS2"), qlonglong(toWindowsColour(print_.mask2)));
    ini.setValue(QStringLiteral("Drucken/BP"), qlonglong(toWindowsColour(print_.drillPlanColour)));
    ini.setValue(QStringLiteral("Drucken/LS_LA"), qlonglong(std::llround(print_.maskPadGrow)));
    ini.setValue(QStringLiteral("Drucken/LS_SMD"), qlonglong(std::llround(print_.maskSmdGrow)));
    ini.setValue(QStringLiteral("Drucken/LS_Sonstige"), qlonglong(std::llround(print_.maskOtherGrow)));
    ini.setValue(QStringLiteral("Drucken/BP_Height"), qlonglong(std::llround(print_.drillPlanTextHeight)));
    ini.setValue(QStringLiteral("Drucken/Infozeile"), print_.infoLine);
    ini.setValue(QStringLiteral("Drucken/Gitter"), print_.aidGrid);
    // The correction group is removed whole before its two keys are written, so no other keys
    // remain in it.
    ini.remove(QStringLiteral("PRINT_CORRECTION"));
    // Factors are stored as integers in millionths, e.g. 1.00250 becomes 1002500.
    ini.setValue(QStringLiteral("PRINT_CORRECTION/X"), qlonglong(std::llround(print_.calibrationX * 1e6)));
    ini.setValue(QStringLiteral("PRINT_CORRECTION/Y"), qlonglong(std::llround(print_.calibrationY * 1e6)));
    writeComponentExportSettings(ini, components_);
  }

  MainWindow& window_;
  Prompts& prompts_;
  int position_ = 6;
  bool colour_ = true;
  PrintSettings print_;
  ComponentExportSettings components_;
  std::unique_ptr<QPrinter> printer_;
  PictureExportDialog* pictureDialog_ = nullptr;  // owned by the window
  // Like the picture dialog, parented to the window, made on first use and reused.
  ComponentExportDialog* componentDialog_ = nullptr;
  PrintDialog* printDialog_ = nullptr;
};

}  // namespace

void installOutputCommands(MainWindow& window) { new OutputCommands(window); }

}  // namespace tracora
