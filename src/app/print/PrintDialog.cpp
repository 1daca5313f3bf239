// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/print/PrintDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

#include "app/settings/CustomColours.h"
#include "app/widgets/DialogButtons.h"
#include "model/Texts.h"
#include "print/PdfPrint.h"
#include "print/PrintLayout.h"

namespace tracora {

// The sheet with its printable area and the artwork, drawn to scale.
class PrintPreview : public QWidget {
 public:
  // Mouse tracking lets the rulers follow the pointer even when no button is pressed.
  explicit PrintPreview(PrintDialog* dialog) : QWidget(dialog), dialog_(dialog) {
    setObjectName(QStringLiteral("PaintBox1"));
    setMinimumSize(300, 360);
    setMouseTracking(true);
  }

  // Preview pixels per mm and the printable area's top-left in the widget.
  double pixelsPerMm() const {
    // Fits the whole sheet with 20 px left free on each side; the smaller ratio wins, e.g. a 340 x
    // 400 widget and A4 paper (210 x 297 mm) give min(1.43, 1.21) = 1.21 pixels per mm.
    const QSizeF paper = dialog_->page().fullRect(QPageLayout::Millimeter).size();
    return std::min((width() - 40) / paper.width(), (height() - 40) / paper.height());
  }
  // The paper sheet, centred in the widget.
  QRectF sheet() const {
    const QRectF full = dialog_->page().fullRect(QPageLayout::Millimeter);
    // The sheet keeps the paper's proportions and is centred, so spare room lies on one axis only.
    const double k = pixelsPerMm();
    return {(width() - full.width() * k) / 2, (height() - full.height() * k) / 2, full.width() * k,
            full.height() * k};
  }
  QPointF printableOrigin() const {
    const QRectF paint = dialog_->page().paintRect(QPageLayout::Millimeter);
    // The printable area's offset on the paper scaled to pixels, e.g. a 5 mm margin at 2 pixels
    // per mm starts 10 px inside the sheet.
    return sheet().topLeft() + paint.topLeft() * pixelsPerMm();
  }

 protected:
  // Paints in order: grey background, a black shadow 4 px down and right, the white sheet, the
  // optional grid, the red dotted printable border and last the artwork, clipped to the printable
  // area.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    const QRectF paper = sheet();
    const double k = pixelsPerMm();
    p.fillRect(paper.translated(4, 4), Qt::black);
    p.fillRect(paper, Qt::white);
    const QSizeF area = dialog_->printableMm() * k;
    const QPointF origin = printableOrigin();
    // A copy of the settings as the controls last left them.
    const PrintSettings s = dialog_->settings();
    if (s.aidGrid) {
      // Guide lines at the quarters of the printable area, under the artwork.
      p.setPen(QPen(QColor(192, 192, 192), 0));
      for (double f : {0.25, 0.5, 0.75}) {
        // Rounded to whole pixels so the guide lines stay sharp.
        const double x = std::round(origin.x() + area.width() * f), y = std::round(origin.y() + area.height() * f);
        p.drawLine(QPointF(x, origin.y()), QPointF(x, origin.y() + area.height()));
        p.drawLine(QPointF(origin.x(), y), QPointF(origin.x() + area.width(), y));
      }
    }
    p.setPen(QPen(Qt::red, 1, Qt::DotLine));
    p.drawRect(QRectF(origin, area));
    // Without a board only the empty sheet and its border are shown.
    if (!dialog_->board()) return;
    p.save();
    p.translate(origin);
    p.setClipRect(QRectF(QPointF(0, 0), area));
    PrintDevice d;
    // The device resolution follows the preview zoom, e.g. 2 pixels per mm makes 50.8 dpi, so
    // paintPrintPage draws at preview scale.
    d.dpiX = d.dpiY = k * 25.4;
    d.printable = area;
    paintPrintPage(p, *dialog_->board(), s, d);
    p.restore();
  }
  // Remembers the press point so each move drags only by the step since the previous event.
  void mousePressEvent(QMouseEvent* e) override { last_ = e->position(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    // The rulers follow the pointer on every move; dragging needs the left button held.
    dialog_->pointerMoved(e->position());
    if (!(e->buttons() & Qt::LeftButton)) return;
    dialog_->dragBy(e->position().x() - last_.x(), e->position().y() - last_.y());
    last_ = e->position();
  }
  // Leaving the preview removes the pointer line from both rulers.
  void leaveEvent(QEvent*) override { dialog_->pointerMoved(std::nullopt); }

 private:
  PrintDialog* dialog_;
  QPointF last_;
};

// A millimetre scale along the sheet: a short tick every 10 mm, a long one
// with its number every 50 mm, counted from the paper's edge, and a navy
// line where the pointer is.
class PrintRuler : public QWidget {
 public:
  // Draws from the preview's sheet geometry, so it needs that preview and repaints whenever the
  // dialog updates.
  PrintRuler(Qt::Orientation orientation, PrintPreview* preview, QWidget* parent)
      : QWidget(parent), orientation_(orientation), preview_(preview) {
    const bool across = orientation == Qt::Horizontal;
    setObjectName(QLatin1String(across ? "PB_HRuler" : "PB_VRuler"));
    // Only the thickness is fixed; the length follows the grid cell it shares with the preview.
    if (across) setFixedHeight(kThickness);
    else setFixedWidth(kThickness);
  }
  static constexpr int kThickness = 24;

