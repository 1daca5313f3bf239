// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/print/PictureExportDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/widgets/DialogButtons.h"
#include "model/Texts.h"
#include "print/PictureExport.h"

namespace tracora {

// Builds the slider, the format choice and the four result labels; any change of slider or format
// recomputes the labels through update().
PictureExportDialog::PictureExportDialog(Language language, Prompts& prompts, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts) {
  setObjectName(QStringLiteral("TExportDlg"));
  const Language l = language;
  track_ = new QSlider(Qt::Horizontal, this);
  track_->setObjectName(QStringLiteral("TrackBar"));
  // The slider counts hundreds of dpi: 1..12, starting at 6.
  track_->setRange(1, 12);
  track_->setValue(6);
  track_->setTickPosition(QSlider::TicksBelow);
  blackWhite_ = new QRadioButton(textIn(l, "&S/W", "&B/W", "&N/B"), this);
  blackWhite_->setObjectName(QStringLiteral("RB_SW"));
  colourButton_ = new QRadioButton(textIn(l, "&Farbig", "&Colored", "&Couleur"), this);
  colourButton_->setObjectName(QStringLiteral("RB_Farbe"));
  colourButton_->setChecked(true);
  auto label = [this](const char* name) {
    auto* v = new QLabel(this);
    v->setObjectName(QString::fromLatin1(name));
    return v;
  };
  size_ = label("L_Groesse");
  resolution_ = label("L_Aufloesung");
  pixels_ = label("L_Pixel");
  memory_ = label("L_Speicher");

  auto* resolutionGroup = new QGroupBox(textIn(l, "Auflösung", "Resolution", "Résolution"), this);
  auto* rl = new QVBoxLayout(resolutionGroup);
  auto* ends = new QHBoxLayout;
  ends->addWidget(new QLabel(textIn(l, "Niedrig", "Low", "Basse"), this));
  ends->addStretch();
  ends->addWidget(new QLabel(textIn(l, "Hoch", "High", "Haute"), this));
  rl->addWidget(track_);
  rl->addLayout(ends);
  auto* values = new QFormLayout;
  values->addRow(textIn(l, "Größe:", "Size:", "Taille:"), size_);
  values->addRow(textIn(l, "Auflösung:", "Resolution:", "Résolution:"), resolution_);
  values->addRow(textIn(l, "Pixel:", "Pixels:", "Pixels:"), pixels_);
  values->addRow(textIn(l, "Speicherbedarf:", "Memory consumption:", "Mémoire nécessaire:"), memory_);
  rl->addLayout(values);
  auto* formatGroup = new QGroupBox(textIn(l, "Format", "Format", "Format"), this);
  auto* fl = new QHBoxLayout(formatGroup);
  fl->addWidget(blackWhite_);
  fl->addWidget(colourButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(resolutionGroup);
  layout->addWidget(formatGroup);
  layout->addWidget(okCancelButtons(this, language));
  connect(track_, &QSlider::valueChanged, this, &PictureExportDialog::update);
  // Only the black-and-white button is connected: the two radios are exclusive siblings, so any
  // change of format toggles this one as well.
  connect(blackWhite_, &QRadioButton::toggled, this, &PictureExportDialog::update);
  // Fills the labels once even before prepare(), from the default header.
  update();
}

void PictureExportDialog::setChoice(int position, bool colour) {
  // Out-of-range stored positions are clamped to 1..12.
  track_->setValue(std::clamp(position, 1, 12));
  (colour ? colourButton_ : blackWhite_)->setChecked(true);
  // Called explicitly because an unchanged slider value and an already checked button emit
  // nothing.
  update();
}

int PictureExportDialog::position() const { return track_->value(); }
bool PictureExportDialog::colour() const { return colourButton_->isChecked(); }

void PictureExportDialog::prepare(const BoardHeader& header, PictureFormat format) {
  // The header is copied, so the labels describe the board as it was when the dialog was prepared.
  header_ = header;
  const Language l = language_;
  switch (format) {
    case PictureFormat::Gif: setWindowTitle(textIn(l, "GIF-Export (alle sichtbaren Layer)", "GIF-Export (all visible layer)", "Exporter GIF (toutes les couches visibles)")); break;
    case PictureFormat::Jpeg: setWindowTitle(textIn(l, "JPG-Export (alle sichtbaren Layer)", "JPG-Export (all visible layer)", "Exporter JPG (toutes les couches visibles)")); break;
    case PictureFormat::Png: setWindowTitle(textIn(l, "PNG-Export (alle sichtbaren Layer)", "PNG-Export (all visible layer)", "Exporter PNG (toutes les couches visibles)")); break;
    // Every other format, BMP included, gets the bitmap title.
    default: setWindowTitle(textIn(l, "Bitmap-Export (alle sichtbaren Layer)", "Bitmap export (all visible layers)", "Exporter bitmap (toutes les couches visibles)")); break;
  }
  update();
}

void PictureExportDialog::update() {
  // Pixel count and memory come from pictureSize for the current dpi and colour choice.
  const PictureSize s = pictureSize(header_, dpi(), colour());
  // Board sizes are in ten-thousandths of a millimetre: a width of 1000000 shows as 100.0 mm.
  size_->setText(QString::number(header_.width / 10000.0, 'f', 1) + QStringLiteral(" mm x ") +
                 QString::number(header_.height / 10000.0, 'f', 1) + QStringLiteral(" mm"));
  resolution_->setText(QString::number(dpi()) + QStringLiteral(" dpi"));
  pixels_->setText(QString::number(s.width) + QStringLiteral(" x ") + QString::number(s.height));
  memory_->setText(QString::number(s.memoryKb) + QStringLiteral(" kB"));
}

void PictureExportDialog::accept() {
  // Above kLargePictureKb the user must confirm; any answer but Ok returns without accepting, so
  // the dialog stays open for a lower resolution or black and white.
  if (pictureSize(header_, dpi(), colour()).memoryKb > kLargePictureKb) {
    const QString question = textIn(language_,
        "Das erstellen von so großen Bitmaps kann das System instabil\rwerden lassen, wenn nicht genügend freier Speicher vorhanden ist.\r\rMöchten Sie trotzdem fortfahren ?",
        "You are about to create a large bitmap.\rBetter make sure that your work is saved.\r\rContinue ?",
        "Vous êtes sur le point de créer une très grande image.\rIl est préférable que votre travail soit sauvegardé au préalable.\r\rContinuer tout de même?");
    if (prompts_.message(MessageKind::Question, text(TextId::MessageCaption, language_), question,
                         Buttons::OkCancel) != Answer::Ok)
      return;
  }
  QDialog::accept();
}

}  // namespace tracora
