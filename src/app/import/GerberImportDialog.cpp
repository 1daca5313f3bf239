// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/import/GerberImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "import/ExcellonReader.h"
#include "import/GerberReader.h"
#include "view/PaintScene.h"

namespace tracora {
namespace {

// Arrays indexed by row (files_, names_, rowObjects_) have eight slots: 0 to 6 hold the layers in
// kRowNames order, and this index holds the drill file. Object names and file filters also test
// against it.
constexpr int kDrillRow = 7;
// Rows as shown, top to bottom: the layer index (code - 1) of each.
constexpr int kShownOrder[] = {0, 1, 2, 3, 6, 4, 5};
// Indexed by row, not by display position, so kRowNames[kShownOrder[k]] is the label of the k-th
// row shown.
const char* const kRowNames[] = {"C1", "S1", "C2", "S2", "I1", "I2", "O"};

// The objects of every row drawn with the main drawing routines, scaled to fit.
class PreviewArea : public QWidget {
 public:
  // Holds references to the dialog's preview members, not copies, so each repaint draws whatever
  // rebuildPreview last stored without the dialog handing anything over.
  PreviewArea(const ObjectList& objects, const std::int32_t& width, const std::int32_t& height, QWidget* parent)
      : QWidget(parent), objects_(objects), width_(width), height_(height) {
    setObjectName(QStringLiteral("PB_Preview"));
    setMinimumSize(320, 240);
  }

 protected:
  // Builds a throwaway header and scene around the referenced objects on every paint and draws
  // them through the shared scene painter.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // With nothing to draw, or a zero-sized extent, a grey cross marks the empty preview. This
    // also avoids dividing by zero in the zoom below.
    if (objects_.empty() || width_ <= 0 || height_ <= 0) {
      p.setPen(Qt::gray);
      p.drawLine(rect().topLeft(), rect().bottomRight());
      p.drawLine(rect().topRight(), rect().bottomLeft());
      return;
    }
    BoardHeader header = BoardHeader::forSize(width_, height_);
    // All seven layers are switched on, so every row's objects show whatever visibility the board
    // header would have by default.
    header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
    Scene scene;
    scene.objects = &objects_;
    scene.header = &header;
    ScreenTransform t;
    // The smaller ratio keeps the whole extent inside the widget. For example, a 400x300 widget
    // and an 800000x400000 extent give min(0.0005, 0.00075) = 0.0005, so the height leaves spare
    // room.
    t.zoom = std::min(double(width()) / width_, double(height()) / height_);
    t.offsetX = 0;
    t.offsetY = 0;
    paintScene(p, size(), scene, t);
  }

 private:
  // References bound to GerberImportDialog members (preview_, previewWidth_, previewHeight_).
  const ObjectList& objects_;
  const std::int32_t& width_;
  const std::int32_t& height_;
};

}  // namespace

// Picks the text for the dialog's language. Every language other than German and French gets the
// English one.
QString GerberImportDialog::t(const char* en, const char* de, const char* fr) const {
  switch (language_) {
    case Language::German: return QString::fromUtf8(de);
    case Language::French: return QString::fromUtf8(fr);
    default: return QString::fromUtf8(en);
  }
}

