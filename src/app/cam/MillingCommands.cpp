// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cam/MillingCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QProgressDialog>
#include <QStatusBar>
#include <QToolButton>

#include "app/window/MainWindow.h"
#include "app/window/UiText.h"
#include "app/cam/GerberExportDialog.h"
#include "app/cam/MillingDialog.h"
#include "cam/MillingWriters.h"
#include "model/Ansi.h"

namespace tracora {
namespace {

// The progress window of the outline computation: step, pass and a bar;
// Cancel stops the computation.
class ProgressWindow final : public MillingProgress {
 public:
  // The bar counts in per mille, from 0 to 1000. The window appears only if the work lasts longer
  // than 300 ms. It neither resets nor closes at the maximum, so it stays up from one step to the
  // next.
  ProgressWindow(QWidget* parent, Language language) : language_(language), dialog_(parent) {
    dialog_.setObjectName(QStringLiteral("TF_VAnzeige"));
    dialog_.setWindowTitle(uiText(TextId::MillProgressCaption, language));
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(300);
    dialog_.setAutoReset(false);
    dialog_.setAutoClose(false);
    dialog_.setRange(0, 1000);
  }
  void step(MillingStep s, int pass, int passes) override {
    // The table is indexed by the step's value minus one, so the step with value 1 shows the
    // segments label; the entries must keep the order of the steps.
    static constexpr TextId labels[] = {TextId::MillStepSegments, TextId::MillStepVectors, TextId::MillStepVectorList,
                                        TextId::MillStepOutlines, TextId::MillStepOptimize, TextId::MillStepSort};
    QString caption = uiText(TextId::MillProgressCaption, language_);
    // With several passes the title counts the pass from one: pass 0 of 2 gives " (1/2)".
    if (passes > 1) caption += QStringLiteral(" (%1/%2)").arg(pass + 1).arg(passes);
    dialog_.setWindowTitle(caption);
    dialog_.setLabelText(uiText(labels[int(s) - 1], language_));
    dialog_.setValue(0);
    // Processing events here lets the new labels paint and lets Cancel be clicked while the
    // computation runs.
    QApplication::processEvents();
  }
  void progress(size_t done, size_t total) override {
    // For example, 3 of 400 done gives 7 per mille, and a total of zero gives 0 instead of a
    // division by zero.
    const int v = total ? int(1000.0 * double(done) / double(total)) : 0;
    // Only steps of more than 1 % are shown.
    if (std::abs(v - dialog_.value()) > 10 || done == total) dialog_.setValue(v);
    QApplication::processEvents();
  }
  bool cancelled() override { return dialog_.wasCanceled(); }

 private:
  Language language_;
  QProgressDialog dialog_;
};

class MillingCommands : public QObject {
 public:
  // The window owns this object through its parent, and millingPreview() finds it by the object
  // name set next. Stored settings are read only when the window has a settings file.
  explicit MillingCommands(MainWindow& w) : QObject(&w), window_(w), prompts_(w.prompts()) {
    setObjectName(QStringLiteral("MillingCommands"));
    if (QSettings* ini = w.settingsFile()) readMillingSettings(*ini, settings_);
    connect(&w, &MainWindow::writingSettings, this,
            [this](QSettings& ini) { writeMillingSettings(ini, dialog_ ? dialog_->settings() : settings_); });
    if (auto* a = w.findChild<QAction*>(QStringLiteral("M_IsolationMilling"))) {
      a->setEnabled(true);
      connect(a, &QAction::triggered, this, [this] { exportJobs(); });
    }
    buildPreviewPanel();
    // The outlines belong to the board they were made for: New, Open, Close
    // and another board take them away.
    connect(&w, &MainWindow::boardEntered, this, [this](Board&) {
      if (!preview.outlines.empty()) deletePreview();
    });
  }

  // The drawing area reads and writes this through millingPreview(). A width of 0 disables the
  // hairline button and draws the outlines one pixel wide.
  MillingPreview preview;

