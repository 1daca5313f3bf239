/*
 * Implements the print dialog, its preview widget and two helper dialogs. PrintDialog keeps a
 * PrintSettings copy that every control feeds through readControls. update rereads the controls
 * and repaints PrintPreview, which draws the sheet, the printable area and the board with
 * paintPrintPage at preview resolution. prepare supplies the board, the settings, the info text
 * and the page layout, and enables only the layer boxes that have content. Dragging in the preview
 * and the centre button move the print position, while the options and calibration dialogs edit
 * their own part of the settings. PDF output goes through printToPdf.
 */
#include "app/PrintDialog.h"

#include <QCheckBox>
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

#include "app/DialogButtons.h"
#include "model/Texts.h"
#include "print/PdfPrint.h"

namespace tracora {

// The sheet with its printable area and the artwork, drawn to scale.
class PrintPreview : public QWidget {
 public:
  explicit PrintPreview(PrintDialog* dialog) : QWidget(dialog), dialog_(dialog) {
    setObjectName(QStringLiteral("PaintBox1"));
    setMinimumSize(300, 360);
    setMouseTracking(false);
  }

  // Preview pixels per mm and the printable area's top-left in the widget.
  double pixelsPerMm() const {
    const QSizeF paper = dialog_->page().fullRect(QPageLayout::Millimeter).size();
    return std::min((width() - 40) / paper.width(), (height() - 40) / paper.height());
  }
  QPointF printableOrigin() const {
    // The sheet is centred in the widget. The printable area's top-left comes from the page
    // margins, scaled by the same factor.
    const QRectF full = dialog_->page().fullRect(QPageLayout::Millimeter);
    const QRectF paint = dialog_->page().paintRect(QPageLayout::Millimeter);
    const double k = pixelsPerMm();
    const QPointF sheet((width() - full.width() * k) / 2, (height() - full.height() * k) / 2);
    return sheet + paint.topLeft() * k;
  }