GerberImportDialog::GerberImportDialog(Language language, Prompts& prompts, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts) {
  setObjectName(QStringLiteral("GerberImportDlg"));
  setWindowTitle(QStringLiteral("Gerber-Import"));
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left);

  auto* gerber = new QGroupBox(QStringLiteral("Gerber (RS274-X)"), this);
  auto* grid = new QGridLayout(gerber);
  // Shared by the seven layer rows and the drill row: it stores the label and line edit under the
  // row index, whatever grid row they land in.
  auto addRow = [&](QGridLayout* g, int gridRow, int row, const QString& name) {
    names_[size_t(row)] = new QLabel(name, this);
    files_[size_t(row)] = new QLineEdit(this);
    files_[size_t(row)]->setReadOnly(true);
    // Widget names use the layer name, or "Drill" for the drill row, since that row's label is
    // translated.
    files_[size_t(row)]->setObjectName(QStringLiteral("E_") + (row == kDrillRow ? QStringLiteral("Drill") : name));
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    pick->setObjectName(QStringLiteral("B_Choose") + (row == kDrillRow ? QStringLiteral("Drill") : name));
    auto* clear = new QPushButton(QStringLiteral("x"), this);
    clear->setObjectName(QStringLiteral("B_Clear") + (row == kDrillRow ? QStringLiteral("Drill") : name));
    g->addWidget(names_[size_t(row)], gridRow, 0);
    g->addWidget(files_[size_t(row)], gridRow, 1);
    g->addWidget(pick, gridRow, 2);
    g->addWidget(clear, gridRow, 3);
    // row is captured by value, so each button keeps acting on its own row after the loop has
    // moved on.
    connect(pick, &QPushButton::clicked, this, [this, row] { choose(row); });
    connect(clear, &QPushButton::clicked, this, [this, row] { setRowFile(row, {}); });
  };
  int gridRow = 0;
  // Walks the display order while each row is still stored under its layer index. For example, the
  // fifth grid row is row 6, "O".
  for (int row : kShownOrder) addRow(grid, gridRow++, row, QString::fromLatin1(kRowNames[row]));
  left->addWidget(gerber);

  auto* drill = new QGroupBox(t("Drill data (Excellon)", "Bohrdaten (Excellon)", "Données de perçage (Excellon)"), this);
  auto* dgrid = new QGridLayout(drill);
  // The drill row goes into its own group's grid at row 0; the format controls fill grid rows 1
  // and 2 below it.
  addRow(dgrid, 0, kDrillRow, t("Drill file", "Bohrdatei", "Fichier de perçage"));
  unit_ = new QComboBox(this);
  unit_->setObjectName(QStringLiteral("CB_Unit"));
  unit_->addItems({QStringLiteral("Inch"), QStringLiteral("mm")});
  suppression_ = new QComboBox(this);
  suppression_->setObjectName(QStringLiteral("CB_Suppression"));
  suppression_->addItems({QStringLiteral("None"), QStringLiteral("Leading"), QStringLiteral("Trailing"),
                          QStringLiteral("Decimal")});
  integerDigits_ = new QSpinBox(this);
  integerDigits_->setObjectName(QStringLiteral("SE_IntegerDigits"));
  integerDigits_->setRange(0, 9);
  integerDigits_->setValue(2);
  decimalDigits_ = new QSpinBox(this);
  decimalDigits_->setObjectName(QStringLiteral("SE_DecimalDigits"));
  decimalDigits_->setRange(0, 9);
  decimalDigits_->setValue(4);
  sample_ = new QLabel(this);
  sample_->setObjectName(QStringLiteral("L_Sample"));
  auto* autoButton = new QPushButton(QStringLiteral("Auto..."), this);
  autoButton->setObjectName(QStringLiteral("B_Auto"));
  dgrid->addWidget(unit_, 1, 0);
  dgrid->addWidget(suppression_, 1, 1);
  dgrid->addWidget(integerDigits_, 2, 0);
  dgrid->addWidget(decimalDigits_, 2, 1);
  dgrid->addWidget(sample_, 2, 2);
  dgrid->addWidget(autoButton, 1, 2);
  left->addWidget(drill);
  connect(autoButton, &QPushButton::clicked, this, &GerberImportDialog::detectNumbers);
  // Any change of the number format updates the sample text and parses the drill file again,
  // because the hole positions depend on that format.
  for (QComboBox* c : {unit_, suppression_})
    connect(c, &QComboBox::currentIndexChanged, this, [this] {
      updateFormatControls();
      reparse(kDrillRow);
    });
  for (QSpinBox* s : {integerDigits_, decimalDigits_})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      updateFormatControls();
      reparse(kDrillRow);
    });

  auto* right = new QVBoxLayout;
  outer->addLayout(right, 1);
  // Handed the dialog's own members by reference. They must be declared before this point so they
  // exist when the area first paints.
  previewArea_ = new PreviewArea(preview_, previewWidth_, previewHeight_, this);
  right->addWidget(previewArea_, 1);
  size_ = new QLabel(this);
  size_->setObjectName(QStringLiteral("L_Size"));
  right->addWidget(size_);
  newBoard_ = new QRadioButton(t("Create new board (new Tab)", "Neue Platine erzeugen (neuer Tab)",
                                 "Créer une nouvelle carte (nouvel onglet)"),
                               this);
  newBoard_->setObjectName(QStringLiteral("RB_NewBoard"));
  newBoard_->setChecked(true);
  auto* current = new QRadioButton(t("Use current board", "Aktuelle Platine verwenden", "Utiliser la carte courante"), this);
  current->setObjectName(QStringLiteral("RB_CurrentBoard"));
  vias_ = new QCheckBox(t("Create vias automatically", "Durchkontaktierungen automatisch erzeugen",
                          "Créer les vias automatiquement"),
                        this);
  vias_->setObjectName(QStringLiteral("CB_Vias"));
  vias_->setChecked(true);
  optimize_ = new QCheckBox(t("Optimize connected tracks", "Verbundene Leiterbahnen optimieren",
                              "Optimiser les pistes connectées"),
                            this);
  optimize_->setObjectName(QStringLiteral("CB_Optimize"));
  optimize_->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{newBoard_, current, vias_, optimize_}) right->addWidget(w);
  auto* buttons = new QHBoxLayout;
  auto* import = new QPushButton(t("Import...", "Importieren...", "Importer..."), this);
  import->setObjectName(QStringLiteral("B_Import"));
  auto* close = new QPushButton(t("Close", "Schließen", "Fermer"), this);
  close->setObjectName(QStringLiteral("B_Close"));
  buttons->addWidget(import);
  buttons->addWidget(close);
  right->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // The signal is emitted only after checkFiles passes. Closing the dialog is left to the
  // receiver.
  connect(import, &QPushButton::clicked, this, [this] {
    if (checkFiles()) emit importRequested();
  });
  // Runs once so the enabled states and sample text match the default unit, suppression and digit
  // counts before any signal fires.
  updateFormatControls();
  rebuildPreview();
}

