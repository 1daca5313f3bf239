// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/board/TemplateDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/window/UiText.h"
#include "model/Ansi.h"
#include "view/ColourScheme.h"

namespace tracora {

// Missing gives a single sentence. Every other error gives "cannot load" plus a reason line after
// "\r". The limits are shown in MiB and in millions of pixels by integer division. An empty
// load.detail adds no reason line.
QString templateErrorText(const TemplateLoad& load, const QString& fileName, Language language) {
  if (load.error == TemplateError::Missing) return text(TextId::TemplateMissing, language).arg(fileName);
  QString s = text(TextId::TemplateCannotLoad, language).arg(fileName);
  QString reason;
  switch (load.error) {
    case TemplateError::NotRegularFile: reason = text(TextId::TemplateNotRegular, language); break;
    case TemplateError::FileTooBig:
      reason = text(TextId::TemplateFileTooBig, language).arg(kTemplateMaxFileBytes / (1024 * 1024));
      break;
    case TemplateError::TooManyPixels:
      reason = text(TextId::TemplateTooManyPixels, language).arg(kTemplateMaxPixels / 1000000);
      break;
    default: reason = load.detail; break;
  }
  if (!reason.isEmpty()) s += QStringLiteral("\r") + reason;
  return s;
}

// header and pictures are edited in place: each change is written at once and reported through
// changed(side). Nothing is held back for a Cancel.
TemplateDialog::TemplateDialog(Language language, BoardHeader& header, TemplatePictures& pictures, Prompts& prompts,
                               QString startFolder, QString projectFolder, QWidget* parent)
    : QDialog(parent),
      language_(language),
      header_(header),
      pictures_(pictures),
      prompts_(prompts),
      startFolder_(std::move(startFolder)),
      projectFolder_(std::move(projectFolder)) {
  setObjectName(QStringLiteral("VorlageDlg"));
  setWindowTitle(uiText(TextId::TemplateCaption, language));
  auto* layout = new QVBoxLayout(this);
  auto* explanation = new QLabel(uiText(TextId::TemplateExplanation, language), this);
  explanation->setWordWrap(true);
  layout->addWidget(explanation);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl1"));
  tabs_->addTab(buildPage(0), uiText(TextId::TemplateSide1, language));
  tabs_->addTab(buildPage(1), uiText(TextId::TemplateSide2, language));
  layout->addWidget(tabs_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The only button is Close, and its rejected signal is wired to accept, so closing always ends
  // with Accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  layout->addWidget(buttons);
  // The header settings are clamped before the pages are filled from them.
  clampTemplateSettings(header_);
  refreshPage(0);
  refreshPage(1);
}

QWidget* TemplateDialog::buildPage(int side) {
  auto t = [this](TextId id) { return uiText(id, language_); };
  const QString n = QString::number(side + 1);
  // pages_ is indexed by side 0 or 1, and the object names get the suffix 1 or 2.
  Page& page = pages_[size_t(side)];
  auto* w = new QWidget(this);
  auto* form = new QFormLayout(w);
  page.file = new QLabel(w);
  page.file->setObjectName(QStringLiteral("L_Datei") + n);
  page.file->setTextInteractionFlags(Qt::TextSelectableByMouse);
  page.load = new QPushButton(t(TextId::TemplateLoad), w);
  // The second page's button kept its first name.
  page.load->setObjectName(side == 0 ? QStringLiteral("B_Suchen1") : QStringLiteral("B_Suchen"));
  page.remove = new QPushButton(t(TextId::TemplateDelete), w);
  page.remove->setObjectName(QStringLiteral("B_Entfernen") + n);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(page.load);
  fileRow->addWidget(page.remove);
  form->addRow(fileRow);
  form->addRow(page.file);
  page.show = new QCheckBox(t(TextId::TemplateShow), w);
  page.show->setObjectName(QStringLiteral("CB_Vorlage") + n);
  form->addRow(page.show);
  auto spin = [w](const QString& name, int min, int max, const QString& suffix) {
    auto* s = new QSpinBox(w);
    s->setObjectName(name);
    s->setRange(min, max);
    s->setSuffix(QStringLiteral(" ") + suffix);
    return s;
  };
  page.dpi = spin(QStringLiteral("SE_DPI") + n, kTemplateMinDpi, kTemplateMaxDpi, t(TextId::TemplateDpiUnit));
  page.x = spin(QStringLiteral("SE_XOffset") + n, -kTemplateMaxOffset, kTemplateMaxOffset, t(TextId::TemplateOffsetUnit));
  page.y = spin(QStringLiteral("SE_YOffset") + n, -kTemplateMaxOffset, kTemplateMaxOffset, t(TextId::TemplateOffsetUnit));
  form->addRow(t(TextId::TemplateResolution), page.dpi);
  form->addRow(t(TextId::TemplateXOffset), page.x);
  form->addRow(t(TextId::TemplateYOffset), page.y);
  page.colour = new QPushButton(w);
  page.colour->setObjectName(QStringLiteral("P_Farbe") + n);
  page.colour->setFixedWidth(60);
  page.colourLabel = new QLabel(t(TextId::TemplateColour), w);
  form->addRow(page.colourLabel, page.colour);

  const size_t s = size_t(side);
  connect(page.load, &QPushButton::clicked, this, [this, side] { chooseFile(side); });
  connect(page.remove, &QPushButton::clicked, this, [this, side] { removePicture(side); });
  connect(page.colour, &QPushButton::clicked, this, [this, side] { chooseColour(side); });
  connect(page.show, &QCheckBox::toggled, this, [this, side, s](bool on) {
    // refreshing_ is set while refreshPage fills the widgets, so their signals neither write back
    // to the header nor emit changed.
    if (refreshing_) return;
    header_.templateShown[s] = on ? 1 : 0;
    emit changed(side);
  });
  // field is bound by reference to a header array. A value is written and reported only when it
  // differs from the stored one.
  auto follow = [this, side](QSpinBox* box, std::array<std::int32_t, 2>& field) {
    connect(box, &QSpinBox::valueChanged, this, [this, side, &field](int v) {
      if (refreshing_ || field[size_t(side)] == v) return;
      field[size_t(side)] = v;
      emit changed(side);
    });
  };
  follow(page.dpi, header_.templateResolution);
  follow(page.x, header_.templateOffsetX);
  follow(page.y, header_.templateOffsetY);
  return w;
}

void TemplateDialog::refreshPage(int side) {
  const size_t s = size_t(side);
  Page& page = pages_[s];
  refreshing_ = true;
  // Show and remove are enabled only with a picture. Show is checked only when there is a picture
  // and its flag is set.
  const bool hasPicture = !pictures_.empty(side);
  page.file->setText(fromAnsi(header_.templateFile[s]));
  page.show->setEnabled(hasPicture);
  page.show->setChecked(hasPicture && header_.templateShown[s]);
  page.remove->setEnabled(hasPicture);
  page.dpi->setValue(header_.templateResolution[s]);
  page.x->setValue(header_.templateOffsetX[s]);
  page.y->setValue(header_.templateOffsetY[s]);
  // Only a 1-bit picture is coloured.
  const bool mono = hasPicture && pictures_.picture(side).depth() == 1;
  page.colour->setVisible(mono);
  page.colourLabel->setVisible(mono);
  page.colour->setStyleSheet(QStringLiteral("background-color: %1")
                                 .arg(fromWindowsColour(std::uint32_t(header_.templateColour[s])).name()));
  refreshing_ = false;
}

// Any side other than 1 selects the first tab.
void TemplateDialog::setPage(int side) { tabs_->setCurrentIndex(side == 1 ? 1 : 0); }

void TemplateDialog::chooseFile(int side) {
  FileDialogRequest request;
  request.caption = uiText(TextId::TemplateCaption, language_);
  request.startPath = startFolder_;
  request.filter = text(TextId::TemplateFilter, language_);
  const QString path = prompts_.openFileName(request);
  // An empty path means the file dialog was cancelled. startFolder_ moves before loading, so a
  // failed load still changes the next start folder.
  if (path.isEmpty()) return;
  chosenFile_ = path;
  startFolder_ = QFileInfo(path).absolutePath();
  loadFile(side, path);
}

bool TemplateDialog::loadFile(int side, const QString& path) {
  const size_t s = size_t(side);
  TemplateLoad load = loadTemplatePicture(path, projectFolder_);
  // On failure the picture and the header stay unchanged.
  if (!load.ok()) {
    prompts_.message(MessageKind::Error, text(TextId::MessageCaption, language_),
                     templateErrorText(load, path, language_), Buttons::Ok);
    return false;
  }
  pictures_.set(side, std::move(load.picture));
  // The header keeps at most 200 bytes; a longer path keeps the file name,
  // which is looked for beside the project when the board is entered.
  std::string stored = toAnsi(QFileInfo(load.path).absoluteFilePath());
  // For example, an absolute path over the byte limit falls back to the bare file name. A name
  // still over the limit is cut to it.
  if (stored.size() > kMaxTemplateFileBytes) stored = toAnsi(QFileInfo(load.path).fileName());
  if (stored.size() > kMaxTemplateFileBytes) stored.resize(kMaxTemplateFileBytes);
  header_.templateFile[s] = stored;
  // The resolution comes from the loaded file, and the template is switched on.
  header_.templateResolution[s] = load.resolution;
  header_.templateShown[s] = 1;
  refreshPage(side);
  emit changed(side);
  return true;
}

// Clears the picture, file name and shown flag. Resolution, offsets and colour stay as they are.
void TemplateDialog::removePicture(int side) {
  const size_t s = size_t(side);
  pictures_.clear(side);
  header_.templateFile[s].clear();
  header_.templateShown[s] = 0;
  refreshPage(side);
  emit changed(side);
}

void TemplateDialog::chooseColour(int side) {
  const size_t s = size_t(side);
  const QColor c = QColorDialog::getColor(fromWindowsColour(std::uint32_t(header_.templateColour[s])), this);
  // An invalid colour means the colour dialog was cancelled, so nothing changes.
  if (!c.isValid()) return;
  header_.templateColour[s] = std::int32_t(toWindowsColour(c));
  refreshPage(side);
  emit changed(side);
}

}  // namespace tracora
