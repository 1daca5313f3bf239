// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/drc/DrcPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/widgets/PanelWidgets.h"
#include "app/window/UiText.h"
#include "checks/PlaneArea.h"
#include "checks/DrcFindingText.h"
#include "model/Rounding.h"

namespace tracora {

// Reports progress on the panel and, while a run lasts, swallows mouse and
// key input (the user cannot edit meanwhile); Esc cancels.
class DrcPanel::Progress : public QObject, public PlaneProgress {
 public:
  // Installing the filter on the application lets it see the events of every widget while a run
  // lasts; the destructor removes it again, so a Progress object should live only as long as one
  // run, as it does in run.
  Progress(DrcPanel& panel) : panel_(panel) { qApp->installEventFilter(this); }
  ~Progress() override { qApp->removeEventFilter(this); }

  void progress(size_t done, size_t total) override {
    // QProgressBar takes int, so the total is clamped to INT32_MAX, and done is clamped to total
    // so the value never passes the maximum.
    panel_.progress_->setMaximum(int(std::min<size_t>(total, INT32_MAX)));
    panel_.progress_->setValue(int(std::min(done, total)));
    // Processing events here lets the bar repaint and lets Esc reach eventFilter while the check
    // keeps the thread busy; the filter swallows the input that would otherwise edit the board
    // during the run.
    QCoreApplication::processEvents();
  }
  // Reports the flag that eventFilter sets on Esc.
  bool cancelled() override { return panel_.cancelled_; }

 protected:
  // Returning true drops the event for every watched object; types not listed, paint events for
  // one, pass on, so the window still redraws.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        // Esc only sets the flag: the key press itself is still swallowed.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) panel_.cancelled_ = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ShortcutOverride:
        return true;
      default: return QObject::eventFilter(watched, event);
    }
  }

 private:
  DrcPanel& panel_;
};

namespace {

// One line of the rules grid: the object names of its check box and of its spin box, if any, and
// the text id of its caption.
struct CheckRow {
  const char* box;
  const char* spin;  // nullptr: no value
  TextId caption;
};

// The order is binding: row i pairs with kBools[i], and the first eight rows, the only ones with a
// spin box, pair with kValues[i] and units_[i].
constexpr CheckRow kRows[] = {
    {"CB_KupferAbstand", "SE_Kupfer", TextId::DrcCheckCopper},
    {"CB_BohrAbstand", "SE_Bohrungen", TextId::DrcCheckDrillings},
    {"CB_BohrMin", "SE_BohrMin", TextId::DrcCheckDrillMin},
    {"CB_BohrMax", "SE_BohrMax", TextId::DrcCheckDrillMax},
    {"CB_TrackMin", "SE_TrackMin", TextId::DrcCheckTrackMin},
    {"CB_RingMin", "SE_RingMin", TextId::DrcCheckRingMin},
    {"CB_BestMin", "SE_BestMin", TextId::DrcCheckSilkMin},
    {"CB_Platinenrand", "SE_Platinenrand", TextId::DrcCheckBoardEdge},
    {"CB_SilkOnPad", nullptr, TextId::DrcCheckSilkOnPad},
    {"CB_HoleOnSMD", nullptr, TextId::DrcCheckHoleOnSmd},
    {"CB_PadOhneLS", nullptr, TextId::DrcCheckPadWithoutMask},
    {"CB_LSFremd", nullptr, TextId::DrcCheckMaskOutside},
    {"CB_Unverdrahtet", nullptr, TextId::DrcCheckUnrouted},
};

// The settings fields in the order of the rows.
constexpr bool DrcSettings::*kBools[] = {
    &DrcSettings::copper,  &DrcSettings::holes,     &DrcSettings::drillMin,       &DrcSettings::drillMax,
    &DrcSettings::trackMin, &DrcSettings::ringMin,  &DrcSettings::silkMin,        &DrcSettings::boardEdge,
    &DrcSettings::silkOnPad, &DrcSettings::holeOnSmd, &DrcSettings::padWithoutMask, &DrcSettings::maskOnNonPad,
    &DrcSettings::unrouted,
};
// One field per row with a spin box; since those rows come first, index i here also addresses
// checks_[i].value.
constexpr std::int32_t DrcSettings::*kValues[] = {
    &DrcSettings::copperDistance, &DrcSettings::holeDistance, &DrcSettings::drillMinimum,
    &DrcSettings::drillMaximum,   &DrcSettings::trackMinimum, &DrcSettings::ringMinimum,
    &DrcSettings::silkMinimum,    &DrcSettings::boardEdgeDistance,
};

}  // namespace