ImportSources GerberImportDialog::sources() const {
  ImportSources s;
  // Copies every row's path as it stands; a cleared row gives an empty string.
  for (int row = 0; row < 7; ++row) s.gerber[size_t(row)] = files_[size_t(row)]->text();
  s.drill = files_[kDrillRow]->text();
  DrillNumbers n;
  // Index 1 is "mm" in the order the items were added, so any other choice means inch.
  n.metric = unit_->currentIndex() == 1;
  // The cast relies on the combo items (None, Leading, Trailing, Decimal) being in the same order
  // as the enum values.
  n.suppression = ZeroSuppression(suppression_->currentIndex());
  n.integerDigits = integerDigits_->value();
  n.decimalDigits = decimalDigits_->value();
  s.numbers = n;
  s.createVias = vias_->isChecked();
  s.optimizeTracks = optimize_->isChecked();
  return s;
}

bool GerberImportDialog::intoNewBoard() const { return newBoard_->isChecked(); }

// Asks for a file starting in the folder of the last pick. Each row gets a filter matching its
// kind.
void GerberImportDialog::choose(int row) {
  FileDialogRequest r;
  r.caption = QStringLiteral("Gerber-Import");
  r.startPath = lastFolder_;
  r.filter = row == kDrillRow ? QStringLiteral("Excellon (*.drl *.xln *.exc *.txt *.drd *.nc);;All files (*)")
                              : QStringLiteral("Gerber (*.gbr *.gbx *.ger *.grb *.gtl *.gbl *.gto *.gbo *.pho);;All files (*)");
  const QString path = prompts_.openFileName(r);
  // A cancelled file dialog returns an empty path and leaves the row as it was.
  if (path.isEmpty()) return;
  lastFolder_ = QFileInfo(path).absolutePath();
  setRowFile(row, path);
  // setRowFile has already parsed the drill file with the old format. Detecting the format parses
  // it again with the detected settings.
  if (row == kDrillRow) detectNumbers();
}