 protected:
  // The sheet casts a 4 px black shadow, and the printable area is outlined in dotted red. Without
  // a board, only these are drawn.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    const QRectF full = dialog_->page().fullRect(QPageLayout::Millimeter);
    const double k = pixelsPerMm();
    const QRectF sheet((width() - full.width() * k) / 2, (height() - full.height() * k) / 2, full.width() * k,
                       full.height() * k);
    p.fillRect(sheet.translated(4, 4), Qt::black);
    p.fillRect(sheet, Qt::white);
    const QSizeF area = dialog_->printableMm() * k;
    const QPointF origin = printableOrigin();
    p.setPen(QPen(Qt::red, 1, Qt::DotLine));
    p.drawRect(QRectF(origin, area));
    if (!dialog_->board()) return;
    p.save();
    p.translate(origin);
    // Clipping to the printable area keeps the artwork from spilling onto the margins, as it would
    // on paper.
    p.setClipRect(QRectF(QPointF(0, 0), area));
    PrintDevice d;
    // Setting the resolution to k × 25.4 dpi makes paintPrintPage draw at preview scale; for
    // example, k = 1.21 gives about 30.7 dpi.
    d.dpiX = d.dpiY = k * 25.4;
    d.printable = area;
    paintPrintPage(p, *dialog_->board(), dialog_->settings(), d);
    p.restore();
  }
  // The press records the start point. Each move with the left button reports only the step since
  // the last position, then moves the reference point on, so steps never add up twice.
  void mousePressEvent(QMouseEvent* e) override { last_ = e->position(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    dialog_->dragBy(e->position().x() - last_.x(), e->position().y() - last_.y());
    last_ = e->position();
  }

 private:
  PrintDialog* dialog_;
  QPointF last_;
};

// built_ stays false until the end of construction. This makes update and the scale handler ignore
// the signals fired while controls are created and pre-checked.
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
  const bool german = l == Language::German;
  // The index order C1, S1, C2, S2, I1, I2, O is the index into settings_.layers and into
  // layersWithObjects; only the German captions differ.
  const char* names[7] = {"CB_C1", "CB_S1", "CB_C2", "CB_S2", "CB_I1", "CB_I2", "CB_O"};
  const char* captions[7] = {german ? "K1" : "C1", german ? "B1" : "S1", german ? "K2" : "C2",
                             german ? "B2" : "S2", "I1", "I2", german ? "U" : "O"};
  auto* layerGroup = new QGroupBox(QStringLiteral("Layer"), this);
  auto* ll = new QVBoxLayout(layerGroup);
  for (int i = 0; i < 7; ++i) {
    layers_[size_t(i)] = box(QString::fromLatin1(captions[i]), names[i]);
    ll->addWidget(layers_[size_t(i)]);
  }
  mask1_ = box(textIn(l, "Lötstopp 1", "Soldermask 1", "Masque soudure 1"), "CB_LS1");
  mask2_ = box(textIn(l, "Lötstopp 2", "Soldermask 2", "Masque soudure 2"), "CB_LS2");
  drillPlan_ = box(textIn(l, "Bohrplan", "Drillings", "Perçages"), "CB_BP");
  auto* specialGroup = new QGroupBox(textIn(l, "Spezial-Layer", "Special layer", "Couche spéciale"), this);
  auto* sl = new QVBoxLayout(specialGroup);
  for (QWidget* w : std::initializer_list<QWidget*>{mask1_, mask2_, drillPlan_}) sl->addWidget(w);
  // "&&" shows a literal ampersand, since a single & would mark a mnemonic.
  blackWhite_ = box(textIn(l, "Schwarz && Weiß", "Black && White", "Noir && blanc"), "CB_SW");
  mirror_ = box(textIn(l, "Spiegeln", "Mirror", "Miroir"), "CB_Spiegeln");
  crosses_ = box(textIn(l, "Passkreuze", "Targets", "Cibles"), "CB_Passkreuze");
  frame_ = box(textIn(l, "Platinenrand", "Board outline", "Contour platine"), "CB_Rahmen");
  negative_ = box(textIn(l, "Invertieren", "Invert", "Inverser"), "CB_Negativ");
  infoLine_ = box(textIn(l, "Infozeile", "Info line", "Ligne d'info"), "CB_Infozeile");
  auto* optionGroup = new QGroupBox(textIn(l, "Optionen", "Options", "Options"), this);
  auto* ol = new QVBoxLayout(optionGroup);
  for (QWidget* w : std::initializer_list<QWidget*>{blackWhite_, mirror_, crosses_, frame_, negative_, infoLine_}) ol->addWidget(w);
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
  // The scale is 20 divided by the bar value, so 20 gives 1.0, 2 gives 10× and 100 gives 0.2×.
  scale_->setRange(2, 100);
  scale_->setValue(20);
  // The position is stretched by new scale / old scale, so the artwork keeps its place relative to
  // the sheet. For example, going from 1.0 to 2.0 doubles positionX and positionY. While 1:1 is
  // checked, the scale stays 1 and the position is unchanged.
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
  tilesX_ = new QSpinBox(this);
  tilesX_->setObjectName(QStringLiteral("KachelX"));
  tilesY_ = new QSpinBox(this);
  tilesY_->setObjectName(QStringLiteral("KachelY"));
  for (QSpinBox* s : {tilesX_, tilesY_}) {
    s->setRange(1, 20);
    connect(s, &QSpinBox::valueChanged, this, &PrintDialog::update);
  }
  distance_ = new QDoubleSpinBox(this);
  distance_->setObjectName(QStringLiteral("Abstand"));
  distance_->setRange(0, 50);
  distance_->setSuffix(QStringLiteral(" mm"));
  connect(distance_, &QDoubleSpinBox::valueChanged, this, &PrintDialog::update);
  auto* tileGroup = new QGroupBox(textIn(l, "Kacheln", "Tiles", "Mosaïque"), this);
  auto* tl = new QFormLayout(tileGroup);
  tl->addRow(QStringLiteral("X:"), tilesX_);
  tl->addRow(QStringLiteral("Y:"), tilesY_);
  tl->addRow(textIn(l, "Abstand:", "Distance:", "Distance:"), distance_);

