// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing area of the main window: the board canvas between its two
// rulers, the unit button in their corner, the grid button with its menu,
// the cursor read-out, the origin commands and the whole-board overview.

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "app/canvas/BoardCanvas.h"
#include "model/Texts.h"
#include "view/GridValue.h"

class QLabel;
class QMenu;
class QSettings;
class QToolButton;

namespace tracora {

class BoardZoomPanel;
class RulerBar;

class DrawingArea : public QWidget {
  Q_OBJECT

 public:
  explicit DrawingArea(Language language, QWidget* parent = nullptr);

  BoardCanvas& canvas() { return *canvas_; }

  void setUnit(LengthUnit unit);
  LengthUnit unit() const { return unit_; }
  void setGridHotkeys(const std::array<GridValueCode, 9>& codes) { hotkeys_ = codes; }
  const std::array<GridValueCode, 9>& gridHotkeys() const { return hotkeys_; }
  void setUserGrids(std::vector<GridValueCode> grids);
  const std::vector<GridValueCode>& userGrids() const { return userGrids_; }
  void setBoardZoomVisible(bool visible);

  // [R_POPUP] T0, T1, ...: the user grids.
  void readUserGrids(QSettings& ini);
  void writeUserGrids(QSettings& ini) const;

  // Who moves the origin: the window makes it an edit of the board (an undo
  // step). Without one the canvas moves it directly.
  using OriginChanger = std::function<void(std::int32_t x, std::int32_t y)>;
  void setOriginChanger(OriginChanger changer) { originChanger_ = std::move(changer); }
  // Origin commands; each does nothing when the origin would not change.
  void setOriginTopLeft();
  void setOriginBottomLeft();
  // Unless exact, the point is rounded to whole multiples of the grid.
  void setOriginAt(PointF boardPoint, bool exact);
  // The origin submenu ("Nullpunktsetzen1") of a context menu opened at a
  // board point; CTRL held at the click or at the choice sets it exactly.
  QMenu* addOriginMenu(QMenu& menu, PointF clicked, bool ctrlAtClick);

  // Keys 1..9 choose the hotkey grids, 0 sets the origin at the pointer.
  bool handleGridKey(int key);
  // The dialog that assigns the grids of keys 1..9.
  void editGridHotkeys();

 signals:
  void unitChanged(tracora::LengthUnit unit);
  void originChanged();
  void gridOptionsChanged();
  void gridHotkeysChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString t(TextId id) const;
  void buildGridMenu();
  void refreshGridButton();
  void refreshReadout(PointF boardPoint, QPointF pixel);
  void addUserGrid();
  void changeOrigin(std::int32_t x, std::int32_t y);

  Language language_;
  LengthUnit unit_ = LengthUnit::Mm;
  std::array<GridValueCode, 9> hotkeys_{};
  std::vector<GridValueCode> userGrids_;
  BoardCanvas* canvas_ = nullptr;
  RulerBar* hRuler_ = nullptr;
  RulerBar* vRuler_ = nullptr;
  BoardZoomPanel* zoomPanel_ = nullptr;
  QToolButton* unitButton_ = nullptr;
  QToolButton* gridButton_ = nullptr;
  QMenu* gridMenu_ = nullptr;
  QLabel* xPos_ = nullptr;
  QLabel* yPos_ = nullptr;
  OriginChanger originChanger_;
};

}  // namespace tracora