void GerberImportDialog::setRowFile(int row, const QString& path) {
  files_[size_t(row)]->setText(path);
  reparse(row);
}

// Rebuilds one row's objects and its tooltip from its file, then redraws the preview from all
// rows.
void GerberImportDialog::reparse(int row) {
  std::vector<LayoutObject>& objects = rowObjects_[size_t(row)];
  // Cleared first, so a missing, unreadable or rejected file leaves the row with no objects.
  objects.clear();
  const QString path = files_[size_t(row)]->text();
  QFile file(path);
  // Why the row's file, or part of it, is not imported.
  QString reason;
  // An empty path skips both branches. The reason stays empty, the tooltip is cleared, and the
  // row's name turns grey.
  if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.read(row == kDrillRow ? kMaxExcellonBytes : kMaxGerberBytes);
    if (row == kDrillRow) {
      // Holes alone in the preview; the pads they drill come at the import.
      DrillImportOptions o;
      // Uses the format currently shown in the controls, which sources() reads back.
      o.numbers = *sources().numbers;
      std::vector<LayoutObject> holes;
      QStringList left;
      reason = applyExcellon(bytes, o, holes, &left);
      if (reason.isEmpty()) objects = std::move(holes);
      // A list of skipped parts replaces any earlier reason as the tooltip, though the holes
      // already accepted stay in the preview.
      if (!left.isEmpty())
        reason = t("Not imported:", "Nicht importiert:", "Non importé :") + QLatin1Char('\n') + left.join(QLatin1Char('\n'));
    } else {
      // Each row is read as its own layer: the layer code is the row index plus one, so row 0
      // becomes code 1.
      GerberReadResult r = readGerber(bytes, std::uint8_t(row + 1));
      if (r.ok()) {
        objects = std::move(r.objects);
        if (!r.skipped.isEmpty())
          reason = t("Not imported:", "Nicht importiert:", "Non importé :") + QLatin1Char('\n') + r.skipped.join(QLatin1Char('\n'));
      } else {
        reason = r.error;
      }
    }
  } else if (!path.isEmpty()) {
    reason = file.errorString();
  }
  // The same text goes on the path field and the label, so hovering either explains the row.
  files_[size_t(row)]->setToolTip(reason);
  names_[size_t(row)]->setToolTip(reason);
  // Names of rows whose file gave nothing are grey.
  names_[size_t(row)]->setEnabled(!objects.empty());
  rebuildPreview();
}

void GerberImportDialog::rebuildPreview() {
  // The rows are copied, so whatever placeWithMargin does to these objects leaves rowObjects_
  // untouched for later reparses.
  std::vector<LayoutObject> all;
  for (const auto& row : rowObjects_)
    for (const LayoutObject& o : row) all.push_back(o);
  preview_.clear();
  previewWidth_ = previewHeight_ = 0;
  if (!all.empty()) {
    // Sets previewWidth_ and previewHeight_, which PreviewArea reads through its references.
    placeWithMargin(all, previewWidth_, previewHeight_);
    for (LayoutObject& o : all) preview_.append(std::move(o));
    // The margin is removed from both sides before scaling. For example, a width of
    // 2*kImportMargin + 250000 shows as 25.0.
    size_->setText(QStringLiteral("Size: %1 x %2 mm")
                       .arg((previewWidth_ - 2 * kImportMargin) / 10000.0, 0, 'f', 1)
                       .arg((previewHeight_ - 2 * kImportMargin) / 10000.0, 0, 'f', 1));
  } else {
    size_->clear();
  }
  previewArea_->update();
}

