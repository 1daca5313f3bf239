// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cam/ComponentExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/Texts.h"
#include "io/AtomicFileWrite.h"

namespace tracora {

ComponentExportSettings readComponentExportSettings(QSettings& ini) {
  ComponentExportSettings s;
  ini.beginGroup(QStringLiteral("BT_Export"));
  // Columns are replaced only when R0 exists; otherwise the defaults of ComponentExportSettings
  // stay.
  if (ini.contains(QStringLiteral("R0"))) {
    s.columns.clear();
    // Reading stops at the first missing key; codes outside 1..8 and repeats are dropped. Example:
    // R0=3, R1=3, R2=9, R3=1 gives [3, 1], while a missing R2 would end at [3].
    for (int i = 0; ini.contains(QStringLiteral("R%1").arg(i)); ++i) {
      const int code = ini.value(QStringLiteral("R%1").arg(i)).toInt();
      const auto c = ComponentColumn(code);
      if (code >= 1 && code <= 8 && std::find(s.columns.begin(), s.columns.end(), c) == s.columns.end())
        s.columns.push_back(c);
    }
  }
  const int d = ini.value(QStringLiteral("Delimiter"), 9).toInt();
  // Only codes 44 and 59 are kept; any other value, including a missing key, becomes 9.
  s.separator = QChar(d == 44 || d == 59 ? d : 9);
  s.topText = ini.value(QStringLiteral("LayerTop"), s.topText).toString();
  s.bottomText = ini.value(QStringLiteral("LayerBottom"), s.bottomText).toString();
  // Only the value 1 selects mil; anything else means mm.
  s.mil = ini.value(QStringLiteral("Unit"), 0).toInt() == 1;
  // Clamped to the spin box's range: NK=7 reads as 4, and a negative value as 0.
  s.decimals = std::clamp(ini.value(QStringLiteral("NK"), 2).toInt(), 0, 4);
  s.removeZeros = ini.value(QStringLiteral("ZeroDel"), false).toBool();
  s.rotationPrefix = ini.value(QStringLiteral("RPrefix"), false).toBool();
  ini.endGroup();
  return s;
}

void writeComponentExportSettings(QSettings& ini, const ComponentExportSettings& s) {
  // The whole group is removed first so that R keys beyond the current column count disappear;
  // otherwise a shorter list would read back with stale trailing columns, since reading continues
  // while R%1 exists. The filter flags (SMD, through-hole, sides, pick-and-place) are neither
  // written here nor read back.
  ini.remove(QStringLiteral("BT_Export"));
  ini.beginGroup(QStringLiteral("BT_Export"));
  // Keys are numbered from 0 in list order, which is the sequence the reader follows.
  for (size_t i = 0; i < s.columns.size(); ++i) ini.setValue(QStringLiteral("R%1").arg(i), int(s.columns[i]));
  ini.setValue(QStringLiteral("Delimiter"), int(s.separator.unicode()));
  ini.setValue(QStringLiteral("LayerTop"), s.topText);
  ini.setValue(QStringLiteral("LayerBottom"), s.bottomText);
  ini.setValue(QStringLiteral("Unit"), s.mil ? 1 : 0);
  ini.setValue(QStringLiteral("NK"), s.decimals);
  ini.setValue(QStringLiteral("ZeroDel"), s.removeZeros);
  ini.setValue(QStringLiteral("RPrefix"), s.rotationPrefix);
  ini.endGroup();
}

namespace {

// One row per column: its object name and its captions in the three languages.
struct ColumnCaption {
  ComponentColumn column;
  const char* name;
  const char *de, *en, *fr;
};
// This order fixes the order of the check boxes; the list's order comes from the settings.
constexpr ColumnCaption kColumns[] = {
    {ComponentColumn::Number, "CB_Nummer", "Lfd. Nummer", "Number", "Nombre"},
    {ComponentColumn::Id, "CB_Bezeichner", "Bezeichner", "ID", "ID"},
    {ComponentColumn::Value, "CB_Wert", "Wert", "Value", "Valeur"},
    {ComponentColumn::Layer, "CB_Layer", "Layer", "Layer", "Couche"},
    {ComponentColumn::Position, "CB_Position", "Position", "Position", "Position"},
    {ComponentColumn::Rotation, "CB_Rotation", "Rotation", "Rotation", "Rotation"},
    {ComponentColumn::Package, "CB_Package", "Package", "Package", "Boîtier"},
    {ComponentColumn::Comment, "CB_Kommentar", "Kommentar", "Comment", "Commentaire"},
};

}  // namespace

ComponentExportDialog::ComponentExportDialog(Language language, Prompts& prompts,
                                             const ComponentExportSettings& s, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts) {
  setObjectName(QStringLiteral("TBT_ExportDlg"));
  const Language l = language;
  setWindowTitle(textIn(l, "Bauteildaten-Export", "Component-Data Export", "Exporter liste des composants"));
  auto box = [this](const QString& caption, const char* name, bool on) {
    auto* b = new QCheckBox(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(on);
    return b;
  };
  auto radio = [this](const QString& caption, const char* name) {
    auto* r = new QRadioButton(caption, this);
    r->setObjectName(QString::fromLatin1(name));
    return r;
  };
  order_ = new QListWidget(this);
  order_->setObjectName(QStringLiteral("LB1"));
  // Items carry their column code under Qt::UserRole, and settings() reads the columns back in the
  // order the user dragged them into.
  order_->setDragDropMode(QAbstractItemView::InternalMove);
  auto* dataGroup = new QGroupBox(textIn(l, "Zu exportierende Daten", "Exported Data", "Données à exporter"), this);
  auto* dataLayout = new QHBoxLayout(dataGroup);
  auto* boxes = new QVBoxLayout;
  for (const ColumnCaption& c : kColumns) {
    const bool on = std::find(s.columns.begin(), s.columns.end(), c.column) != s.columns.end();
    // box() sets the checked state before the toggled connection exists, so building the dialog
    // does not call columnToggled, which would add a duplicate list item.
    QCheckBox* b = box(textIn(l, c.de, c.en, c.fr), c.name, on);
    columnBoxes_.push_back({c.column, b});
    boxes->addWidget(b);
    connect(b, &QCheckBox::toggled, this, [this, column = c.column](bool checked) { columnToggled(column, checked); });
  }
  // The list starts in the stored order; as read, those columns have no repeats.
  for (ComponentColumn c : s.columns) {
    for (const ColumnCaption& cc : kColumns)
      if (cc.column == c) {
        auto* item = new QListWidgetItem(textIn(l, cc.de, cc.en, cc.fr), order_);
        item->setData(Qt::UserRole, int(c));
        item->setSizeHint(QSize(0, 20));
      }
  }
  // A drag changes only the order, which no widget signal reports, so the model's rowsMoved
  // triggers the rebuild.
  connect(order_->model(), &QAbstractItemModel::rowsMoved, this, &ComponentExportDialog::rebuildPreview);
  auto* orderLayout = new QVBoxLayout;
  orderLayout->addWidget(new QLabel(textIn(l, "Reihenfolge per Drag&Drop festlegen", "Sort sequence per drag&drop",
                                         "Trier séquence par drag&drop"),
                                    this));
  orderLayout->addWidget(order_);
  dataLayout->addLayout(boxes);
  dataLayout->addLayout(orderLayout);

  comma_ = radio(textIn(l, "Komma", "Comma", "Virgule"), "RB_Komma");
  semicolon_ = radio(textIn(l, "Semikolon", "Semicolon", "Point-virgule"), "RB_Semikolon");
  tab_ = radio(QStringLiteral("Tab"), "RB_Tab");
  (s.separator == QChar(',') ? comma_ : s.separator == QChar(';') ? semicolon_ : tab_)->setChecked(true);
  auto* sepGroup = new QGroupBox(textIn(l, "Trennzeichen", "Separator", "Séparateur"), this);
  auto* sepLayout = new QVBoxLayout(sepGroup);
  for (QRadioButton* r : {comma_, semicolon_, tab_}) {
    sepLayout->addWidget(r);
    // A switch turns one button off and another on, so the preview is rebuilt twice; the first
    // rebuild may briefly read no button checked and fall back to tab.
    connect(r, &QRadioButton::toggled, this, &ComponentExportDialog::rebuildPreview);
  }

  unit_ = new QComboBox(this);
  unit_->setObjectName(QStringLiteral("CB_Einheit"));
  unit_->addItems({QStringLiteral("mm"), QStringLiteral("mil")});
  unit_->setCurrentIndex(s.mil ? 1 : 0);
  decimals_ = new QSpinBox(this);
  decimals_->setObjectName(QStringLiteral("SE_NK"));
  // Matches the 0..4 clamp applied when reading the settings.
  decimals_->setRange(0, 4);
  decimals_->setValue(s.decimals);
  zeros_ = box(textIn(l, "Nullen entfernen", "Suppress trailing zeros", "Suppression zéro trailing"),
               "CB_NullenEntfernen", s.removeZeros);
  auto* posGroup = new QGroupBox(QStringLiteral("X/Y - Position"), this);
  auto* posLayout = new QFormLayout(posGroup);
  posLayout->addRow(textIn(l, "Einheit:", "Unit:", "Unité:"), unit_);
  posLayout->addRow(textIn(l, "Nachkomma:", "Decimals:", "Décimal:"), decimals_);
  posLayout->addRow(zeros_);

  top_ = new QLineEdit(s.topText, this);
  top_->setObjectName(QStringLiteral("E_LayerTop"));
  bottom_ = new QLineEdit(s.bottomText, this);
  bottom_->setObjectName(QStringLiteral("E_LayerBottom"));
  auto* defaults = new QPushButton(textIn(l, "Default", "Default", "Defaut"), this);
  defaults->setObjectName(QStringLiteral("B_LayerDefault"));
  // The new texts emit textChanged, which rebuilds the preview.
  connect(defaults, &QPushButton::clicked, this, [this] {
    top_->setText(QStringLiteral("Top"));
    bottom_->setText(QStringLiteral("Bottom"));
  });
  auto* sideGroup = new QGroupBox(textIn(l, "Texte für Layerseiten", "Text for Layer side", "Texte pour côté couche"), this);
  auto* sideLayout = new QFormLayout(sideGroup);
  sideLayout->addRow(textIn(l, "Top:", "Top:", "Dessus:"), top_);
  sideLayout->addRow(textIn(l, "Bottom:", "Bottom:", "Dessous:"), bottom_);
  sideLayout->addRow(defaults);

  prefix_ = box(textIn(l, "Rotation mit \"R\" Prefix", "Rotation with \"R\" prefix", "Rotation avec préfixe \"R\""),
                "CB_RPrefix", s.rotationPrefix);
  smd_ = box(textIn(l, "SMD-Bauteile", "SMD-Components", "Composants CMS"), "CB_SMD", s.smd);
  th_ = box(textIn(l, "Durchgesteckte Bauteile", "Throughhole-Components", "Composants traversants"), "CB_TH",
            s.throughHole);
  topSide_ = box(textIn(l, "Top", "Top", "Dessus"), "CB_Top", s.topSide);
  bottomSide_ = box(textIn(l, "Bottom", "Bottom", "Dessous"), "CB_Bottom", s.bottomSide);
  pnpOnly_ = box(textIn(l, "Nur Bauteile mit Pick+Place Daten", "Only components with Pick+Place data",
                      "Composants données Pick+ Place seulement"),
                 "CB_PickPlaceData", s.onlyPickPlace);
  auto* filterGroup = new QGroupBox(textIn(l, "Filter", "Filter", "Filtre"), this);
  auto* filterLayout = new QVBoxLayout(filterGroup);
  for (QCheckBox* b : {smd_, th_, topSide_, bottomSide_, pnpOnly_}) filterLayout->addWidget(b);

  preview_ = new QPlainTextEdit(this);
  preview_->setObjectName(QStringLiteral("Memo1"));
  preview_->setReadOnly(true);
  preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* exportButton = new QPushButton(textIn(l, "&Exportieren...", "Export...", "Exporter..."), this);
  exportButton->setObjectName(QStringLiteral("B_Exportieren"));
  auto* closeButton = new QPushButton(textIn(l, "&Schließen", "Close", "Fermer"), this);
  closeButton->setObjectName(QStringLiteral("B_Schliessen"));
  // The result is ignored and the dialog stays open after an export; only Close ends it.
  connect(exportButton, &QPushButton::clicked, this, [this] { exportFile(); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

  // Connected only after every widget exists, because rebuildPreview reads them all through
  // settings(); the preview stays empty until prepare supplies entries.
  for (QCheckBox* b : {zeros_, prefix_, smd_, th_, topSide_, bottomSide_, pnpOnly_})
    connect(b, &QCheckBox::toggled, this, &ComponentExportDialog::rebuildPreview);
  connect(unit_, &QComboBox::currentIndexChanged, this, &ComponentExportDialog::rebuildPreview);
  connect(decimals_, &QSpinBox::valueChanged, this, &ComponentExportDialog::rebuildPreview);
  connect(top_, &QLineEdit::textChanged, this, &ComponentExportDialog::rebuildPreview);
  connect(bottom_, &QLineEdit::textChanged, this, &ComponentExportDialog::rebuildPreview);

  auto* grid = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(dataGroup);
  left->addWidget(sepGroup);
  auto* right = new QVBoxLayout;
  right->addWidget(posGroup);
  right->addWidget(sideGroup);
  right->addWidget(prefix_);
  right->addWidget(filterGroup);
  grid->addLayout(left);
  grid->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(new QLabel(textIn(l, "Vorschau:", "Preview:", "Pré-visualisation:"), this));
  layout->addWidget(preview_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(exportButton);
  buttons->addWidget(closeButton);
  layout->addLayout(buttons);
}

void ComponentExportDialog::columnToggled(ComponentColumn column, bool on) {
  if (on) {
    for (const ColumnCaption& c : kColumns)
      if (c.column == column) {
        // A column switched on is appended at the end of the order.
        auto* item = new QListWidgetItem(textIn(language_, c.de, c.en, c.fr), order_);
        item->setData(Qt::UserRole, int(column));
        item->setSizeHint(QSize(0, 20));
      }
  } else {
    // Runs backwards so that takeItem does not shift rows not yet visited; every item with the
    // column's code is deleted.
    for (int i = order_->count() - 1; i >= 0; --i)
      if (order_->item(i)->data(Qt::UserRole).toInt() == int(column)) delete order_->takeItem(i);
  }
  rebuildPreview();
}

ComponentExportSettings ComponentExportDialog::settings() const {
  ComponentExportSettings s;
  // Cleared because the default settings may already list columns; the list alone decides which
  // are exported and in what order.
  s.columns.clear();
  for (int i = 0; i < order_->count(); ++i) s.columns.push_back(ComponentColumn(order_->item(i)->data(Qt::UserRole).toInt()));
  s.separator = comma_->isChecked() ? QChar(',') : semicolon_->isChecked() ? QChar(';') : QChar('\t');
  s.mil = unit_->currentIndex() == 1;
  s.decimals = decimals_->value();
  s.removeZeros = zeros_->isChecked();
  s.rotationPrefix = prefix_->isChecked();
  s.topText = top_->text();
  s.bottomText = bottom_->text();
  s.smd = smd_->isChecked();
  s.throughHole = th_->isChecked();
  s.topSide = topSide_->isChecked();
  s.bottomSide = bottomSide_->isChecked();
  s.onlyPickPlace = pnpOnly_->isChecked();
  return s;
}

void ComponentExportDialog::prepare(ComponentExportContext context) {
  // Must be called before exec for the preview and export to contain any rows.
  context_ = std::move(context);
  rebuildPreview();
}

void ComponentExportDialog::rebuildPreview() {
  // The scroll position is restored after setPlainText, so changing an option does not jump back
  // to the top.
  const int scroll = preview_->verticalScrollBar()->value();
  const QStringList rows = componentRows(context_.entries, settings(), context_.originX, context_.originY);
  preview_->setPlainText(rows.join(QChar('\n')));
  // The tab width is eight average characters plus 20 pixels; with another separator the last
  // width set stays.
  if (tab_->isChecked()) preview_->setTabStopDistance(8 * preview_->fontMetrics().averageCharWidth() + 20);
  preview_->verticalScrollBar()->setValue(scroll);
}

QStringList ComponentExportDialog::previewLines() const {
  const QString t = preview_->toPlainText();
  // An empty preview gives an empty list rather than one empty line, which splitting an empty
  // string would give.
  return t.isEmpty() ? QStringList() : t.split(QChar('\n'));
}

bool ComponentExportDialog::exportFile() {
  FileDialogRequest request;
  request.caption = windowTitle();
  request.filter = textIn(language_, "Textdateien (*.txt);;Alle Dateien (*)", "Textfiles (*.txt);;All files (*)",
                        "Textfiles (*.txt);;All files (*)");
  request.defaultSuffix = QStringLiteral("txt");
  // Only the project's base name, with no folder, so the dialog decides the starting folder; an
  // unsaved project suggests just ".txt".
  request.startPath = QFileInfo(context_.projectFile).completeBaseName() + QStringLiteral(".txt");
  QString path = prompts_.saveFileName(request);
  if (path.isEmpty()) return false;
  // The extension is added only when the name has none.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
  // The file is built afresh from the current settings rather than from the preview text, and
  // stamped with the project file name and the current time.
  const QByteArray bytes = componentFile(context_.entries, settings(), context_.originX, context_.originY,
                                         QFileInfo(context_.projectFile).fileName(), QDateTime::currentDateTime(),
                                         language_);
  QString error;
  if (!writeFileAtomically(path, bytes, &error)) {
    prompts_.message(MessageKind::Error, text(TextId::MessageCaption, language_),
                     text(TextId::CouldNotWriteFile, language_).arg(QDir::toNativeSeparators(path), error),
                     Buttons::Ok);
    return false;
  }
  return true;
}

}  // namespace tracora