  preview_ = new PrintPreview(this);
  auto button = [this](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  QPushButton* options = button(textIn(l, "Optionen...", "Options...", "Options..."), "B_Options");
  sl->addWidget(options);
  // The options dialog works on a copy; settings_ is replaced only on OK.
  connect(options, &QPushButton::clicked, this, [this] {
    PrintOptionsDialog d(language_, settings_, this);
    if (d.exec() == QDialog::Accepted) {
      settings_ = d.applied(settings_);
      update();
    }
  });
  QPushButton* centre = button(textIn(l, "Zentrieren", "Center", "Centrer"), "B_Zentrieren");
  QPushButton* calibrate = button(textIn(l, "&Kalibrieren...", "&Calibrate...", "&Calibrer..."), "KorrekturBtn");
  QPushButton* print = button(textIn(l, "&Drucken", "&Print", "&Imprimer"), "B_Print");
  QPushButton* pdf = button(QStringLiteral("PDF..."), "B_PDF");
  QPushButton* cancel = button(textIn(l, "&Abbrechen", "&Cancel", "&Annuler"), "B_Cancel");
  connect(centre, &QPushButton::clicked, this, &PrintDialog::centre);
  // The factors reach settings_ only when the calibration dialog is accepted, and
  // CalibrationDialog only accepts values in range.
  connect(calibrate, &QPushButton::clicked, this, [this] {
    CalibrationDialog d(language_, prompts_, settings_.calibrationX, settings_.calibrationY, this);
    if (d.exec() == QDialog::Accepted) {
      settings_.calibrationX = d.x();
      settings_.calibrationY = d.y();
      update();
    }
  });
  // Printing itself is handed on through printRequested. The PDF button is handled in this dialog.
  connect(print, &QPushButton::clicked, this, &PrintDialog::printRequested);
  connect(pdf, &QPushButton::clicked, this, &PrintDialog::printPdf);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* controls = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{layerGroup, specialGroup, optionGroup}) controls->addWidget(w);
  auto* controls2 = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{sideGroup, scaleGroup, tileGroup}) controls2->addWidget(w);
  auto* buttons = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{centre, calibrate, print, pdf, cancel}) buttons->addWidget(w);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(controls);
  layout->addLayout(controls2);
  layout->addWidget(preview_, 1);
  layout->addLayout(buttons);
  built_ = true;
  // Fills settings_ from the initial control states; a later prepare overwrites it.
  readControls();
}

// Only a pointer to the board is kept, so the board must outlive the dialog's use of it. A changed
// info text turns on every layer that has objects; otherwise the previous choice in s is kept for
// layers that are present.
void PrintDialog::prepare(const Board& board, const PrintSettings& s, const QString& infoText,
                          const QPageLayout& page) {
  board_ = &board;
  settings_ = s;
  page_ = page;
  settings_.infoText = infoText;
  const std::array<bool, 7> present = layersWithObjects(board);
  const bool fresh = infoText != lastInfo_;
  lastInfo_ = infoText;
  bool mask1 = false, mask2 = false, drills = false;
  for (const LayoutObject& o : board.objects) {
    // A via opens the solder mask on both sides. Other objects count only for their own copper
    // layer.
    if (o.getsSolderMaskOpening() || o.isMaskOnlyZone()) {
      if (o.layer == Layer::C1 || o.isVia()) mask1 = true;
      if (o.layer == Layer::C2 || o.isVia()) mask2 = true;
    }
    // A drill plan is offered only when some pad has a nonzero size2 on a copper layer or on O.
    if (o.type == Kind::Pad && o.size2 > 0 && (isCopperLayer(o.layer) || o.layer == Layer::O)) drills = true;
  }
  // Blocking the dialog itself does not block its children, so each box gets its own blocker. The
  // final update then reads all controls back into settings_ at once. Options that prepare does
  // not set, such as mirror or black-and-white, therefore keep the dialog's current control states
  // rather than the values from s.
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
    b->setChecked(on && was);
  }
  QSignalBlocker bi(infoLine_);
  infoLine_->setChecked(s.infoLine);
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
  settings_.infoLine = infoLine_->isChecked();
  settings_.arrangement = side1_->isChecked()   ? PrintArrangement::Side1
                          : side2_->isChecked() ? PrintArrangement::Side2
                          : below_->isChecked() ? PrintArrangement::Below
                                                : PrintArrangement::SideBySide;
  settings_.mirrorSide2 = mirrorSide2_->isChecked();
  // "Mirror side 2" only matters when both sides are printed, one below or beside the other.
  mirrorSide2_->setVisible(below_->isChecked() || beside_->isChecked());
  settings_.scale = oneToOne_->isChecked() ? 1.0 : 20.0 / scale_->value();
  settings_.tilesX = tilesX_->value();
  settings_.tilesY = tilesY_->value();
  settings_.tileDistanceMm = distance_->value();
}

void PrintDialog::update() {
  if (!built_) return;
  readControls();
  preview_->update();
}

PrintSettings PrintDialog::settings() const { return settings_; }

QSizeF PrintDialog::printableMm() const { return page_.paintRect(QPageLayout::Millimeter).size(); }