  // The position is in preview pixels; an empty value hides the line.
  void setPointer(std::optional<double> at) {
    pointer_ = at;
    QWidget::update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const bool across = orientation_ == Qt::Horizontal;
    const QRectF sheet = preview_->sheet();
    const double k = preview_->pixelsPerMm();
    // Ticks count from the paper's edge, not from the printable area.
    const double start = across ? sheet.left() : sheet.top();
    const double lengthMm = (across ? sheet.width() : sheet.height()) / k;
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 0));
    const int edge = kThickness - 1;
    // The tiny allowance keeps the last tick when the sheet length is an exact multiple of 10 mm
    // despite rounding, e.g. 210 mm gets ticks 0 to 210.
    for (int mm = 0; mm <= lengthMm + 1e-9; mm += 10) {
      const double at = std::round(start + mm * k);
      // Long ticks of 15 px every 50 mm, short ones of 4 px otherwise, growing inward from the
      // edge next to the preview.
      const int tick = mm % 50 == 0 ? 15 : 4;
      if (across) p.drawLine(QPointF(at, edge), QPointF(at, edge - tick + 1));
      else p.drawLine(QPointF(edge, at), QPointF(edge - tick + 1, at));
      // Only multiples of 50 get a number, and 0 gets none.
      if (mm % 50 != 0 || mm == 0) continue;
      const QString label = QString::number(mm);
      if (across) {
        p.drawText(QPointF(at + 2, 9), label);
      } else {
        p.save();
        // Vertical labels are turned to read upwards and end just above their tick.
        p.translate(9, at - 2);
        p.rotate(-90);
        p.drawText(QPointF(0, 0), label);
        p.restore();
      }
    }
    if (pointer_) {
      p.setPen(QPen(QColor(0, 0, 128), 0));
      const double at = std::round(*pointer_);
      if (across) p.drawLine(QPointF(at, 0), QPointF(at, edge));
      else p.drawLine(QPointF(0, at), QPointF(edge, at));
    }
  }

 private:
  Qt::Orientation orientation_;
  PrintPreview* preview_;
  std::optional<double> pointer_;
};

// The print colour of a layer; a click opens the colour picker.
class ColourPanel : public QFrame {
 public:
  // The callback runs on release inside the panel, so a press dragged off the panel does nothing.
  ColourPanel(const QString& name, std::function<void()> clicked, QWidget* parent)
      : QFrame(parent), clicked_(std::move(clicked)) {
    setObjectName(name);
    setFixedSize(22, 16);
    setFrameShape(QFrame::Box);
    setCursor(Qt::PointingHandCursor);
  }
  void setColour(const QColor& c) {
    colour_ = c;
    QWidget::update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.fillRect(contentsRect(), colour_);
    // The painter is closed before the frame draws its box, because the frame opens its own
    // painter on the same widget.
    p.end();
    QFrame::paintEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) clicked_();
  }

 private:
  std::function<void()> clicked_;
  QColor colour_ = Qt::black;
};