DrcPanel::DrcPanel(Language language, QWidget* parent) : QWidget(parent), language_(language) {
  setObjectName(QStringLiteral("TDRC_Dlg"));
  auto* layout = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  head->addWidget(boldLabel(uiText(TextId::DrcPanelCaption, language)));
  head->addStretch();
  auto* close = flatButton("SB_DRCFenster", QStringLiteral("×"));
  connect(close, &QToolButton::clicked, this, &DrcPanel::closeRequested);
  head->addWidget(close);
  layout->addLayout(head);
  // The verdict first: on a low screen the list's end may be out of sight.
  caption_ = new QLabel;
  caption_->setObjectName(QStringLiteral("L_DRC"));
  QFont bold = caption_->font();
  bold.setBold(true);
  caption_->setFont(bold);
  layout->addWidget(caption_);

  // units_ is indexed like kValues and is sized before the rows are built, because the spin box
  // handlers write into it.
  units_.assign(std::size(kValues), 0);
  auto* rules = new QWidget;
  auto* grid = new QGridLayout(rules);
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  for (const CheckRow& r : kRows) {
    Check c;
    c.box = new QCheckBox(uiText(r.caption, language));
    c.box->setObjectName(QLatin1String(r.box));
    c.box->setChecked(true);
    // A row without a value lets its check box span both columns.
    grid->addWidget(c.box, row, 0, 1, r.spin ? 1 : 2);
    if (r.spin) {
      c.value = new QDoubleSpinBox;
      c.value->setObjectName(QLatin1String(r.spin));
      c.value->setDecimals(2);
      c.value->setRange(0, 99.99);
      c.value->setSingleStep(0.01);
      grid->addWidget(c.value, row, 1);
      // k is taken before the push_back below, so it is this row's index in checks_, kValues and
      // units_.
      const size_t k = checks_.size();
      connect(c.value, &QDoubleSpinBox::valueChanged, this, [this, k](double v) {
        // While setSettings or setMil write the spin boxes, showing_ is set and units_ is left
        // alone, so stored units are not replaced by values rounded through the two-decimal
        // display.
        if (showing_) return;
        // Converts the shown value back to units in the unit shown now; with mm shown, 0.25
        // becomes 0.25 * kUnitsPerMm rounded to int32.
        units_[k] = roundToInt32(mil_ ? v * kUnitsPerMil : v * kUnitsPerMm);
        // The ground plane keeps this distance from the outline: redrawn at once.
        if (kValues[k] == &DrcSettings::boardEdgeDistance) {
          setPlaneEdgeDistance(units_[k]);
          emit markersChanged();
        }
      });
    }
    checks_.push_back(c);
    ++row;
  }
  // On a low screen the rules scroll on their own, so that the findings
  // keep their room.
  auto* rulesArea = new QScrollArea;
  rulesArea->setObjectName(QStringLiteral("P_DRCRules"));
  rulesArea->setFrameShape(QFrame::NoFrame);
  rulesArea->setWidgetResizable(true);
  rulesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rulesArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  rulesArea->setWidget(rules);
  // The width leaves room for the vertical scroll bar, so it does not cover the spin boxes when
  // the rules scroll.
  rulesArea->setMinimumWidth(rules->sizeHint().width() + rulesArea->verticalScrollBar()->sizeHint().width());
  // At least three rows stay visible; checks_ is not empty here since one Check is pushed per
  // entry of kRows.
  rulesArea->setMinimumHeight(3 * checks_.front().box->sizeHint().height());
  layout->addWidget(rulesArea);

  auto* buttons = new QHBoxLayout;
  complete_ = new QPushButton(uiText(TextId::DrcComplete, language));
  complete_->setObjectName(QStringLiteral("B_Komplett"));
  window_ = new QPushButton(uiText(TextId::DrcWindow, language));
  window_->setObjectName(QStringLiteral("B_Fenster"));
  buttons->addWidget(complete_);
  buttons->addWidget(window_);
  layout->addLayout(buttons);
  selectAll_ = new QPushButton(uiText(TextId::DrcSelectAll, language));
  selectAll_->setObjectName(QStringLiteral("B_SelectAll"));
  // Stays disabled until a run has found something.
  selectAll_->setEnabled(false);
  layout->addWidget(selectAll_);

  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("LB_DRC"));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setIconSize(QSize(13, 13));
  {
    // Ten findings at least show without scrolling the list: one row
    // measured as the style draws it.
    list_->ensurePolished();
    // A blank 13 x 13 pixmap gives the sample row the icon size of a real finding, so the measured
    // height matches.
    QPixmap icon(13, 13);
    list_->addItem(new QListWidgetItem(QIcon(icon), QStringLiteral("Ag")));
    // Long findings scroll sideways: room for that bar too.
    list_->setMinimumHeight(10 * list_->sizeHintForRow(0) + 2 * list_->frameWidth() +
                            list_->horizontalScrollBar()->sizeHint().height());
    // The sample row goes again; only its height was needed.
    list_->clear();
  }
  layout->addWidget(list_, 1);
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("PB_DRC"));
  progress_->setTextVisible(false);
  progress_->setValue(0);
  layout->addWidget(progress_);

  connect(complete_, &QPushButton::clicked, this, &DrcPanel::checkWholeBoard);
  connect(window_, &QPushButton::clicked, this, &DrcPanel::checkVisibleWindow);
  connect(selectAll_, &QPushButton::clicked, this, &DrcPanel::selectAllEntries);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    // fillList and run set running_ while they rebuild the list, so the selection changes they
    // cause do not each repaint the board.
    if (!running_) emit markersChanged();
  });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int row = list_->row(item);
    const Board* b = board_ ? board_() : nullptr;
    // The row must still have an entry, and a board is needed for the header the zoom rectangle is
    // clipped to.
    if (!b || row < 0 || size_t(row) >= entries_.size()) return;
    // No signal when zoomRect finds the finding too small to zoom to.
    if (const auto r = zoomRect(entries_[size_t(row)], b->header)) emit zoomRequested(*r);
  });
  // Default settings fill the spin boxes and units_ and pass the default board edge distance to
  // the plane.
  setSettings(DrcSettings{});
}