void PrintDialog::dragBy(double dx, double dy) {
  // The printable width cancels, leaving 1000 / pixelsPerMm µm per preview pixel. At 1.25 px/mm,
  // dragging 10 px right at scale 1 lowers positionX by 8000. The X and Y signs are opposite, as
  // they are in centre.
  const double k = printableMm().width() * 1000 / (printableMm().width() * preview_->pixelsPerMm());
  settings_.positionX -= dx * k * settings_.scale;
  settings_.positionY += dy * k * settings_.scale;
  preview_->update();
}

void PrintDialog::centre() {
  if (!board_) return;
  // Header sizes times 0.1 are in the same µm units as gap, which is the tile distance in mm times
  // 1000.
  const double w = board_->header.width * 0.1, h = board_->header.height * 0.1;
  const int tx = settings_.tilesX, ty = settings_.tilesY;
  const double gap = settings_.tileDistanceMm * 1000;
  double aw = tx * w + (tx - 1) * gap, ah = ty * h + (ty - 1) * gap;
  // Each arrangement with both sides adds, per tile, a second copy of the board plus 10 mm (10000
  // µm).
  if (settings_.arrangement == PrintArrangement::SideBySide) aw += tx * (w + 10000);
  if (settings_.arrangement == PrintArrangement::Below) ah += ty * (h + 10000);
  const QSizeF area = printableMm() * 1000 * settings_.scale;  // µm of board on the area
  // For example, with a 200 mm printable width, scale 1, calibration 1 and one 100 mm tile:
  // positionX = -(200000 - 100000) / 2 = -50000.
  settings_.positionX = -(area.width() / settings_.calibrationX - aw) / 2;
  settings_.positionY = (area.height() / settings_.calibrationY - ah) / 2;
  preview_->update();
}

bool PrintDialog::printPdf() {
  if (!board_) return false;
  FileDialogRequest request;
  request.caption = QStringLiteral("PDF");
  request.filter = QStringLiteral("PDF (*.pdf)");
  request.defaultSuffix = QStringLiteral("pdf");
  QString path = prompts_.saveFileName(request);
  // An empty path means the file dialog was cancelled.
  if (path.isEmpty()) return false;
  // The .pdf suffix is added here as well, in case the file dialog returns a name without one.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  QString error;
  if (!printToPdf(*board_, settings_, path, settings_.infoText, &error)) {
    prompts_.message(MessageKind::Error, text(TextId::MessageCaption, language_),
                     text(TextId::CouldNotWriteFile, language_).arg(QDir::toNativeSeparators(path), error),
                     Buttons::Ok);
    return false;
  }
  return true;
}

// Sizes are stored as 10000 units per mm and shown in mm. Mask growth ranges from 0 to 5 mm, and
// the drill plan text height from 0.1 to 9.9 mm with one decimal.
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
  padGrow_ = spin("SE_LABreite", s.maskPadGrow / 10000, 0, 5);
  smdGrow_ = spin("SE_SMDBreite", s.maskSmdGrow / 10000, 0, 5);
  otherGrow_ = spin("SE_SonstigeBreite", s.maskOtherGrow / 10000, 0, 5);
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

// Returns the given settings with only the mask and drill-plan text fields replaced. Values are
// rounded to whole units, so 0.05 mm becomes 500.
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

CalibrationDialog::CalibrationDialog(Language language, Prompts& prompts, double x, double y, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts), x_(x), y_(y) {
  setObjectName(QStringLiteral("TKorrekturDlg"));
  const Language l = language;
  setWindowTitle(textIn(l, "Drucker-Kalibrierung", "Printer calibration", "Calibrage imprimante"));
  // Five decimals show the factors without visible rounding.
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
  // A comma is accepted as the decimal separator.
  const double x = QString(xEdit_->text()).replace(',', '.').toDouble(&okX);
  const double y = QString(yEdit_->text()).replace(',', '.').toDouble(&okY);
  // Both factors must parse and lie within 0.8..1.2, ends included. Otherwise a warning appears
  // and the dialog stays open.
  if (!okX || !okY || x < 0.8 || x > 1.2 || y < 0.8 || y > 1.2) {
    prompts_.message(MessageKind::Warning, text(TextId::MessageCaption, language_),
                     textIn(language_, "Die Korrekturfaktoren müssen\rzwischen 0.8...1.2 liegen.\r",
                          "Please enter values from 0.8 to 1.2",
                          "Entrez s´il vous plait des valeurs comprises entre 0.8 et 1.2"),
                     Buttons::Ok);
    return;
  }
  // x_ and y_ change only on a valid OK, so after Cancel x() and y() still return the values
  // passed in.
  x_ = x;
  y_ = y;
  QDialog::accept();
}

}  // namespace tracora
