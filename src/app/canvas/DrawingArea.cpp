// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/DrawingArea.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QToolButton>
#include <cmath>

#include "app/canvas/BoardZoomPanel.h"
#include "app/board/GridDialogs.h"
#include "app/canvas/RulerBar.h"
#include "app/window/UiText.h"
#include "editor/BoardEditCommands.h"
#include "view/CustomGrid.h"

namespace tracora {

namespace {
// Width of the unit button, which shares column 0 with the vertical ruler.
constexpr int kRulerWidth = 21;

// A solid 10×16 swatch that colours each grid entry by group: red for the standard grids, blue for
// the metric ones, green for the user's own.
QIcon stripIcon(const QColor& colour) {
  QPixmap pixmap(10, 16);
  pixmap.fill(colour);
  return QIcon(pixmap);
}
}  // namespace

// Layout: row 0 is the top bar spanning three columns; row 1 holds the unit button and the
// horizontal ruler; row 2 holds the vertical ruler and the canvas. The zoom panel sits in column 2
// across rows 1–2. Row 2 and column 1 stretch, so the canvas takes all spare space.
DrawingArea::DrawingArea(Language language, QWidget* parent) : QWidget(parent), language_(language) {
  setObjectName(QStringLiteral("DrawingArea"));
  std::copy(kDefaultGridHotkeys.begin(), kDefaultGridHotkeys.end(), hotkeys_.begin());
  canvas_ = new BoardCanvas(this);
  const QWidget* surface = canvas_->QAbstractScrollArea::viewport();
  hRuler_ = new RulerBar(Qt::Horizontal, canvas_->viewport(), surface, this);
  vRuler_ = new RulerBar(Qt::Vertical, canvas_->viewport(), surface, this);
  zoomPanel_ = new BoardZoomPanel(*canvas_, this);
  zoomPanel_->hide();

  unitButton_ = new QToolButton(this);
  unitButton_->setObjectName(QStringLiteral("SB_Einheit"));
  unitButton_->setFixedSize(kRulerWidth, 20);
  unitButton_->setText(QStringLiteral("mm"));
  connect(unitButton_, &QToolButton::clicked, this,
          [this] { setUnit(unit_ == LengthUnit::Mm ? LengthUnit::Mil : LengthUnit::Mm); });

  gridButton_ = new QToolButton(this);
  gridButton_->setObjectName(QStringLiteral("SB_Raster"));
  gridButton_->setPopupMode(QToolButton::InstantPopup);
  gridMenu_ = new QMenu(gridButton_);
  gridMenu_->setObjectName(QStringLiteral("RasterPopup"));
  gridButton_->setMenu(gridMenu_);
  // The menu is rebuilt each time it opens, so its checks and captions follow the current grid,
  // unit and user grids.
  connect(gridMenu_, &QMenu::aboutToShow, this, &DrawingArea::buildGridMenu);

  auto caption = [this](const QString& text) {
    auto* label = new QLabel(text, this);
    label->setStyleSheet(QStringLiteral("color: black"));
    return label;
  };
  xPos_ = new QLabel(this);
  xPos_->setObjectName(QStringLiteral("L_XPos"));
  yPos_ = new QLabel(this);
  yPos_->setObjectName(QStringLiteral("L_YPos"));
  for (QLabel* l : {xPos_, yPos_}) l->setMinimumWidth(90);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(2, 0, 2, 0);
  top->addWidget(gridButton_);
  top->addSpacing(12);
  top->addWidget(caption(QStringLiteral("X:")));
  top->addWidget(xPos_);
  top->addWidget(caption(QStringLiteral("Y:")));
  top->addWidget(yPos_);
  top->addStretch();

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addLayout(top, 0, 0, 1, 3);
  grid->addWidget(unitButton_, 1, 0);
  grid->addWidget(hRuler_, 1, 1);
  grid->addWidget(vRuler_, 2, 0);
  grid->addWidget(canvas_, 2, 1);
  grid->addWidget(zoomPanel_, 1, 2, 2, 1, Qt::AlignTop);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(1, 1);

  // Both rulers repaint when the view scrolls or zooms, and when the origin moves.
  connect(canvas_, &BoardCanvas::viewChanged, this, [this] {
    hRuler_->update();
    vRuler_->update();
  });
  connect(canvas_, &BoardCanvas::originChanged, this, [this] {
    hRuler_->update();
    vRuler_->update();
  });
  connect(canvas_, &BoardCanvas::gridChanged, this, &DrawingArea::refreshGridButton);
  connect(canvas_, &BoardCanvas::pointerMoved, this, &DrawingArea::refreshReadout);
  refreshGridButton();
}

// unitChanged is emitted even when the unit stays the same.
void DrawingArea::setUnit(LengthUnit unit) {
  unit_ = unit;
  unitButton_->setText(unit == LengthUnit::Mil ? QStringLiteral("mil") : QStringLiteral("mm"));
  hRuler_->setUnit(unit);
  vRuler_->setUnit(unit);
  refreshGridButton();
  emit unitChanged(unit);
}

// Each code goes through tracora::addUserGrid, as one added from the dialog would, rather than the
// vector being taken over as it is.
void DrawingArea::setUserGrids(std::vector<GridValueCode> grids) {
  userGrids_.clear();
  for (GridValueCode code : grids) tracora::addUserGrid(userGrids_, code);
}

void DrawingArea::setBoardZoomVisible(bool visible) { zoomPanel_->setVisible(visible); }

// Reading stops at the first missing key. Values that are not integers, or that decode to a grid
// of 0 or less, are skipped without stopping. Example: with T0 and T2 present and T1 missing, T2
// is never read.
void DrawingArea::readUserGrids(QSettings& ini) {
  std::vector<GridValueCode> grids;
  for (int i = 0;; ++i) {
    const QVariant v = ini.value(QStringLiteral("R_POPUP/T%1").arg(i));
    if (!v.isValid()) break;
    bool ok = false;
    const int code = v.toInt(&ok);
    if (ok && decodeGridValue(code) > 0) grids.push_back(code);
  }
  setUserGrids(std::move(grids));
}

void DrawingArea::writeUserGrids(QSettings& ini) const {
  // The group is removed first so that keys of a longer earlier list disappear. Example: 5 grids
  // before and 3 now, so T3 and T4 go.
  ini.remove(QStringLiteral("R_POPUP"));
  for (size_t i = 0; i < userGrids_.size(); ++i) ini.setValue(QStringLiteral("R_POPUP/T%1").arg(i), userGrids_[i]);
}

void DrawingArea::refreshGridButton() {
  gridButton_->setText(gridButtonCaption(canvas_->viewport().grid(), unit_));
}

// Coordinates are shown relative to the origin and rounded, with Y as an absolute value. Example:
// p.y = -1234.6 with originY 0 rounds to -1235 and shows 1235.
void DrawingArea::refreshReadout(PointF p, QPointF pixel) {
  const Viewport& v = canvas_->viewport();
  xPos_->setText(formatLength(std::round(p.x - v.originX()), unit_));
  yPos_->setText(formatLength(std::fabs(std::round(p.y - v.originY())), unit_));
  hRuler_->setMarker(int(pixel.x()));
  vRuler_->setMarker(int(pixel.y()));
}

QString DrawingArea::t(TextId id) const { return uiText(id, language_); }

void DrawingArea::buildGridMenu() {
  gridMenu_->clear();
  const double current = canvas_->viewport().grid();
  // One action group spans all three submenus, so exactly one grid value can be checked at a time.
  auto* values = new QActionGroup(gridMenu_);
  auto addValue = [&](QMenu* menu, GridValueCode code, const QColor& strip) {
    QAction* a = menu->addAction(stripIcon(strip), gridMenuCaption(code, unit_));
    a->setCheckable(true);
    a->setChecked(gridCodeMatches(code, current));
    a->setActionGroup(values);
    connect(a, &QAction::triggered, this, [this, code] { canvas_->setGrid(gridCodeToUnits(code)); });
  };
  gridMenu_->addSection(t(TextId::GridDefaultGrids));
  for (GridValueCode code : kStandardGrids) addValue(gridMenu_, code, QColor(255, 40, 40));
  QMenu* metric = gridMenu_->addMenu(t(TextId::GridMetricGrids));
  for (GridValueCode code : kMetricGrids) addValue(metric, code, QColor(40, 40, 255));
  QMenu* user = gridMenu_->addMenu(t(TextId::GridUserGrids));
  for (GridValueCode code : userGrids_) addValue(user, code, QColor(10, 140, 10));
  user->addSeparator();
  connect(user->addAction(t(TextId::GridAddValue)), &QAction::triggered, this, &DrawingArea::addUserGrid);
  if (!userGrids_.empty()) {
    QMenu* remove = user->addMenu(t(TextId::GridRemove));
    for (size_t i = 0; i < userGrids_.size(); ++i) {
      const GridValueCode code = userGrids_[i];
      // Removes every entry equal to code; the canvas keeps its current grid even if that grid was
      // the one removed.
      connect(remove->addAction(gridMenuCaption(code, unit_)), &QAction::triggered, this, [this, code] {
        std::erase(userGrids_, code);
      });
    }
  }
  gridMenu_->addSeparator();
  connect(gridMenu_->addAction(t(TextId::GridHotkeys)), &QAction::triggered, this, &DrawingArea::editGridHotkeys);
  // This snapshot only sets the check marks. Each handler rereads the canvas options when
  // triggered, so changes made after the menu opened are not overwritten.
  GridOptions options = canvas_->gridOptions();
  QMenu* style = gridMenu_->addMenu(t(TextId::GridStyle));
  auto* styles = new QActionGroup(style);
  for (bool dots : {false, true}) {
    QAction* a = style->addAction(dots ? t(TextId::GridStyleDots) : t(TextId::GridStyleLines));
    a->setCheckable(true);
    a->setChecked(options.dots == dots);
    a->setActionGroup(styles);
    connect(a, &QAction::triggered, this, [this, dots] {
      GridOptions o = canvas_->gridOptions();
      o.dots = dots;
      canvas_->setGridOptions(o);
      emit gridOptionsChanged();
    });
  }
  QMenu* marks = gridMenu_->addMenu(t(TextId::GridSubdivisions));
  auto* intervals = new QActionGroup(marks);
  for (int n : kGridMarkIntervals) {
    QAction* a = marks->addAction(n == 0 ? t(TextId::GridSubdivisionsOff) : QString::number(n));
    a->setCheckable(true);
    a->setChecked(options.markInterval == n);
    a->setActionGroup(intervals);
    connect(a, &QAction::triggered, this, [this, n] {
      GridOptions o = canvas_->gridOptions();
      o.markInterval = n;
      canvas_->setGridOptions(o);
      emit gridOptionsChanged();
    });
  }
  QAction* show = gridMenu_->addAction(t(TextId::GridShow));
  show->setCheckable(true);
  show->setChecked(options.visible);
  connect(show, &QAction::triggered, this, [this](bool on) {
    GridOptions o = canvas_->gridOptions();
    o.visible = on;
    canvas_->setGridOptions(o);
    emit gridOptionsChanged();
  });
}

// gridHotkeysChanged is emitted only when the dialog is accepted and the codes actually differ.
void DrawingArea::editGridHotkeys() {
  GridHotkeysDialog dialog(language_, hotkeys_, unit_, this);
  if (dialog.exec() != QDialog::Accepted || dialog.codes() == hotkeys_) return;
  hotkeys_ = dialog.codes();
  emit gridHotkeysChanged();
}

void DrawingArea::addUserGrid() {
  CustomGridDialog dialog(language_, this);
  if (dialog.exec() != QDialog::Accepted || !dialog.code()) return;
  // The index returned by addUserGrid picks the entry that becomes the canvas grid.
  const size_t at = tracora::addUserGrid(userGrids_, *dialog.code());
  canvas_->setGrid(gridCodeToUnits(userGrids_[at]));
}

// Does nothing, and emits nothing, without a board or when the origin would not move. When a
// changer is set, the canvas is then told to reread the board header.
void DrawingArea::changeOrigin(std::int32_t x, std::int32_t y) {
  const Board* b = canvas_->board();
  if (!b || (b->header.originX == x && b->header.originY == y)) return;
  if (originChanger_) {
    originChanger_(x, y);
    canvas_->followBoardHeader();
  } else {
    canvas_->setOrigin(x, y);
  }
  emit originChanged();
}

void DrawingArea::setOriginTopLeft() { changeOrigin(0, 0); }

void DrawingArea::setOriginBottomLeft() {
  // Example: a board of height 100000 puts the origin at (0, -100000).
  if (const Board* b = canvas_->board()) changeOrigin(0, -b->header.height);
}

void DrawingArea::setOriginAt(PointF p, bool exact) {
  const auto [x, y] = originAt(p, canvas_->viewport().grid(), exact);
  changeOrigin(x, y);
}

QMenu* DrawingArea::addOriginMenu(QMenu& menu, PointF clicked, bool ctrlAtClick) {
  QMenu* origin = menu.addMenu(t(TextId::OriginMenu));
  origin->setObjectName(QStringLiteral("Nullpunktsetzen1"));
  QAction* topLeft = origin->addAction(t(TextId::OriginSetTopLeft));
  topLeft->setObjectName(QStringLiteral("ObenLinks1"));
  connect(topLeft, &QAction::triggered, this, &DrawingArea::setOriginTopLeft);
  QAction* bottomLeft = origin->addAction(t(TextId::OriginSetBottomLeft));
  bottomLeft->setObjectName(QStringLiteral("UntenLinks1"));
  connect(bottomLeft, &QAction::triggered, this, &DrawingArea::setOriginBottomLeft);
  QAction* atClick = origin->addAction(t(TextId::OriginSetClickPosition));
  atClick->setObjectName(QStringLiteral("Klickposition1"));
  connect(atClick, &QAction::triggered, this, [this, clicked, ctrlAtClick] {
    // The live modifier state is queried so that CTRL pressed while choosing the item also counts.
    const bool ctrl = ctrlAtClick || (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
    setOriginAt(clicked, ctrl);
  });
  return origin;
}

bool DrawingArea::handleGridKey(int key) {
  if (key >= Qt::Key_1 && key <= Qt::Key_9) {
    // Key_1..Key_9 index hotkeys_ 0..8; for example key 3 selects hotkeys_[2]. The grid is set
    // only if it differs by at least 1e-6, yet the key counts as handled either way.
    const double grid = gridCodeToUnits(hotkeys_[size_t(key - Qt::Key_1)]);
    if (std::fabs(grid - canvas_->viewport().grid()) >= 1e-6) canvas_->setGrid(grid);
    return true;
  }
  if (key == Qt::Key_0) {
    // Without a pointer over the canvas nothing happens, but key 0 is still consumed.
    if (const auto pixel = canvas_->pointerPixel())
      setOriginAt(canvas_->viewport().screenToBoard(*pixel, false),
                  QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    return true;
  }
  return false;
}

void DrawingArea::keyPressEvent(QKeyEvent* event) {
  // Alt or Meta combinations are always passed to the base class, as are keys handleGridKey does
  // not take.
  if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier) || !handleGridKey(event->key()))
    QWidget::keyPressEvent(event);
}

}  // namespace tracora