DrcPanel::~DrcPanel() = default;

DrcSettings DrcPanel::settings() const {
  DrcSettings s;
  // Needs checks_ and kBools to be the same length; the limits come from units_, not from the spin
  // boxes, so they keep the precision they were set or typed with.
  for (size_t i = 0; i < checks_.size(); ++i) s.*kBools[i] = checks_[i].box->isChecked();
  for (size_t i = 0; i < std::size(kValues); ++i) s.*kValues[i] = units_[i];
  return s;
}

void DrcPanel::setSettings(const DrcSettings& s) {
  // The check boxes are set before showing_ because nothing here reacts to them.
  for (size_t i = 0; i < checks_.size(); ++i) checks_[i].box->setChecked(s.*kBools[i]);
  showing_ = true;
  for (size_t i = 0; i < std::size(kValues); ++i) {
    units_[i] = s.*kValues[i];
    // Taken as a double so the division below keeps its fraction instead of dividing integers.
    const double units = s.*kValues[i];
    checks_[i].value->setValue(mil_ ? units / kUnitsPerMil : units / kUnitsPerMm);
  }
  showing_ = false;
  // Called directly because showing_ kept the spin box handler from doing it.
  setPlaneEdgeDistance(s.boardEdgeDistance);
}

void DrcPanel::setMil(bool mil) {
  if (mil == mil_) return;
  // The settings are taken from units_ before mil_ changes, so switching the unit changes only how
  // the limits are shown.
  const DrcSettings s = settings();
  mil_ = mil;
  showing_ = true;
  for (size_t i = 0; i < std::size(kValues); ++i) {
    // Up to 99.99 mm either way.
    checks_[i].value->setRange(0, mil ? 99.99 * kUnitsPerMm / kUnitsPerMil : 99.99);
    checks_[i].value->setSuffix(mil ? QStringLiteral(" mil") : QStringLiteral(" mm"));
  }
  showing_ = false;
  setSettings(s);
}

