// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/components/ComponentListPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/components/ComponentTexts.h"
#include "model/Ansi.h"

namespace tracora {

// The model shows a copy of the entries. Only setEntries replaces the copy, and setData changes
// one text in it.
ComponentListModel::ComponentListModel(Language language, QObject* parent)
    : QAbstractTableModel(parent), language_(language) {}

// A full reset, so views drop their current index and selection, which followSelection then sets
// again.
void ComponentListModel::setEntries(std::vector<ComponentEntry> entries) {
  beginResetModel();
  entries_ = std::move(entries);
  endResetModel();
}

// The table is flat: no index has any children.
int ComponentListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(entries_.size());
}

QVariant ComponentListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const ComponentEntry& e = entries_[size_t(index.row())];
  // Odd rows get a light grey background, which stripes the list.
  if (role == Qt::BackgroundRole) return index.row() % 2 == 1 ? QVariant(QColor(238, 238, 238)) : QVariant();
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
    // The number column is the row's position starting at 1, not the component number.
    case 0: return index.row() + 1;
    case 1: return fromAnsi(e.id);
    case 2: return fromAnsi(e.value);
    case 3: return e.top ? QStringLiteral("TOP") : QStringLiteral("BOT");
    // The degree sign is added only when the entry uses pick-and-place data.
    case 4: return fromAnsi(e.rotation) + (e.usePickPlace ? QStringLiteral("°") : QString());
    case 5: return fromAnsi(e.package);
    case 6: return fromAnsi(e.comment);
    default: return {};
  }
}

QVariant ComponentListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static constexpr ComponentText kHeaders[] = {ComponentText::ListNo,      ComponentText::ListId,
                                               ComponentText::ListValue,   ComponentText::ListLayer,
                                               ComponentText::ListRot,     ComponentText::ListPackage,
                                               ComponentText::ListComment};
  return section >= 0 && section < 7 ? componentText(kHeaders[section], language_) : QVariant();
}

// Only the ID and value cells are editable, and only when the entry has that text.
Qt::ItemFlags ComponentListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (!index.isValid()) return f;
  const ComponentEntry& e = entries_[size_t(index.row())];
  if ((index.column() == 1 && e.hasIdText) || (index.column() == 2 && e.hasValueText)) f |= Qt::ItemIsEditable;
  return f;
}

// The edit goes through editCommitted. If that hook is unset or refuses, the cell keeps its old
// text. On success the new text is also stored in the model's copy, so the cell shows it without a
// rebuild.
bool ComponentListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
  ComponentEntry& e = entries_[size_t(index.row())];
  const bool isValue = index.column() == 2;
  if (!editCommitted || !editCommitted(static_cast<std::uint16_t>(e.component), isValue, value.toString()))
    return false;
  (isValue ? e.value : e.id) = toAnsi(value.toString());
  emit dataChanged(index, index);
  return true;
}

ComponentListPanel::ComponentListPanel(Editor& editor, Prompts& prompts, Language language, QWidget* parent)
    : QWidget(parent), editor_(editor), prompts_(prompts), language_(language), model_(language) {
  setObjectName(QStringLiteral("P_Bauteile"));
  const auto t = [language](ComponentText id) { return componentText(id, language); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  table_ = new QTableView;
  table_->setObjectName(QStringLiteral("SG1"));
  table_->setModel(&model_);
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Editing starts with the edit key or a click on a selected cell. A double-click instead opens
  // the component dialog.
  table_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  table_->setStyleSheet(QStringLiteral("QTableView::item:selected { background: rgb(58, 110, 165); color: white; }"
                                       "QHeaderView::section { background: rgb(215, 215, 215); }"));
  layout->addWidget(table_);
  auto* boxes = new QHBoxLayout;
  struct Box {
    const char* name;
    ComponentText caption;
  };
  // The boxes are index-aligned with the optional columns 0, 3, 4, 5 and 6. ID and value have no
  // box and stay visible.
  for (Box b : {Box{"CB_Nummer", ComponentText::CheckNumber}, Box{"CB_Layer", ComponentText::CheckLayer},
                Box{"CB_Rotation", ComponentText::CheckRotation}, Box{"CB_Package", ComponentText::CheckPackage},
                Box{"CB_Kommentar", ComponentText::CheckComment}}) {
    auto* c = new QCheckBox(t(b.caption));
    c->setObjectName(QString::fromLatin1(b.name));
    c->setChecked(true);
    connect(c, &QCheckBox::toggled, this, [this] { applyColumns(); });
    columnBoxes_.push_back(c);
    boxes->addWidget(c);
  }
  layout->addLayout(boxes);
  auto* buttons = new QHBoxLayout;
  auto* exportButton = new QPushButton(t(ComponentText::ListExport));
  exportButton->setObjectName(QStringLiteral("B_Export"));
  fit_ = new QToolButton;
  fit_->setObjectName(QStringLiteral("SB_BreiteAnpassen"));
  fit_->setText(t(ComponentText::ListFit));
  buttons->addWidget(exportButton);
  buttons->addWidget(fit_);
  layout->addLayout(buttons);
  // A forced rebuild makes the entries current even while the panel is hidden.
  connect(exportButton, &QPushButton::clicked, this, [this] {
    rebuild(true);
    emit exportRequested(model_.entries());
  });
  connect(fit_, &QToolButton::clicked, this, [this] { emit widthRequested(optimalWidth()); });
  connect(table_, &QTableView::clicked, this, &ComponentListPanel::rowActivated);
  connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    rowActivated(index);
    emit editComponent(static_cast<std::uint16_t>(model_.entries()[size_t(index.row())].component));
  });
  // Text that cannot be encoded raises a warning and is refused. While setLabelText changes the
  // board, following_ is set so that rebuild returns early. setData can then update the existing
  // row.
  model_.editCommitted = [this](std::uint16_t component, bool isValue, const QString& text) {
    QString message;
    const auto bytes = encodeComponentText(text, language_, &message);
    if (!bytes) {
      prompts_.message(MessageKind::Warning, tracora::text(TextId::AppCaption, language_), message, Buttons::Ok);
      return false;
    }
    following_ = true;
    const bool ok = setLabelText(editor_, component, isValue, *bytes, strokes_);
    following_ = false;
    return ok;
  };
  applyColumns();
}