// Builds all controls. Every check box and radio calls update(), which reads the controls into
// settings_ and repaints; built_ keeps those calls idle until everything exists.
PrintDialog::PrintDialog(Language language, Prompts& prompts, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts) {
  setObjectName(QStringLiteral("TPrint_Dlg"));
  const Language l = language;
  auto box = [this](const QString& caption, const char* name) {
    auto* b = new QCheckBox(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QCheckBox::toggled, this, &PrintDialog::update);
    return b;
  };
  auto radio = [this](const QString& caption, const char* name) {
    auto* r = new QRadioButton(caption, this);
    r->setObjectName(QString::fromLatin1(name));
    connect(r, &QRadioButton::toggled, this, &PrintDialog::update);
    return r;
  };
  // German captions use the German layer letters; the other languages share the English ones.
  const bool german = l == Language::German;
  const char* names[7] = {"CB_C1", "CB_S1", "CB_C2", "CB_S2", "CB_I1", "CB_I2", "CB_O"};
  const char* captions[7] = {german ? "K1" : "C1", german ? "B1" : "S1", german ? "K2" : "C2",
                             german ? "B2" : "S2", "I1", "I2", german ? "U" : "O"};
  // Colour panels are named after the settings keys of their colours.
  const char* panelNames[10] = {"P_K1", "P_B1", "P_K2", "P_B2", "P_I1", "P_I2", "P_U", "P_LS1", "P_LS2", "P_BP"};
  // Panels 0..6 belong to the seven layers and 7..9 to solder mask 1, solder mask 2 and the drill
  // plan; showColours and pickColour use the same order.
  for (int i = 0; i < 10; ++i)
    panels_[size_t(i)] = new ColourPanel(QString::fromLatin1(panelNames[i]), [this, i] { pickColour(i); }, this);
  auto* layerGroup = new QGroupBox(QStringLiteral("Layer"), this);
  auto* ll = new QGridLayout(layerGroup);
  for (int i = 0; i < 7; ++i) {
    layers_[size_t(i)] = box(QString::fromLatin1(captions[i]), names[i]);
    ll->addWidget(layers_[size_t(i)], i, 0);
    ll->addWidget(panels_[size_t(i)], i, 1);
  }
  mask1_ = box(textIn(l, "Lötstopp 1", "Soldermask 1", "Masque soudure 1"), "CB_LS1");
  mask2_ = box(textIn(l, "Lötstopp 2", "Soldermask 2", "Masque soudure 2"), "CB_LS2");
  drillPlan_ = box(textIn(l, "Bohrplan", "Drillings", "Perçages"), "CB_BP");
  auto* specialGroup = new QGroupBox(textIn(l, "Spezial-Layer", "Special layer", "Couche spéciale"), this);
  auto* sl = new QGridLayout(specialGroup);
  int specialRow = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{mask1_, mask2_, drillPlan_}) {
    sl->addWidget(w, specialRow, 0);
    sl->addWidget(panels_[size_t(7 + specialRow)], specialRow, 1);
    ++specialRow;
  }
  blackWhite_ = box(textIn(l, "Schwarz && Weiß", "Black && White", "Noir && blanc"), "CB_SW");
  mirror_ = box(textIn(l, "Spiegeln", "Mirror", "Miroir"), "CB_Spiegeln");
  crosses_ = box(textIn(l, "Passkreuze", "Targets", "Cibles"), "CB_Passkreuze");
  frame_ = box(textIn(l, "Platinenrand", "Board outline", "Contour platine"), "CB_Rahmen");
  template_ = box(textIn(l, "Vorlage", "Scanned copy", "Copie scannée"), "CB_Vorlage");
  negative_ = box(textIn(l, "Invertieren", "Invert", "Inverser"), "CB_Negativ");
  aidGrid_ = box(textIn(l, "Gitter", "Grid", "Grille"), "CB_Gitter");
  aidGrid_->setChecked(true);
  infoLine_ = box(textIn(l, "Infozeile", "Info line", "Ligne d'info"), "CB_Infozeile");
  auto* optionGroup = new QGroupBox(textIn(l, "Optionen", "Options", "Options"), this);
  auto* ol = new QVBoxLayout(optionGroup);
  for (QWidget* w : std::initializer_list<QWidget*>{blackWhite_, mirror_, crosses_, frame_, template_, negative_, aidGrid_, infoLine_})
    ol->addWidget(w);
  side1_ = radio(textIn(l, "Nur Seite 1", "Side 1 only", "Côté 1 seulement"), "RB_Seite1");
  side2_ = radio(textIn(l, "Nur Seite 2", "Side 2 only", "Côté 2 seulement"), "RB_Seite2");
  below_ = radio(textIn(l, "Untereinander", "One below the other", "L'un sous l'autre"), "RB_Untereinander");
  beside_ = radio(textIn(l, "Nebeneinander", "Side by side", "Côte à côte"), "RB_Nebeneinander");
  side1_->setChecked(true);
  mirrorSide2_ = box(textIn(l, "Seite 2 spiegeln", "Mirror side 2", "Miroir côté 2"), "CB_SpiegelnSeite2");
  auto* sideGroup = new QGroupBox(textIn(l, "Anordnung", "Arrangement", "Disposition"), this);
  auto* al = new QVBoxLayout(sideGroup);
  for (QWidget* w : std::initializer_list<QWidget*>{side1_, side2_, below_, beside_, mirrorSide2_}) al->addWidget(w);
  oneToOne_ = radio(QStringLiteral("1:1"), "RB_1zu1");
  free_ = radio(textIn(l, "Maßstab:", "Scale:", "Échelle:"), "RB_Frei");
  oneToOne_->setChecked(true);
  scale_ = new QScrollBar(Qt::Horizontal, this);
  scale_->setObjectName(QStringLiteral("S_Wert"));
  // A scroll value v gives a scale of 20/v: 2 to 100 means 10 to 0.2, and the start value 20 means
  // 1.
  scale_->setRange(2, 100);
  scale_->setValue(20);
  // On a change of scale the position is multiplied by new over old, e.g. from 1.0 to 2.0 doubles
  // it, so it follows the new scale. With 1:1 checked the scale stays 1 and nothing moves.
  connect(scale_, &QScrollBar::valueChanged, this, [this](int) {
    if (!built_) return;
    const double old = settings_.scale;
    readControls();
    settings_.positionX *= settings_.scale / old;
    settings_.positionY *= settings_.scale / old;
    update();
  });
  auto* scaleGroup = new QGroupBox(textIn(l, "Skalierung", "Scaling", "Échelle"), this);
  auto* scl = new QVBoxLayout(scaleGroup);
  for (QWidget* w : {static_cast<QWidget*>(oneToOne_), static_cast<QWidget*>(free_), static_cast<QWidget*>(scale_)})
    scl->addWidget(w);
  preview_ = new PrintPreview(this);
  hRuler_ = new PrintRuler(Qt::Horizontal, preview_, this);
  vRuler_ = new PrintRuler(Qt::Vertical, preview_, this);
  auto button = [this](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  QPushButton* options = button(textIn(l, "Optionen...", "Options...", "Options..."), "B_Options");
  // The options button sits in the row below the three special layers, spanning both columns.
  sl->addWidget(options, specialRow, 0, 1, 2);
  connect(options, &QPushButton::clicked, this, [this] {
    // The options dialog works on a copy; settings_ changes only on OK.
    PrintOptionsDialog d(language_, settings_, this);
    if (d.exec() == QDialog::Accepted) {
      settings_ = d.applied(settings_);
      update();
    }
  });
  QPushButton* centre = button(textIn(l, "Zentrieren", "Center", "Centrer"), "B_Zentrieren");
  QPushButton* clipboard = button(textIn(l, "Zwischenablage", "Clipboard", "Presse-papiers"), "B_Clipboard");
  QPushButton* calibrate = button(textIn(l, "&Kalibrieren...", "&Calibrate...", "&Calibrer..."), "KorrekturBtn");
  QPushButton* tiles = button(textIn(l, "&Kacheln...", "&Tile...", "&Mosaïque..."), "KachelBtn");
  QPushButton* print = button(textIn(l, "&Drucken", "&Print", "&Imprimer"), "B_Print");
  QPushButton* pdf = button(QStringLiteral("PDF..."), "B_PDF");
  QPushButton* cancel = button(textIn(l, "&Abbrechen", "&Cancel", "&Annuler"), "B_Cancel");
  connect(centre, &QPushButton::clicked, this, &PrintDialog::centre);
  connect(clipboard, &QPushButton::clicked, this, &PrintDialog::copyToClipboard);
  connect(tiles, &QPushButton::clicked, this, &PrintDialog::editTiles);
  connect(calibrate, &QPushButton::clicked, this, [this] {
    // New factors are taken only when the dialog accepts, which needs both within 0.8..1.2.
    CalibrationDialog d(language_, prompts_, settings_.calibrationX, settings_.calibrationY, this);
    if (d.exec() == QDialog::Accepted) {
      settings_.calibrationX = d.x();
      settings_.calibrationY = d.y();
      update();
    }
  });
  // Paper printing is left to the handler of printRequested; the PDF is written in this dialog.
  connect(print, &QPushButton::clicked, this, &PrintDialog::printRequested);
  connect(pdf, &QPushButton::clicked, this, &PrintDialog::printPdf);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* controls = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{layerGroup, specialGroup, optionGroup}) controls->addWidget(w);
  auto* controls2 = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{sideGroup, scaleGroup}) controls2->addWidget(w);
  controls2->addStretch();
  auto* buttons = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{centre, clipboard, calibrate, tiles, print, pdf, cancel})
    buttons->addWidget(w);
  buttons->addStretch();
  // The rulers share the preview's columns and rows, so their pixels line up.
  auto* sheet = new QGridLayout;
  sheet->setSpacing(0);
  sheet->addWidget(hRuler_, 0, 1);
  sheet->addWidget(vRuler_, 1, 0);
  sheet->addWidget(preview_, 1, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(controls);
  layout->addLayout(controls2);
  layout->addLayout(sheet, 1);
  layout->addLayout(buttons);
  built_ = true;
  // Fills settings_ from the default control states once the dialog is complete.
  readControls();
}