 private:
  // The panel of the preview: hairlines on or off, and deleting the outlines.
  void buildPreviewPanel() {
    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("P_Umriss"));
    auto* h = new QHBoxLayout(panel_);
    h->setContentsMargins(0, 0, 0, 0);
    hairline_ = new QToolButton;
    hairline_->setObjectName(QStringLiteral("SB_UmrissHaarlinie"));
    hairline_->setCheckable(true);
    hairline_->setText(QStringLiteral("|"));
    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("SB_UmrisseEntfernen"));
    remove->setText(uiText(TextId::MillDeleteOutlines, language()));
    h->addWidget(hairline_);
    h->addWidget(remove);
    window_.statusBar()->addPermanentWidget(panel_);
    panel_->hide();
    connect(hairline_, &QToolButton::toggled, this, [this] { repaintPreview(); });
    connect(remove, &QToolButton::clicked, this, [this] { deletePreview(); });
  }

  void repaintPreview() {
    preview.hairline = hairline_->isChecked();
    // repaint stays empty until the drawing area sets it, which is why the call is guarded.
    if (preview.repaint) preview.repaint();
  }

  void deletePreview() {
    preview.outlines.clear();
    preview.width = 0;
    panel_->hide();
    repaintPreview();
  }

  void showPreview() {
    // Without a cutter width the outlines are already at the minimal width, so the hairline toggle
    // is disabled and forced off.
    hairline_->setEnabled(preview.width > 0);
    if (preview.width == 0) hairline_->setChecked(false);
    panel_->show();
    repaintPreview();
  }

  Language language() const { return window_.language(); }

  QString hpglFolder() {
    AppSettings& s = window_.settings();
    const FolderSetting& f = s.folder(s.equalDir ? FolderKind::Layout : FolderKind::Hpgl);
    // A fixed folder wins over the last-used one. With equalDir set, the layout folder also serves
    // for milling files.
    return f.fixed.isEmpty() ? f.last : f.fixed;
  }

  void exportJobs() {
    const Board* board = window_.project().active();
    if (!board) return;
    // The dialog is created once, parented to the window, so its controls keep their state between
    // exports. prepare runs each time for the current board and unit.
    if (!dialog_) dialog_ = new MillingDialog(language(), settings_, &window_);
    dialog_->prepare(*board, window_.settings().mil);
    if (dialog_->exec() != QDialog::Accepted) return;
    // The settings are taken over only on accept, and the jobs come in the order left in the
    // dialog's list.
    settings_ = dialog_->settings();
    const std::vector<MillingJob> jobs = dialog_->jobs();
    // The old preview goes first, so a cancelled computation never leaves outlines of earlier
    // settings on screen.
    deletePreview();
    // Isolating a side whose ground plane is on only brings up a warning; the export goes on.
    if ((settings_.isolate[0] && board->header.groundPlaneOn(Layer::C1)) ||
        (settings_.isolate[1] && board->header.groundPlaneOn(Layer::C2)))
      prompts_.message(MessageKind::Warning, text(TextId::MillGroundPlaneWarningTitle, language()),
                       text(TextId::MillGroundPlaneWarning, language()), Buttons::Ok);

    QString suffix;
    // The tab caption is added only with more than one board. Project amp with suffix S proposes
    // "amp-[S].plt", and an unnamed project with one board proposes "board.plt".
    if (window_.project().boardCount() > 1) suffix = GerberExportDialog::boardSuffixFor(fromAnsi(board->tabCaption()));
    QString proposed = QFileInfo(window_.project().fileName).completeBaseName();
    if (proposed.isEmpty()) proposed = QStringLiteral("board");
    if (!suffix.isEmpty()) proposed += QStringLiteral("-[") + suffix + QStringLiteral("]");
    FileDialogRequest request;
    request.caption = uiText(TextId::MillDialogCaption, language());
    request.startPath = QDir(hpglFolder()).filePath(proposed + QStringLiteral(".plt"));
    request.filter = text(TextId::MillFilter, language());
    request.defaultSuffix = QStringLiteral("plt");

    // Separate files: the name first, nothing is computed without one.
    QString path;
    if (settings_.separateFiles) {
      path = prompts_.saveFileName(request);
      if (path.isEmpty()) return;
    }
    MillingRun run;
    {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      ProgressWindow progress(&window_, language());
      run = computeMillingJobs(*board, settings_, window_.settings().camOrigin, jobs, &progress);
      QApplication::restoreOverrideCursor();
    }
    if (run.cancelled) {
      prompts_.message(MessageKind::Information, text(TextId::AppCaption, language()),
                       text(TextId::MillCancelled, language()), Buttons::Ok);
      return;
    }
    preview.outlines = std::move(run.preview);
    preview.width = run.previewWidth;
    showPreview();
    // For a single file the name is asked only after the outlines are shown. Cancel at that point
    // keeps the preview but writes nothing.
    if (!settings_.separateFiles) {
      path = prompts_.saveFileName(request);
      if (path.isEmpty()) return;
    }
    // The folder is remembered under the same folder kind that hpglFolder() reads.
    window_.settings().folder(window_.settings().equalDir ? FolderKind::Layout : FolderKind::Hpgl).last =
        QFileInfo(path).absolutePath();
    const std::vector<MillingFile> files = millingFiles(run, settings_, path, dialog_->gcode(), language(),
                                                        window_.settings().mil);
    const QString chosen = QFileInfo(path).absoluteFilePath();
    const MillingWriteReport report = writeMillingFiles(
        files,
        [&](const QString& file) {
          // The save dialog has already asked about the file it named.
          if (!settings_.separateFiles && QFileInfo(file).absoluteFilePath() == chosen) return true;
          // For any other file the callback returns true only when the user answers Ok.
          return prompts_.message(MessageKind::Question, text(TextId::AppCaption, language()),
                                  text(TextId::MillOverwriteQuestion, language()).arg(QDir::toNativeSeparators(file)),
                                  Buttons::OkCancel) == Answer::Ok;
        },
        language());
    // A write error is reported in place of the dropped-slivers notice, which appears only after a
    // full success.
    if (!report.ok())
      prompts_.message(MessageKind::Error, text(TextId::AppCaption, language()), report.error, Buttons::Ok);
    else if (run.droppedSlivers > 0)
      prompts_.message(MessageKind::Information, text(TextId::AppCaption, language()),
                       text(TextId::MillSliversDropped, language()).arg(run.droppedSlivers), Buttons::Ok);
    window_.refresh();
  }

