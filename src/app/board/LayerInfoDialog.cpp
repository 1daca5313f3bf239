// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/board/LayerInfoDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/window/UiText.h"
#include "model/Units.h"
#include "view/LayerGlyph.h"

namespace tracora {

// The sample is drawn in black on white at 48x20, then converted to 1 bit with threshold
// dithering.
QImage silkscreenSample() {
  QImage ink(48, 20, QImage::Format_RGB32);
  ink.fill(Qt::white);
  {
    QPainter p(&ink);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(2, 2, 44, 16);
    // An asymmetric mark (pin 1) so that mirroring shows.
    p.fillRect(5, 5, 6, 10, Qt::black);
    p.drawLine(16, 10, 42, 10);
  }
  QImage mono = ink.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  // Set (1) = paper, clear (0) = print.
  const bool whiteIsOne = qGray(mono.color(1)) > qGray(mono.color(0));
  if (!whiteIsOne) mono.invertPixels();
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  return mono;
}

// Recolours the sample by replacing its two-entry table: index 0, the print, gets the silkscreen
// colour and index 1 gets the background. Tags 1 and 3 use S2 and are mirrored left to right. Fast
// transformation scales by nearest pixel, so the edges stay hard.
QImage silkscreenBox(const ColourScheme& scheme, int tag, QSize size) {
  QImage sample = silkscreenSample();
  const bool bottom = tag == 1 || tag == 3;
  const QColor print = scheme.colour(bottom ? Layer::S2 : Layer::S1);
  sample.setColorTable({print.rgb(), scheme.colour(SchemeEntry::Background).rgb()});
  if (bottom) sample = sample.mirrored(true, false);
  return sample.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

namespace {

// A small board: a track ending in a pad on one copper layer, the other
// side's copper beneath it, and a silkscreen box.
class BoardSketch : public QWidget {
 public:
  // The tag selects side and view. It sets the object name PaintBox1..4 for tags 0..3 and is also
  // stored as the "tag" property.
  BoardSketch(const ColourScheme& scheme, int tag, QWidget* parent) : QWidget(parent), scheme_(scheme), tag_(tag) {
    setObjectName(QStringLiteral("PaintBox%1").arg(tag + 1));
    setProperty("tag", tag);
    setFixedSize(150, 100);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), scheme_.colour(SchemeEntry::Background));
    p.setRenderHint(QPainter::Antialiasing, true);
    // Tags 1 and 3 show the bottom side, so C2 becomes the near colour and C1 the far one.
    const bool bottom = tag_ == 1 || tag_ == 3;
    const QColor near = scheme_.colour(bottom ? Layer::C2 : Layer::C1);
    const QColor far = scheme_.colour(bottom ? Layer::C1 : Layer::C2);
    // The far side's track first, the viewed side's over it.
    p.setPen(QPen(far, 8, Qt::SolidLine, Qt::RoundCap));
    // The far track runs vertically from (20,20) to (20,80), and the near track runs horizontally
    // from there to (80,80). The pad at (20,80) has radius 10 and a hole of radius 3 in the
    // background colour.
    p.drawLine(20, 20, 20, 80);
    p.setPen(QPen(near, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(20, 80, 80, 80);
    p.setPen(Qt::NoPen);
    p.setBrush(near);
    p.drawEllipse(QPointF(20, 80), 10, 10);
    p.setBrush(scheme_.colour(SchemeEntry::Background));
    p.drawEllipse(QPointF(20, 80), 3, 3);
    // The box is requested at 72x30, the size of the target rectangle, so drawing does not scale
    // it a second time.
    p.drawImage(QRect(70, 15, 72, 30), silkscreenBox(scheme_, tag_, QSize(72, 30)));
  }

 private:
  ColourScheme scheme_;
  int tag_;
};

// Bars for the layers from top to bottom, each labelled in its own colour.
class StackSketch : public QWidget {
 public:
  StackSketch(const ColourScheme& scheme, Language language, QWidget* parent)
      : QWidget(parent), scheme_(scheme), language_(language) {
    setObjectName(QStringLiteral("PB_Stack"));
    // Six rows of 18 px plus 8 px of margin gives a height of 116 px.
    setFixedSize(150, 6 * kRow + 8);
  }
  static constexpr int kRow = 18;
  // Top to bottom: S1, C1, I1, I2, C2, S2. paintEvent walks this with i from 0 to 5.
  static constexpr int layers[6] = {Layer::S1, Layer::C1, Layer::I1, Layer::I2, Layer::C2, Layer::S2};

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), scheme_.colour(SchemeEntry::Background));
    for (int i = 0; i < 6; ++i) {
      const QColor c = scheme_.colour(layers[i]);
      // Row i starts at 4 + 18i. Its bar is inset 4 px top and bottom, so it is 10 px tall and 100
      // px wide, and its label sits at x 110.
      const int y = 4 + i * kRow;
      p.fillRect(QRect(4, y + 4, 100, kRow - 8), c);
      p.setPen(c);
      p.drawText(QRect(110, y, 40, kRow), Qt::AlignVCenter | Qt::AlignLeft, layerShortName(layers[i], language_));
    }
  }

 private:
  ColourScheme scheme_;
  Language language_;
};

}  // namespace

LayerInfoDialog::LayerInfoDialog(Language language, const ColourScheme& scheme, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LayerInfo"));
  setWindowTitle(uiText(TextId::LayerInfoCaption, language));
  auto t = [language](TextId id) { return uiText(id, language); };
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(t(TextId::LayerInfoTopSide), this), 0, 1);
  grid->addWidget(new QLabel(t(TextId::LayerInfoBottomSide), this), 0, 2);
  grid->addWidget(new QLabel(t(TextId::LayerInfoSeenFromAbove), this), 1, 0);
  grid->addWidget(new QLabel(t(TextId::LayerInfoAsDrawn), this), 2, 0);
  // Tags: 0 top and 1 bottom seen from above, 2 top and 3 bottom as drawn.
  grid->addWidget(new BoardSketch(scheme, 0, this), 1, 1);
  grid->addWidget(new BoardSketch(scheme, 1, this), 1, 2);
  grid->addWidget(new BoardSketch(scheme, 2, this), 2, 1);
  grid->addWidget(new BoardSketch(scheme, 3, this), 2, 2);
  grid->addWidget(new QLabel(t(TextId::LayerInfoStack), this), 0, 3);
  // The stack spans grid rows 1 and 2 in column 3, beside all four board sketches.
  grid->addWidget(new StackSketch(scheme, language, this), 1, 3, 2, 1);
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // The only button is Ok. It just closes, because the dialog holds nothing to apply.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace tracora