// Loads a board and stored settings into the controls. Layers, masks, drill plan and scanned copy
// are enabled only where the board or pictures give them something to print, and a disabled
// control is always unchecked.
void PrintDialog::prepare(const Board& board, const PrintSettings& s, const QString& infoText,
                          const QPageLayout& page) {
  board_ = &board;
  settings_ = s;
  page_ = page;
  settings_.infoText = infoText;
  const std::array<bool, 7> present = layersWithObjects(board);
  // A changed info text, from another file or board, counts as fresh: every layer with objects is
  // then checked; otherwise the stored layer choice is kept.
  const bool fresh = infoText != lastInfo_;
  lastInfo_ = infoText;
  bool mask1 = false, mask2 = false, drills = false;
  for (const LayoutObject& o : board.objects) {
    // Mask 1 needs an opening on C1 or a via, mask 2 one on C2 or a via.
    if (o.getsSolderMaskOpening() || o.isMaskOnlyZone()) {
      if (o.layer == Layer::C1 || o.isVia()) mask1 = true;
      if (o.layer == Layer::C2 || o.isVia()) mask2 = true;
    }
    // A drill plan needs a pad with size2 above zero on a copper layer or on O.
    if (o.type == Kind::Pad && o.size2 > 0 && (isCopperLayer(o.layer) || o.layer == Layer::O)) drills = true;
  }
  // Each control is also blocked on its own, since blocking the dialog does not stop the controls'
  // toggled signals from reaching update(), which would read half-set controls into settings_.
  const QSignalBlocker block(this);
  for (int i = 0; i < 7; ++i) {
    QCheckBox* b = layers_[size_t(i)];
    QSignalBlocker bb(b);
    b->setEnabled(present[size_t(i)]);
    b->setChecked(present[size_t(i)] && (fresh || s.layers[size_t(i)]));
  }
  for (auto [b, on, was] : {std::tuple{mask1_, mask1, s.solderMask1}, std::tuple{mask2_, mask2, s.solderMask2},
                            std::tuple{drillPlan_, drills, s.drillPlan}}) {
    QSignalBlocker bb(b);
    b->setEnabled(on);
    // A special layer stored as on stays unchecked when the board has nothing for it.
    b->setChecked(on && was);
  }
  {
    // Only with a loaded picture of C1 or C2.
    QSignalBlocker bt(template_);
    const bool pictures = !s.templates[0].isNull() || !s.templates[1].isNull();
    template_->setEnabled(pictures);
    template_->setChecked(pictures && s.scannedCopy);
  }
  QSignalBlocker bi(infoLine_);
  infoLine_->setChecked(s.infoLine);
  QSignalBlocker bg(aidGrid_);
  aidGrid_->setChecked(s.aidGrid);
  // This one update reads every control back, so settings_ matches what is shown from now on.
  update();
}