// rebuild skips a hidden panel, so the list is brought up to date whenever it is shown.
void ComponentListPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  rebuild(true);
}

// Does nothing while the panel is hidden (unless forced) or while following_ is set. With no board
// the list is empty.
void ComponentListPanel::rebuild(bool force) {
  if ((!force && !isVisible()) || following_) return;
  const Board* board = editor_.board();
  model_.setEntries(board ? componentEntries(board->objects) : std::vector<ComponentEntry>{});
  followSelection();
}

// Entries store the number as int16, so the number is cast before comparing. Returns -1 when the
// component is not listed.
int ComponentListPanel::rowOf(std::uint16_t component) const {
  const auto& entries = model_.entries();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].component == std::int16_t(component)) return int(i);
  return -1;
}

// A number of 0 means no component is completely selected, and the table selection is cleared.
// following_ is set so rowActivated and rebuild ignore what this sets off.
void ComponentListPanel::followSelection() {
  const Board* board = editor_.board();
  const std::uint16_t n = board ? completelySelectedComponent(board->objects) : 0;
  const int row = n ? rowOf(n) : -1;
  following_ = true;
  if (row >= 0) table_->selectRow(row);
  else table_->clearSelection();
  following_ = false;
}

// Selects the clicked component on the board. following_ makes rebuild return early if the
// editor's selection change reaches it meanwhile.
void ComponentListPanel::rowActivated(const QModelIndex& index) {
  if (!index.isValid() || following_) return;
  following_ = true;
  selectComponent(editor_, static_cast<std::uint16_t>(model_.entries()[size_t(index.row())].component));
  following_ = false;
}

// Hides the unchecked optional columns and gives every visible column its stored width. Fit is
// enabled when the optimal width, at least 120, differs from the panel's width.
void ComponentListPanel::applyColumns() {
  static constexpr int kOptional[] = {0, 3, 4, 5, 6};
  for (size_t i = 0; i < columnBoxes_.size(); ++i) table_->setColumnHidden(kOptional[i], !columnBoxes_[i]->isChecked());
  for (int c = 0; c < 7; ++c)
    if (!table_->isColumnHidden(c)) table_->setColumnWidth(c, widths_[size_t(c)]);
  fit_->setEnabled(std::max(optimalWidth(), 120) != width());
}

// Adds one pixel per visible column. Example: visible widths 30, 80 and 80 give 31 + 81 + 81 =
// 193.
int ComponentListPanel::optimalWidth() const {
  int w = 0;
  for (int c = 0; c < 7; ++c)
    if (!table_->isColumnHidden(c)) w += table_->columnWidth(c) + 1;
  return w;
}

void ComponentListPanel::readSettings(QSettings& ini) {
  static constexpr int kOptional[] = {0, 3, 4, 5, 6};
  for (int c = 0; c < 7; ++c) {
    // The sign of a stored width holds visibility: -60 means a width of 60 with the column hidden.
    // A stored 0 becomes 1. A missing key falls back to the current width, which is positive, so
    // its column is shown.
    const int w = ini.value(QStringLiteral("BTList/W%1").arg(c), widths_[size_t(c)]).toInt();
    widths_[size_t(c)] = w == 0 ? 1 : std::abs(w);
    for (size_t i = 0; i < 5; ++i)
      if (kOptional[i] == c) columnBoxes_[i]->setChecked(w > 0);
  }
  applyColumns();
}

void ComponentListPanel::writeSettings(QSettings& ini) const {
  for (int c = 0; c < 7; ++c) {
    // A hidden column writes its stored width negated, and a visible one writes its live width.
    // readSettings decodes this.
    const int w = table_->isColumnHidden(c) ? widths_[size_t(c)] : table_->columnWidth(c);
    ini.setValue(QStringLiteral("BTList/W%1").arg(c), table_->isColumnHidden(c) ? -w : w);
  }
}

}  // namespace tracora