  MainWindow& window_;
  Prompts& prompts_;
  MillingSettings settings_;
  MillingDialog* dialog_ = nullptr;  // owned by the window
  QWidget* panel_ = nullptr;          // owned by the status bar
  QToolButton* hairline_ = nullptr;
};

}  // namespace

// The window owns the new object through its parent, so the pointer need not be kept.
void installMillingCommands(MainWindow& window) { new MillingCommands(window); }

const MillingPreview* millingPreview(const MainWindow& window) {
  const auto* c = window.findChild<MillingCommands*>(QStringLiteral("MillingCommands"));
  // Returns null when the commands were never installed on this window.
  return c ? &c->preview : nullptr;
}

MillingPreview* millingPreview(MainWindow& window) {
  auto* c = window.findChild<MillingCommands*>(QStringLiteral("MillingCommands"));
  return c ? &c->preview : nullptr;
}

void paintMillingPreview(const MillingPreview& preview, QImage& picture, const ScreenTransform& t) {
  if (preview.outlines.empty()) return;
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The stroke is 1.5 pixels for hairlines; otherwise it is the cutter width mapped to the screen,
  // never below one pixel.
  const double width = preview.hairline ? 1.5 : std::max(1.0, t.length(preview.width));
  p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // The picture's rectangle in device-independent pixels is widened by the stroke width, so an
  // outline just outside the edge whose line reaches inside is still drawn.
  const QRectF visible = QRectF(QPointF(0, 0), picture.deviceIndependentSize()).adjusted(-width, -width, width, width);
  QPolygonF poly;
  for (const MillingOutline& o : preview.outlines) {
    poly.clear();
    for (IntPoint q : o) poly << t.map(double(q.x), double(q.y));
    // Only the bounding box is tested, and an outline whose box meets the widened rectangle is
    // drawn whole.
    if (!poly.boundingRect().intersects(visible)) continue;
    p.drawPolygon(poly);
  }
}

}  // namespace tracora
