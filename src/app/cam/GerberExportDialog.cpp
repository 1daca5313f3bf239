// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cam/GerberExportDialog.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/cam/GerberKindCaptions.h"
#include "app/cam/GerberSuffixDialog.h"
#include "fab/WrittenFilesCheck.h"
#include "app/cam/LengthSpin.h"
#include "cam/GerberExportRun.h"

namespace tracora {
namespace {

// Object names indexed by index(kind), in the same order as kGerberKindCaptions.
constexpr const char* kKindNames[kGerberKindCount] = {"CB_K1", "CB_K2", "CB_B1", "CB_B2", "CB_I1", "CB_I2",
                                                      "CB_U",  "CB_LS1", "CB_LS2", "CB_SMD1", "CB_SMD2"};

// Maps a kind's value v to array slot v - 1, so the kind with value 1 uses slot 0.
size_t index(GerberKind k) { return size_t(int(k) - 1); }

}  // namespace

QString GerberExportDialog::boardSuffixFor(const QString& tabCaption) {
  QString s = tabCaption.trimmed();
  for (QChar& c : s)
    if (QStringLiteral("<>:\"/\\~?*|").contains(c)) c = '_';
  return s;
}

// The controls are built once here, while prepare() adapts them to a board on each opening.
GerberExportDialog::GerberExportDialog(Language language, Prompts& prompts, GerberSettings settings, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts), settings_(std::move(settings)) {
  setObjectName(QStringLiteral("TGerberDlg"));
  setWindowTitle(text(TextId::GerberDialogCaption, language));
  build();
}

// Each kind gets a checkbox and a read-only name field in grid row i. Every toggle, prefix edit
// and punch change goes through refreshStates(), which keeps names and enabled states in step.
void GerberExportDialog::build() {
  auto t = [this](TextId id) { return text(id, language_); };
  auto* files = new QGridLayout;
  for (size_t i = 0; i < kinds_.size(); ++i) {
    kinds_[i] = new QCheckBox(t(kGerberKindCaptions[i]), this);
    kinds_[i]->setObjectName(QString::fromLatin1(kKindNames[i]));
    names_[i] = new QLineEdit(this);
    names_[i]->setReadOnly(true);
    files->addWidget(kinds_[i], int(i), 0);
    files->addWidget(names_[i], int(i), 1);
    connect(kinds_[i], &QCheckBox::toggled, this, &GerberExportDialog::refreshStates);
  }
  prefix_ = new QLineEdit(this);
  prefix_->setObjectName(QStringLiteral("E_Prefix"));
  connect(prefix_, &QLineEdit::textChanged, this, &GerberExportDialog::refreshStates);
  folder_ = new QLabel(this);
  folder_->setObjectName(QStringLiteral("L_Dir"));
  auto* changeDir = new QPushButton(t(TextId::GerberChangeFolder), this);
  connect(changeDir, &QPushButton::clicked, this, &GerberExportDialog::chooseFolder);
  auto* extensions = new QPushButton(t(TextId::GerberFileExtensions), this);
  connect(extensions, &QPushButton::clicked, this, &GerberExportDialog::editSuffixes);

  mirror_ = new QCheckBox(t(TextId::GerberMirror), this);
  frame_ = new QCheckBox(t(TextId::GerberIncludeFrame), this);
  punch_ = new QCheckBox(t(TextId::GerberPunchHoles), this);
  centrePunch_ = new QCheckBox(t(TextId::GerberCentrePunch), this);
  connect(punch_, &QCheckBox::toggled, this, &GerberExportDialog::refreshStates);
  auto* options = new QGroupBox(t(TextId::CamOptions), this);
  auto* optionsLayout = new QVBoxLayout(options);
  for (QWidget* w : {static_cast<QWidget*>(mirror_), static_cast<QWidget*>(frame_), static_cast<QWidget*>(punch_),
                     static_cast<QWidget*>(centrePunch_)})
    optionsLayout->addWidget(w);

  auto spin = [this](const char* name, std::int32_t units) {
    auto* s = new LengthSpin(this);
    s->setObjectName(QString::fromLatin1(name));
    s->setUnits(units);
    return s;
  };
  maskPads_ = new QCheckBox(t(TextId::GerberPads), this);
  maskSmd_ = new QCheckBox(t(TextId::GerberSmdPads), this);
  maskOthers_ = new QCheckBox(t(TextId::GerberOthers), this);
  // The three mask selections always start checked and are not restored from the stored settings.
  for (QCheckBox* c : {maskPads_, maskSmd_, maskOthers_}) c->setChecked(true);
  // The offset spins start from the stored settings; settings() reads them back.
  offsetPads_ = spin("SE_LS_LA", settings_.options.maskOffsetPads);
  offsetSmd_ = spin("SE_LS_SMD", settings_.options.maskOffsetSmdPads);
  offsetOthers_ = spin("SE_LS_Sonstige", settings_.options.maskOffsetOthers);
  maskInverted_ = new QCheckBox(t(TextId::GerberInverted), this);
  auto* mask = new QGroupBox(t(TextId::GerberMaskOffset), this);
  auto* maskLayout = new QGridLayout(mask);
  maskLayout->addWidget(maskPads_, 0, 0);
  maskLayout->addWidget(offsetPads_, 0, 1);
  maskLayout->addWidget(maskSmd_, 1, 0);
  maskLayout->addWidget(offsetSmd_, 1, 1);
  maskLayout->addWidget(maskOthers_, 2, 0);
  maskLayout->addWidget(offsetOthers_, 2, 1);
  maskLayout->addWidget(maskInverted_, 3, 0, 1, 2);
  smdOffset_ = spin("SE_SMD", settings_.options.smdMaskOffset);
  smdInverted_ = new QCheckBox(t(TextId::GerberInverted), this);
  auto* smd = new QGroupBox(t(TextId::GerberSmdMaskOffset), this);
  auto* smdLayout = new QVBoxLayout(smd);
  smdLayout->addWidget(smdOffset_);
  smdLayout->addWidget(smdInverted_);

  memo_ = new QPlainTextEdit(this);
  memo_->setReadOnly(true);
  create_ = new QPushButton(t(TextId::GerberCreate), this);
  create_->setObjectName(QStringLiteral("OKBtn"));
  // Create runs the export and leaves the dialog open, so several exports can follow one another;
  // Close accepts the dialog.
  connect(create_, &QPushButton::clicked, this, &GerberExportDialog::exportFiles);
  auto* close = new QPushButton(t(TextId::ButtonCloseDialog), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* right = new QVBoxLayout;
  right->addWidget(options);
  right->addWidget(mask);
  right->addWidget(smd);
  right->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(files, 1);
  top->addLayout(right);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(new QLabel(t(TextId::GerberOutputDirectory), this));
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(changeDir);
  auto* prefixRow = new QHBoxLayout;
  prefixRow->addWidget(new QLabel(t(TextId::GerberFilename), this));
  prefixRow->addWidget(prefix_, 1);
  prefixRow->addWidget(extensions);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel(t(TextId::GerberNote), this), 1);
  buttons->addWidget(create_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(folderRow);
  layout->addLayout(prefixRow);
  layout->addWidget(memo_);
  layout->addLayout(buttons);
}

// The context is copied, but its board pointer is kept, so that board must stay valid until the
// last export. Kinds whose board content is empty are disabled and unchecked, while the checks on
// the other kinds carry over from earlier openings.
void GerberExportDialog::prepare(const GerberExportContext& context) {
  context_ = context;
  for (LengthSpin* s : {offsetPads_, offsetSmd_, offsetOthers_, smdOffset_}) s->setMil(context.mil);
  bool outlineObjects = false;
  // The frame starts checked only when no object lies on layer O.
  for (const LayoutObject& o : context.board->objects) outlineObjects = outlineObjects || o.layer == Layer::O;
  for (const GerberKindInfo& k : allGerberKinds()) {
    QCheckBox* box = kinds_[index(k.kind)];
    const bool enabled = gerberKindHasContent(*context.board, k.kind);
    box->setEnabled(enabled);
    if (!enabled) box->setChecked(false);
  }
  frame_->setChecked(!outlineObjects);
  // The context folder is used only before the first export or when the label is empty. After an
  // export the folder used there is kept.
  if (usedFolder_.isEmpty() || folder_->text().isEmpty()) folder_->setText(QDir::toNativeSeparators(context.folder));
  // The prefix is the project base name plus "-[suffix]": "amp" with board "Main" gives
  // "amp-[Main]", and an unsaved project gives "-[Main]".
  QString prefix = context.projectFile.isEmpty() ? QString() : QFileInfo(context.projectFile).completeBaseName();
  if (!context.boardSuffix.isEmpty()) prefix += "-[" + context.boardSuffix + "]";
  prefix_->setText(prefix);
  // The heading is written only into an empty memo, so earlier export logs stay across openings.
  if (memo_->toPlainText().isEmpty()) memo_->setPlainText(text(TextId::CreatedFilesHeading, language_));
  refreshStates();
}

// Each name shows the prefix plus that kind's suffix and is visible only while its kind is
// checked. Punching needs a copper kind, and centre punching needs punching both enabled and
// checked. Mask, SMD mask and frame controls follow their kinds, and Create needs at least one
// checked kind.
void GerberExportDialog::refreshStates() {
  bool any = false;
  for (size_t i = 0; i < kinds_.size(); ++i) {
    names_[i]->setVisible(kinds_[i]->isChecked());
    names_[i]->setText(prefix_->text() + settings_.suffixes[i]);
    any = any || kinds_[i]->isChecked();
  }
  auto checked = [this](GerberKind k) { return kinds_[index(k)]->isChecked(); };
  punch_->setEnabled(checked(GerberKind::CopperTop) || checked(GerberKind::CopperBottom));
  centrePunch_->setEnabled(punch_->isEnabled() && punch_->isChecked());
  const bool mask = checked(GerberKind::SolderMaskTop) || checked(GerberKind::SolderMaskBottom);
  for (QWidget* w : std::initializer_list<QWidget*>{maskPads_, maskSmd_, maskOthers_, offsetPads_, offsetSmd_,
                                                    offsetOthers_, maskInverted_})
    w->setEnabled(mask);
  const bool smd = checked(GerberKind::SmdMaskTop) || checked(GerberKind::SmdMaskBottom);
  smdOffset_->setEnabled(smd);
  smdInverted_->setEnabled(smd);
  frame_->setEnabled(checked(GerberKind::Outline));
  create_->setEnabled(any);
}

void GerberExportDialog::setKindChecked(GerberKind kind, bool checked) { kinds_[index(kind)]->setChecked(checked); }
QString GerberExportDialog::memoText() const { return memo_->toPlainText(); }

// Starts from settings(), so the spins' offsets are included, then lays the checkboxes over it. A
// frame or punch box that is disabled counts as off even when it is checked.
GerberOptions GerberExportDialog::currentOptions() const {
  GerberOptions o = settings().options;
  o.maskPads = maskPads_->isChecked();
  o.maskSmdPads = maskSmd_->isChecked();
  o.maskOthers = maskOthers_->isChecked();
  o.mirror = mirror_->isChecked();
  o.includeFrame = frame_->isEnabled() && frame_->isChecked();
  o.punchHoles = punch_->isEnabled() && punch_->isChecked();
  o.centrePunch = o.punchHoles && centrePunch_->isChecked();
  o.invertedSolderMask = maskInverted_->isChecked();
  o.invertedSmdMask = smdInverted_->isChecked();
  return o;
}

// A copy of the stored settings with the four offsets taken from the spins; the suffixes come
// unchanged from settings_.
GerberSettings GerberExportDialog::settings() const {
  GerberSettings s = settings_;
  s.options.maskOffsetPads = offsetPads_->units();
  s.options.maskOffsetSmdPads = offsetSmd_->units();
  s.options.maskOffsetOthers = offsetOthers_->units();
  s.options.smdMaskOffset = smdOffset_->units();
  return s;
}

// An empty answer, as on cancel, keeps the current folder.
void GerberExportDialog::chooseFolder() {
  const QString chosen = prompts_.folderName(text(TextId::GerberFolderPrompt, language_), folder_->text());
  if (!chosen.isEmpty()) folder_->setText(QDir::toNativeSeparators(chosen));
}

// On cancel nothing changes. On reset every stored value returns to its default and the spins are
// updated to match. Accepted suffixes always replace the current ones.
void GerberExportDialog::editSuffixes() {
  GerberSuffixDialog dialog(language_, prompts_, settings_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (dialog.resetToDefaults()) {
    // The stored section is dropped as a whole: the offsets return too.
    settings_ = GerberSettings::defaults();
    offsetPads_->setUnits(settings_.options.maskOffsetPads);
    offsetSmd_->setUnits(settings_.options.maskOffsetSmdPads);
    offsetOthers_->setUnits(settings_.options.maskOffsetOthers);
    smdOffset_->setUnits(settings_.options.smdMaskOffset);
  }
  settings_.suffixes = dialog.suffixes();
  refreshStates();
}

int GerberExportDialog::exportFiles() {
  const QString caption = text(TextId::AppCaption, language_);
  // The label shows native separators, so they are converted back before the path is used.
  const QString folder = QDir::fromNativeSeparators(folder_->text());
  // A missing folder stops the export before the memo is touched and returns 0.
  if (!QFileInfo(folder).isDir()) {
    prompts_.message(MessageKind::Information, caption, text(TextId::OutputFolderMissing, language_).arg(folder_->text()),
                     Buttons::Ok);
    return 0;
  }
  memo_->appendPlainText(QString());
  memo_->appendPlainText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
  memo_->appendPlainText(QString(48, '-'));

  GerberExportJob job;
  job.board = context_.board;
  job.folder = folder;
  job.prefix = prefix_->text();
  job.settings = settings();
  job.settings.options = currentOptions();
  job.camOrigin = context_.camOrigin;
  // Kinds are written in the order of allGerberKinds(), not in the order they were checked.
  for (const GerberKindInfo& k : allGerberKinds())
    if (kinds_[index(k.kind)]->isChecked()) job.kinds.push_back(k.kind);
  // Called for each file that already exists; it returns true only when the user answers Ok.
  const GerberExportReport report = runGerberExport(job, language_, [&](const QString& path) {
    return prompts_.message(MessageKind::Question, caption,
                            text(TextId::OutputFileExists, language_).arg(QDir::toNativeSeparators(path)),
                            Buttons::OkCancel) == Answer::Ok;
  });
  for (const QString& path : report.written) memo_->appendPlainText("-> " + QDir::toNativeSeparators(path));
  for (const QString& w : report.warnings) memo_->appendPlainText(w);
  // The read-back check runs only when at least one file was written.
  if (!report.written.isEmpty()) {
    // Each written file read back and compared with the board.
    const CheckReport check =
        checkWrittenGerberFiles(*context_.board, report.written, report.writtenKinds, job.settings.options,
                                job.camOrigin);
    for (const QString& problem : check.problems()) memo_->appendPlainText(problem);
    memo_->appendPlainText(checkedFilesLine(check.agreeing(), language_));
  }
  memo_->appendPlainText(text(TextId::FilesCreated, language_).arg(report.written.size()));
  // Set even when nothing was written, which makes prepare() keep this folder on the next opening.
  usedFolder_ = folder;
  // The error is shown after the memo already lists what was written.
  if (!report.ok()) prompts_.message(MessageKind::Error, caption, report.error, Buttons::Ok);
  return int(report.written.size());
}

}  // namespace tracora