void DrcPanel::setColourScheme(const ColourScheme& scheme) {
  scheme_ = scheme;
  // The icons carry layer colours, so the list is rebuilt in the new scheme.
  fillList();
}

void DrcPanel::clearEntries() {
  entries_.clear();
  list_->clear();
  progress_->setValue(0);
  caption_->clear();
  // With checked_ false, boardsMayHaveChanged has no verdict to mark out of date.
  checked_ = outOfDate_ = false;
  selectAll_->setEnabled(false);
  emit markersChanged();
}

void DrcPanel::boardsMayHaveChanged() {
  // Marks at most once, only after a run that was not cancelled, never during a run, and only when
  // the edit count differs from checkedAt_; without an edit count nothing is marked.
  if (!checked_ || outOfDate_ || running_ || !edits_ || edits_() == checkedAt_) return;
  outOfDate_ = true;
  caption_->setText(textIn(language_, "Platine seit der Prüfung geändert: bitte erneut prüfen",
                           "Board changed since the check: run it again",
                           "Circuit modifié depuis la vérification : relancez-la"));
}

void DrcPanel::checkWholeBoard() {
  // Nothing happens without a board.
  if (const Board* b = board_ ? board_() : nullptr) run(wholeBoardArea(*b));
}

void DrcPanel::checkVisibleWindow() {
  // Needs both the area source and a board; run checks the board again.
  if (visibleArea_ && board_ && board_()) run(visibleArea_());
}

void DrcPanel::run(const Rect& area) {
  const Board* b = board_ ? board_() : nullptr;
  // A call while a run lasts is ignored.
  if (!b || running_) return;
  cancelled_ = false;
  running_ = true;
  entries_.clear();
  list_->clear();
  progress_->setValue(0);
  selectAll_->setEnabled(false);
  checked_ = outOfDate_ = false;
  caption_->setText(uiText(TextId::DrcRunning, language_));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DrcResult result;
  {
    // Progress lives only in this block, so input is filtered just while runDrc works, and the
    // cursor and list are restored after the filter is gone.
    Progress progress(*this);
    result = runDrc(*b, settings(), area, &progress);
  }
  QApplication::restoreOverrideCursor();
  entries_ = std::move(result.entries);
  // The bar is filled whether the run finished or was cancelled.
  progress_->setValue(progress_->maximum());
  // Three findings, for example, show as "3" followed by the DrcEntries text.
  caption_->setText(entries_.empty() ? drcNoFindingsText(language_)
                                     : QString::number(entries_.size()) + uiText(TextId::DrcEntries, language_));
  // A cancelled run leaves checked_ false, so its findings are never marked out of date.
  checked_ = !cancelled_;
  // Remembered for the comparison in boardsMayHaveChanged.
  checkedAt_ = edits_ ? edits_() : 0;
  fillList();
  // Cleared after fillList, so selectAll below reaches the selection handler; markersChanged is
  // also emitted at the end, so the board repaints even when the list is empty.
  running_ = false;
  selectAll_->setEnabled(!entries_.empty());
  list_->selectAll();
  emit markersChanged();
}

