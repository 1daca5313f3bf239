// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/elements/ElementBrowserPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/Selection.h"
#include "model/GeometryContext.h"
#include "checks/ObjectBounds.h"

namespace tracora {

namespace {
// The child items keep the element's ObjectId value under this role.
constexpr int kIdRole = Qt::UserRole;
}  // namespace

ElementBrowserPanel::ElementBrowserPanel(Editor& editor, Language language, std::function<bool()> mil, QWidget* parent)
    : QWidget(parent), editor_(editor), language_(language), mil_(std::move(mil)) {
  setObjectName(QStringLiteral("TSelector"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  type_ = new QComboBox(this);
  type_->setObjectName(QStringLiteral("CB_Typ"));
  type_->addItems(browserTypeNames(language));
  sorting_ = new QComboBox(this);
  sorting_->setObjectName(QStringLiteral("CB_Sort"));
  layers_ = new QComboBox(this);
  layers_->setObjectName(QStringLiteral("CB_Layer"));
  layers_->addItems(browserLayerNames(language));
  form->addRow(textIn(language, "Elemente:", "Elements:", "Eléments :"), type_);
  form->addRow(textIn(language, "Sortierung:", "Sorting:", "Tri :"), sorting_);
  form->addRow(textIn(language, "Layer:", "Layer:", "Couche :"), layers_);
  layout->addLayout(form);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("TV1"));
  tree_->setHeaderHidden(true);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(tree_, 1);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("P_Anzahl"));
  layout->addWidget(count_);
  autoZoom_ = new QSlider(Qt::Horizontal, this);
  autoZoom_->setObjectName(QStringLiteral("TB_AutoZoom"));
  autoZoom_->setRange(1, 10);
  autoZoom_->setValue(5);
  auto* zoomRow = new QFormLayout;
  zoomRow->addRow(textIn(language, "Auto-Zoom:", "Auto-Zoom:", "Zoom auto :"), autoZoom_);
  layout->addLayout(zoomRow);
  // fillSortings sets busy_ around the refill, so the index changes of the sorting box do not
  // rebuild the tree.
  fillSortings();

  // A new type has other sortings, so they are refilled before the rebuild.
  connect(type_, &QComboBox::currentIndexChanged, this, [this] {
    fillSortings();
    rebuild();
  });
  connect(sorting_, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
  connect(layers_, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, &ElementBrowserPanel::selectionChanged);
  connect(autoZoom_, &QSlider::valueChanged, this, &ElementBrowserPanel::zoom);
  // One group open at a time.
  connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* open) {
    // Collapses every other group.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
      if (tree_->topLevelItem(i) != open) tree_->topLevelItem(i)->setExpanded(false);
  });
}

void ElementBrowserPanel::fillSortings() {
  busy_ = true;
  sorting_->clear();
  // An empty type box, index -1, counts as type 0.
  sorting_->addItems(browserSortingNames(static_cast<BrowserType>(std::max(0, type_->currentIndex())), language_));
  busy_ = false;
}

void ElementBrowserPanel::readSettings(QSettings& ini) {
  // busy_ keeps each box change from rebuilding; fillSortings clears it, so it is set again after
  // that call.
  busy_ = true;
  // Indices from the file are clamped into each box's range; out-of-range values pick the nearest
  // end.
  type_->setCurrentIndex(std::clamp(ini.value("Selector/TYP", 0).toInt(), 0, type_->count() - 1));
  fillSortings();
  busy_ = true;
  sorting_->setCurrentIndex(std::clamp(ini.value("Selector/SORT", 0).toInt(), 0, sorting_->count() - 1));
  layers_->setCurrentIndex(std::clamp(ini.value("Selector/LAYER", 0).toInt(), 0, layers_->count() - 1));
  autoZoom_->setValue(std::clamp(ini.value("Selector/ZOOM", 5).toInt(), 1, 10));
  busy_ = false;
  // The tree is only marked stale; it is rebuilt when the pointer next enters the panel.
  markStale();
}

void ElementBrowserPanel::writeSettings(QSettings& ini) const {
  ini.setValue("Selector/TYP", type_->currentIndex());
  ini.setValue("Selector/SORT", sorting_->currentIndex());
  ini.setValue("Selector/LAYER", layers_->currentIndex());
  ini.setValue("Selector/ZOOM", autoZoom_->value());
}

void ElementBrowserPanel::markStale() {
  // Ignored while the panel itself rebuilds or sets its boxes.
  if (busy_) return;
  showStale(true);
}