void PrintDialog::readControls() {
  for (int i = 0; i < 7; ++i) settings_.layers[size_t(i)] = layers_[size_t(i)]->isChecked();
  settings_.solderMask1 = mask1_->isChecked();
  settings_.solderMask2 = mask2_->isChecked();
  settings_.drillPlan = drillPlan_->isChecked();
  settings_.blackWhite = blackWhite_->isChecked();
  settings_.mirror = mirror_->isChecked();
  settings_.crosses = crosses_->isChecked();
  settings_.frame = frame_->isChecked();
  settings_.negative = negative_->isChecked();
  // A checked but disabled scanned copy counts as off.
  settings_.scannedCopy = template_->isEnabled() && template_->isChecked();
  settings_.infoLine = infoLine_->isChecked();
  settings_.aidGrid = aidGrid_->isChecked();
  settings_.arrangement = side1_->isChecked()   ? PrintArrangement::Side1
                          : side2_->isChecked() ? PrintArrangement::Side2
                          : below_->isChecked() ? PrintArrangement::Below
                                                : PrintArrangement::SideBySide;
  settings_.mirrorSide2 = mirrorSide2_->isChecked();
  // Mirroring side 2 is shown only for the two arrangements that print both sides.
  mirrorSide2_->setVisible(below_->isChecked() || beside_->isChecked());
  // e.g. a scroll value of 40 gives a scale of 0.5.
  settings_.scale = oneToOne_->isChecked() ? 1.0 : 20.0 / scale_->value();
}