void DrcPanel::fillList() {
  // The old flag is restored at the end, so a call from run keeps running_ set; meanwhile the
  // selection handler is silent.
  const bool wasRunning = running_;
  running_ = true;
  // The selection is kept by row index, which is the entry index since every entry gets one row in
  // order.
  std::vector<size_t> keep = selectedEntries();
  list_->clear();
  const Board* board = board_ ? board_() : nullptr;
  std::optional<DrcFindingText> words;
  // Without a board each row falls back to the plain text of its message.
  if (board) words.emplace(*board, language_, mil_);
  for (const DrcEntry& e : entries_) {
    QPixmap icon(13, 13);
    icon.fill(Qt::white);
    QPainter p(&icon);
    p.setPen(scheme_.colour(SchemeEntry::Background));
    p.setBrush(scheme_.layerColour(e.layer));
    // A small square in the finding's layer colour, outlined in the background colour, on white.
    p.drawRect(2, 2, 8, 8);
    p.end();
    auto* item = new QListWidgetItem(QIcon(icon), words ? words->text(e) : uiText(e.message, language_));
    item->setToolTip(item->text());
    list_->addItem(item);
  }
  for (size_t i : keep)
    if (i < size_t(list_->count())) list_->item(int(i))->setSelected(true);
  running_ = wasRunning;
}

std::vector<size_t> DrcPanel::selectedEntries() const {
  std::vector<size_t> out;
  // Row i stands for entries_[i], as fillList adds one row per entry in order.
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) out.push_back(size_t(i));
  return out;
}

void DrcPanel::selectAllEntries() {
  list_->selectAll();
  emit markersChanged();
}

void DrcPanel::paintMarkers(QImage& picture, const ScreenTransform& t) const {
  const std::vector<size_t> selected = selectedEntries();
  // With no selection no painter is opened on the picture.
  if (selected.empty()) return;
  QPainter p(&picture);
  const QColor colour = scheme_.layerColour(Layer::O);
  // Width 0 is a cosmetic pen: one pixel wide at any zoom.
  p.setPen(QPen(colour, 0));
  QBrush brush(colour, Qt::BDiagPattern);
  p.setBrush(brush);
  for (size_t i : selected) {
    const DrcEntry& e = entries_[i];
    // A finding with polygons is drawn by them; one without, by its marker rectangle.
    if (!e.segments.empty()) {
      for (const auto& polygon : e.segments) {
        QPolygonF q;
        for (IntPoint pt : polygon) q << t.map(double(pt.x), double(pt.y));
        p.drawPolygon(q);
      }
    } else {
      // normalized orders the mapped corners whichever way the transform turns y.
      p.drawRect(QRectF(t.map(double(e.marker.minX), double(e.marker.maxY)),
                        t.map(double(e.marker.maxX), double(e.marker.minY))).normalized());
    }
  }
}

std::optional<Rect> DrcPanel::zoomRect(const DrcEntry& entry, const BoardHeader& header) {
  const Rect m = entry.marker;
  // e is twice the marker's width, also used for the height margin; 64 bits keep the sums below
  // from overflowing. A marker from x 1000 to 2000 gives e = 2000 and x from -1000 to 4000 before
  // clipping.
  const std::int64_t e = 2 * (std::int64_t(m.maxX) - m.minX);
  auto clamp = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  // Each widened edge is brought back into int32 range before the Rect is built.
  Rect r = Rect{clamp(m.minX - e), clamp(m.minY - e), clamp(m.maxX + e), clamp(m.maxY + e)}.normalised();
  // The board runs from 0 to width in x and from -height to 0 in y; the rectangle is clipped to
  // that.
  r.minX = std::max(r.minX, 0);
  r.maxX = std::min(r.maxX, header.width);
  r.minY = std::max(r.minY, -header.height);
  r.maxY = std::min(r.maxY, 0);
  // Under 5000 units in either direction after clipping gives no rectangle, which also covers
  // markers that lie off the board.
  if (std::int64_t(r.maxX) - r.minX < 5000 || std::int64_t(r.maxY) - r.minY < 5000) return std::nullopt;
  return r;
}

}  // namespace tracora