void ElementBrowserPanel::showStale(bool stale) {
  stale_ = stale;
  const QString grey = stale ? QStringLiteral("color: gray;") : QString();
  tree_->setStyleSheet(grey);
  count_->setStyleSheet(grey);
}

void ElementBrowserPanel::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // The deferred rebuild of a stale tree.
  if (stale_) rebuild();
}

void ElementBrowserPanel::rebuild() {
  if (busy_) return;
  // What was chosen: elements by id, groups by caption (without the count).
  std::vector<ObjectId> chosenIds;
  QStringList chosenGroups, openGroups;
  // A caption ends with "   x " and a count; the part before it names the group across rebuilds
  // even when the count changes, so "A   x 3" gives the key "A".
  auto captionKey = [](const QString& caption) { return caption.section(QStringLiteral("   x "), 0, 0); };
  for (QTreeWidgetItem* item : tree_->selectedItems()) {
    // Children are elements, top-level items are groups.
    if (item->parent())
      chosenIds.push_back(ObjectId{item->data(0, kIdRole).toULongLong()});
    else
      chosenGroups << captionKey(item->text(0));
  }
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (tree_->topLevelItem(i)->isExpanded()) openGroups << captionKey(tree_->topLevelItem(i)->text(0));

  // busy_ keeps selectionChanged from acting on the selection changes that clear and setSelected
  // cause.
  busy_ = true;
  tree_->clear();
  size_t total = 0;
  if (const Board* b = editor_.board()) {
    const auto groups = browseElements(b->objects, static_cast<BrowserType>(type_->currentIndex()),
                                       sorting_->currentIndex(), static_cast<BrowserLayers>(layers_->currentIndex()),
                                       mil_ && mil_(), language_);
    for (const BrowserGroup& g : groups) {
      auto* top = new QTreeWidgetItem(tree_, QStringList{g.caption});
      int n = 0;
      for (ObjectId id : g.members) {
        // Children show only a running number; the element's id sits under kIdRole.
        auto* child = new QTreeWidgetItem(top, QStringList{QStringLiteral("# %1").arg(++n)});
        child->setData(0, kIdRole, QVariant::fromValue<qulonglong>(id.value));
        if (std::find(chosenIds.begin(), chosenIds.end(), id) != chosenIds.end()) child->setSelected(true);
      }
      total += g.members.size();
      const QString key = captionKey(g.caption);
      if (chosenGroups.contains(key)) top->setSelected(true);
      if (openGroups.contains(key)) top->setExpanded(true);
    }
  }
  count_->setText(browserCount(total, language_));
  busy_ = false;
  showStale(false);
}

void ElementBrowserPanel::selectionChanged() {
  Board* b = editor_.board();
  // A stale tree may list elements that changed or no longer exist, so its selection is not passed
  // to the board.
  if (busy_ || !b || stale_) return;
  busy_ = true;
  // A group alone, or elements of one group together.
  const QList<QTreeWidgetItem*> items = tree_->selectedItems();
  QTreeWidgetItem* last = tree_->currentItem();
  // When the current item is a group among other selected items, only that group stays selected;
  // the deselections re-enter this slot, which busy_ turns away.
  if (last && !last->parent() && items.size() > 1) {
    for (QTreeWidgetItem* item : items)
      if (item != last) item->setSelected(false);
  }
  // A selected group stands for all its elements.
  std::vector<ObjectId> chosen;
  for (QTreeWidgetItem* item : tree_->selectedItems()) {
    if (item->parent()) {
      chosen.push_back(ObjectId{item->data(0, kIdRole).toULongLong()});
    } else {
      for (int i = 0; i < item->childCount(); ++i)
        chosen.push_back(ObjectId{item->child(i)->data(0, kIdRole).toULongLong()});
    }
  }
  // The board selection is replaced, not extended; ids not found on the board are skipped.
  for (LayoutObject& o : b->objects) o.selected = 0;
  for (ObjectId id : chosen)
    if (LayoutObject* o = b->objects.find(id)) o->selected = 1;
  editor_.selectionChanged();
  busy_ = false;
  // Called after busy_ is cleared, so the view follows the new selection.
  zoom();
}

void ElementBrowserPanel::zoom() {
  const Board* b = editor_.board();
  if (!b) return;
  const Rect r = selectionBounds(b->objects, GeometryContext::forBoard(b->header));
  // Empty bounds, with nothing selected, give no zoom; the slider's 1 to 10 becomes a percent
  // through autoZoomPercent, and moving the slider zooms to the selection again.
  if (!r.isEmpty()) emit zoomRequested(r, autoZoomPercent(autoZoom_->value()));
}

}  // namespace tracora