// Reads the drill file, takes its unit, suppression and digit counts from detectDrillNumbers, and
// puts them into the controls.
void GerberImportDialog::detectNumbers() {
  QFile file(files_[kDrillRow]->text());
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.read(kMaxExcellonBytes);
  const DrillNumbers n = detectDrillNumbers(bytes);
  // Blocks the change signals so that setting four controls does not run updateFormatControls and
  // reparse four times. Both run once at the end instead.
  const QSignalBlocker b1(unit_), b2(suppression_), b3(integerDigits_), b4(decimalDigits_);
  unit_->setCurrentIndex(n.metric ? 1 : 0);
  // The note appears only when neither detector finds a suppression and sender() is non-null, so a
  // plain direct call never shows it.
  if (!detectSuppression(bytes) && n.suppression == ZeroSuppression::None && sender())
    prompts_.message(MessageKind::Information, QStringLiteral("Gerber-Import"),
                     QStringLiteral("Kann Suppression nicht erkennen"), Buttons::Ok);
  suppression_->setCurrentIndex(int(n.suppression));
  integerDigits_->setValue(n.integerDigits);
  decimalDigits_->setValue(n.decimalDigits);
  updateFormatControls();
  reparse(kDrillRow);
}

// Enables the digit boxes the chosen suppression uses and shows a sample number built from the two
// digit counts.
void GerberImportDialog::updateFormatControls() {
  const auto s = ZeroSuppression(suppression_->currentIndex());
  // Only None and Trailing use the integer digit count, and only Leading uses the decimal one.
  // Decimal disables both.
  integerDigits_->setEnabled(s == ZeroSuppression::None || s == ZeroSuppression::Trailing);
  decimalDigits_->setEnabled(s == ZeroSuppression::Leading);
  QString digits;
  // The digits run 1, 2, 3 and so on, wrapping after 9. With 2 integer and 4 decimal digits this
  // gives "123456".
  for (int k = 0; k < integerDigits_->value() + decimalDigits_->value(); ++k) digits += QChar(u'1' + k % 9);
  const int i = integerDigits_->value();
  // Continuing that example: Leading shows "...,3456", Decimal shows "...,...", and None or
  // Trailing show "12,...".
  switch (s) {
    case ZeroSuppression::Leading:
      sample_->setText(QStringLiteral("...,") + digits.right(decimalDigits_->value()));
      break;
    case ZeroSuppression::Decimal: sample_->setText(QStringLiteral("...,...")); break;
    default: sample_->setText(digits.left(i) + QStringLiteral(",...")); break;
  }
}

// Checks rows in index order 0 to 7, not display order. The first row that fails ends the check.
bool GerberImportDialog::checkFiles() {
  for (int row = 0; row < 8; ++row) {
    const QString path = files_[size_t(row)]->text();
    // Rows without a file are not checked.
    if (path.isEmpty()) continue;
    if (!QFileInfo::exists(path)) {
      prompts_.message(MessageKind::Error, QStringLiteral("Gerber-Import"),
                       path + t("\r\rThis file does not exist.", "\r\rDiese Datei existiert nicht.",
                                "\r\rCe fichier n’existe pas."),
                       Buttons::Ok);
      return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.read(row == kDrillRow ? kMaxExcellonBytes : kMaxGerberBytes);
    const bool valid = row == kDrillRow ? looksLikeExcellon(bytes) : looksLikeGerber(bytes);
    if (valid) continue;
    // Names the expected format in the question; Gerber rows use "XGerber".
    const QString kind = row == kDrillRow ? QStringLiteral("Excellon") : QStringLiteral("XGerber");
    const QString question =
        row == kDrillRow && language_ == Language::French
            ? QStringLiteral("\r\rThis file seems not to be a valid Excellon-file.\rDo you want to continue anyway?")
            : t("\r\rThis file seems not to be a valid %1-file.\rDo you want to continue anyway?",
                "\r\rDiese Datei scheint keine gültige %1-Datei zu sein.\rMöchten Sie dennoch fortfahren?",
                "\r\rCe fichier ne semble pas être un fichier %1 valide.\rDésirez vous toute de même continer?")
                  .arg(kind);
    const QString caption = row == kDrillRow && language_ == Language::German ? QStringLiteral("Excellon-Import")
                                                                                : QStringLiteral("Gerber-Import");
    // Any answer other than Yes stops the import. Yes moves on to the next row.
    if (prompts_.message(MessageKind::Question, caption, path + question, Buttons::YesNo) != Answer::Yes) return false;
  }
  return true;
}

}  // namespace tracora