void PrintDialog::update() {
  // Idle during construction, before all controls exist.
  if (!built_) return;
  readControls();
  showColours();
  preview_->update();
  hRuler_->update();
  vRuler_->update();
}

void PrintDialog::showColours() {
  for (int i = 0; i < 10; ++i) {
    const QColor c = i < 7 ? settings_.colours[size_t(i)] : i == 7 ? settings_.mask1 : i == 8 ? settings_.mask2
                                                                                           : settings_.drillPlanColour;
    // In black and white every panel shows black; the stored colours stay untouched.
    panels_[size_t(i)]->setColour(settings_.blackWhite ? QColor(Qt::black) : c);
  }
}

void PrintDialog::pickColour(int index) {
  // Invalid indices and black-and-white mode open no picker.
  if (index < 0 || index >= 10 || settings_.blackWhite) return;
  QColor& colour = index < 7 ? settings_.colours[size_t(index)] : index == 7 ? settings_.mask1
                                                               : index == 8 ? settings_.mask2
                                                                            : settings_.drillPlanColour;
  // Custom colours are loaded before and saved after the picker, so they are shared through the
  // data folder when one is set; a cancelled picker saves nothing.
  if (!dataFolder_.isEmpty()) loadCustomColours(dataFolder_);
  QColorDialog d(colour, this);
  d.setOption(QColorDialog::DontUseNativeDialog);
  if (d.exec() != QDialog::Accepted) return;
  if (!dataFolder_.isEmpty()) saveCustomColours(dataFolder_);
  // Writes through the reference into the matching field of settings_.
  colour = d.selectedColor();
  update();
}

void PrintDialog::editTiles() {
  TileDialog d(language_, settings_, this);
  if (d.exec() != QDialog::Accepted) return;
  // Only the tile fields are taken from the dialog; the rest of settings_ is kept.
  settings_ = d.applied(settings_);
  update();
}

bool PrintDialog::copyToClipboard() {
  if (!board_) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A null picture means it could not be made; the message then gives the pixel size it would have
  // had.
  const QImage picture = clipboardPicture(*board_, settings_);
  QApplication::restoreOverrideCursor();
  if (picture.isNull()) {
    const QSize size = clipboardPictureSize(*board_, settings_);
    prompts_.message(MessageKind::Error, text(TextId::MessageCaption, language_),
                     textIn(language_, "Für ein Bild von %1 x %2 Pixeln reicht der Speicher nicht.",
                            "There is not enough memory for a picture of %1 x %2 pixels.",
                            "La mémoire ne suffit pas pour une image de %1 x %2 pixels.")
                         .arg(size.width())
                         .arg(size.height()),
                     Buttons::Ok);
    return false;
  }
  QGuiApplication::clipboard()->setImage(picture);
  prompts_.message(MessageKind::Information, text(TextId::MessageCaption, language_),
                   textIn(language_, "Die Bitmap der Druckvorschau wurde in die Zwischenablage kopiert.",
                          "The bitmap of the preview has been copied to the clipboard.",
                          "L´image bitmap de la vue préliminaire a été copiée dans le presse-papiers."),
                   Buttons::Ok);
  return true;
}

void PrintDialog::pointerMoved(std::optional<QPointF> at) {
  // Each ruler takes its own coordinate; an empty value hides both lines.
  hRuler_->setPointer(at ? std::optional<double>(at->x()) : std::nullopt);
  vRuler_->setPointer(at ? std::optional<double>(at->y()) : std::nullopt);
}

// Returned by value, so callers get a snapshot that later edits do not change.
PrintSettings PrintDialog::settings() const { return settings_; }

QSizeF PrintDialog::printableMm() const { return page_.paintRect(QPageLayout::Millimeter).size(); }

void PrintDialog::dragBy(double dx, double dy) {
  // k reduces to 1000 over pixelsPerMm, thousandths of a mm per preview pixel; at 2 pixels per mm
  // and scale 1 a drag of 10 px changes the position by 5000.
  const double k = printableMm().width() * 1000 / (printableMm().width() * preview_->pixelsPerMm());
  // A drag to the right lowers positionX and a drag down raises positionY, both multiplied by the
  // scale.
  settings_.positionX -= dx * k * settings_.scale;
  settings_.positionY += dy * k * settings_.scale;
  // Only the preview repaints; the rulers do not depend on the position.
  preview_->update();
}

void PrintDialog::centre() {
  if (!board_) return;
  // Without a board the position is left as it is; otherwise the new position comes from the
  // board, the settings and the printable size.
  const QPointF at = centredPosition(*board_, settings_, printableMm());
  settings_.positionX = at.x();
  settings_.positionY = at.y();
  preview_->update();
}

bool PrintDialog::printPdf() {
  if (!board_) return false;
  FileDialogRequest request;
  request.caption = QStringLiteral("PDF");
  request.filter = QStringLiteral("PDF (*.pdf)");
  request.defaultSuffix = QStringLiteral("pdf");
  QString path = prompts_.saveFileName(request);
  if (path.isEmpty()) return false;
  // A name without suffix gets ".pdf".
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  QString error;
  // The PDF uses the dialog's own page layout and the info text set by prepare().
  if (!printSheetToPdf(*board_, settings_, page_, path, settings_.infoText, &error)) {
    prompts_.message(MessageKind::Error, text(TextId::MessageCaption, language_),
                     text(TextId::CouldNotWriteFile, language_).arg(QDir::toNativeSeparators(path), error),
                     Buttons::Ok);
    return false;
  }
  return true;
}

// Shows the mask fields of the given settings; nothing is written back until applied() is called.
PrintOptionsDialog::PrintOptionsDialog(Language l, const PrintSettings& s, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPrintOptionsDlg"));
  setWindowTitle(textIn(l, "Optionen", "Options", "Options"));
  auto box = [this](const QString& caption, const char* name, bool on) {
    auto* b = new QCheckBox(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(on);
    return b;
  };
  auto spin = [this](const char* name, double mm, double lo, double hi) {
    auto* e = new QDoubleSpinBox(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setDecimals(2);
    e->setRange(lo, hi);
    e->setSingleStep(0.01);
    e->setSuffix(QStringLiteral(" mm"));
    e->setValue(mm);
    return e;
  };
  pads_ = box(textIn(l, "Lötaugen", "Pads", "Pastilles"), "CB_Loetaugen", s.maskPads);
  smd_ = box(textIn(l, "SMD-Pads", "SMD pads", "Pastilles CMS"), "CB_SMDPads", s.maskSmdPads);
  others_ = box(textIn(l, "Sonstige", "Others", "Autres"), "CB_Sonstige", s.maskOthers);
  // Grow values are kept in ten-thousandths of a mm and edited in mm with two decimals, from 0 to
  // 5 mm.
  padGrow_ = spin("SE_LABreite", s.maskPadGrow / 10000, 0, 5);
  smdGrow_ = spin("SE_SMDBreite", s.maskSmdGrow / 10000, 0, 5);
  otherGrow_ = spin("SE_SonstigeBreite", s.maskOtherGrow / 10000, 0, 5);
  // The drill plan text height runs from 0.1 to 9.9 mm in steps of 0.1.
  textHeight_ = spin("SE_Texthoehe", s.drillPlanTextHeight / 10000, 0.1, 9.9);
  textHeight_->setDecimals(1);
  textHeight_->setSingleStep(0.1);
  auto* form = new QFormLayout;
  form->addRow(pads_, padGrow_);
  form->addRow(smd_, smdGrow_);
  form->addRow(others_, otherGrow_);
  form->addRow(textIn(l, "Bohrplan-Texthöhe:", "Drill plan text height:", "Hauteur texte plan de perçage:"), textHeight_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(okCancelButtons(this, l));
}

// Takes the settings by value and returns them with only the mask fields replaced; millimetres go
// back to whole board units, e.g. 0.05 mm becomes 500.
PrintSettings PrintOptionsDialog::applied(PrintSettings s) const {
  s.maskPads = pads_->isChecked();
  s.maskSmdPads = smd_->isChecked();
  s.maskOthers = others_->isChecked();
  s.maskPadGrow = std::round(padGrow_->value() * 10000);
  s.maskSmdGrow = std::round(smdGrow_->value() * 10000);
  s.maskOtherGrow = std::round(otherGrow_->value() * 10000);
  s.drillPlanTextHeight = std::round(textHeight_->value() * 10000);
  return s;
}

TileDialog::TileDialog(Language l, const PrintSettings& s, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TKachel_Dlg"));
  setWindowTitle(textIn(l, "Kacheln", "Tiles", "Mosaïque"));
  x_ = new QSpinBox(this);
  x_->setObjectName(QStringLiteral("KachelX"));
  y_ = new QSpinBox(this);
  y_->setObjectName(QStringLiteral("KachelY"));
  // Both tile counts range from 1 to 20; stored values outside are clamped by the spin boxes.
  for (QSpinBox* b : {x_, y_}) b->setRange(1, 20);
  x_->setValue(s.tilesX);
  y_->setValue(s.tilesY);
  distance_ = new QDoubleSpinBox(this);
  distance_->setObjectName(QStringLiteral("Abstand"));
  // The gap between tiles runs from 0 to 50 mm in tenths.
  distance_->setRange(0, 50);
  distance_->setDecimals(1);
  distance_->setSuffix(QStringLiteral(" mm"));
  distance_->setValue(s.tileDistanceMm);
  auto* form = new QFormLayout;
  form->addRow(textIn(l, "Anzahl X:", "Number X:", "Nombre X:"), x_);
  form->addRow(textIn(l, "Anzahl Y:", "Number Y:", "Nombre Y:"), y_);
  form->addRow(textIn(l, "Abstand:", "Distance:", "Distance:"), distance_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(okCancelButtons(this, l));
}

// Only the tile counts and distance are replaced; every other field is returned as given.
PrintSettings TileDialog::applied(PrintSettings s) const {
  s.tilesX = x_->value();
  s.tilesY = y_->value();
  s.tileDistanceMm = distance_->value();
  return s;
}

// The factors start as given and change only in accept().
CalibrationDialog::CalibrationDialog(Language language, Prompts& prompts, double x, double y, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts), x_(x), y_(y) {
  setObjectName(QStringLiteral("TKorrekturDlg"));
  const Language l = language;
  setWindowTitle(textIn(l, "Drucker-Kalibrierung", "Printer calibration", "Calibrage imprimante"));
  // Shown with five decimals, as in the question before printing.
  xEdit_ = new QLineEdit(QString::number(x, 'f', 5), this);
  xEdit_->setObjectName(QStringLiteral("HKorrektur"));
  yEdit_ = new QLineEdit(QString::number(y, 'f', 5), this);
  yEdit_->setObjectName(QStringLiteral("VKorrektur"));
  auto* explanation = new QLabel(
      textIn(l,
           "Manche Drucker erzeugen geringe Verzerrungen. Sie können horizontale oder vertikale Korrekturfaktoren eingeben. Faktoren größer 1 strecken, Faktoren kleiner 1 stauchen den Ausdruck.",
           "Some printers may produce insignificant distortions. You may enter horizontal or vertical correction factors. Factors greater than 1 will stretch and factors smaller than 1 will jolt the printout.",
           "Certaines imprimantes produisent de légères distorsions. Vous pouvez entrer des facteurs de correction horizontaux ou verticaux. Les facteurs supérieurs à 1 étirent, les facteurs inférieurs à 1 compriment l'impression."),
      this);
  explanation->setWordWrap(true);
  auto* form = new QFormLayout;
  form->addRow(textIn(l, "Horizontal (X):", "Horizontal (X):", "Horizontal (X):"), xEdit_);
  form->addRow(textIn(l, "Vertikal (Y)", "Vertical (Y)", "Vertical (Y)"), yEdit_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(explanation);
  layout->addLayout(form);
  layout->addWidget(okCancelButtons(this, language));
}

void CalibrationDialog::accept() {
  bool okX = false, okY = false;
  // A comma is accepted as decimal point, e.g. "1,002" reads as 1.002.
  const double x = QString(xEdit_->text()).replace(',', '.').toDouble(&okX);
  const double y = QString(yEdit_->text()).replace(',', '.').toDouble(&okY);
  // Both factors must parse and lie within 0.8..1.2 inclusive; otherwise a warning appears, the
  // dialog stays open and the old factors are kept.
  if (!okX || !okY || x < 0.8 || x > 1.2 || y < 0.8 || y > 1.2) {
    prompts_.message(MessageKind::Warning, text(TextId::MessageCaption, language_),
                     textIn(language_, "Die Korrekturfaktoren müssen\rzwischen 0.8...1.2 liegen.\r",
                          "Please enter values from 0.8 to 1.2",
                          "Entrez s´il vous plait des valeurs comprises entre 0.8 et 1.2"),
                     Buttons::Ok);
    return;
  }
  x_ = x;
  y_ = y;
  QDialog::accept();
}

}  // namespace tracora
