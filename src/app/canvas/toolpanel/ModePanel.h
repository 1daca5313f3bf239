// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool panel of the mouse modes: one button per mode (SB_Standard,
// SB_Line, ...), the pad-shape and via menu, the rectangle kind, the tool
// values, the layer panel (GP_Layer: active layer and visibility buttons,
// TB_Transparent), the ground-plane panel (P_AutoMasse with SB_AutoMasse,
// SE_FreistanzOffset and the keep-out tools), the help line L_Hilfetext
// and the "Reset solder mask..." command. It follows the editor: every
// change of mode, layer or selection refreshes the buttons.

#include <QIcon>
#include <QObject>
#include <array>
#include <map>
#include <optional>

#include "editor/Favourites.h"
#include "editor/MouseMode.h"
#include "model/Texts.h"

class QAction;
class QActionGroup;
class QDoubleSpinBox;
class QEvent;
class QLabel;
class QMouseEvent;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace tracora {

class CanvasEditing;
struct ColourScheme;
class DrawingArea;
class MainWindow;
class LengthSpin;
class KeyPanel;
class SpinKnob;

class ModePanel : public QObject {
  Q_OBJECT

 public:
  ModePanel(MainWindow& window, DrawingArea& area, CanvasEditing& editing);

  // Every control and the help line from the editor's state.
  void sync();
  QAction* modeAction(MouseMode mode) const;

 private:
  void buildModeButtons(QToolBar& bar);
  void buildToolValues(QToolBar& bar);
  void buildLayerPanel(QToolBar& bar);
  void buildGroundPlanePanel(QToolBar& bar);
  // The favourites buttons beside the tool values, read from and kept in
  // the settings file ([L_POPUP], [LA_POPUP], [SMD_POPUP]).
  void buildFavourites(QToolBar& bar);
  void fillFavourites(QMenu* menu, FavouriteKind kind);
  void writeFavourites(FavouriteKind kind);
  void chooseMode(MouseMode mode);
  void takeSettings();
  void keepSettings();
  void applyClearance(double units);
  // The tool value controls from the selection: its common value, differing
  // values, or the tool value when nothing of the kind is selected.
  void syncToolValues();
  // Writes an edited tool value into the selected elements of its kind.
  void applyToolValue(LengthSpin* spin, std::int64_t units);
  // A double click on the board in Standard takes the sizes of the
  // selection over as tool values (when the options say so).
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool takeSizesOnDoubleClick(QMouseEvent& event);
  void resetSolderMaskAsked();
  // The knob beside a tool value; the edits of one drag are one undo step.
  SpinKnob* addKnob(LengthSpin& spin);
  void afterToolEdit();
  QString t(TextId id) const;
  QIcon layerIcon(int layer, bool hidden, const ColourScheme& scheme) const;
  // The tool tips and help-line texts of the length fields, for the mode.
  void describeToolValues(MouseMode mode);

  MainWindow& window_;
  DrawingArea& area_;
  CanvasEditing& editing_;
  Language language_;
  std::map<MouseMode, QAction*> modeActions_;
  QActionGroup* modeGroup_ = nullptr;
  QAction* viaAction_ = nullptr;
  QAction* rectangleZone_ = nullptr;
  std::array<QToolButton*, 7> activeButtons_{};
  std::array<QToolButton*, 7> visibleButtons_{};
  std::array<QRgb, 7> layerColours_{};  // the colours the buttons show
  QLabel* activeLayerNote_ = nullptr;
  std::optional<MouseMode> tipsMode_;  // the mode the length fields describe
  QAction* transparent_ = nullptr;
  QWidget* groundPanel_ = nullptr;
  QToolButton* groundPlane_ = nullptr;
  class PlaneNetBox* planeNet_ = nullptr;  // the net of the active layer's plane
  QToolButton* cutoutPolygon_ = nullptr;
  QToolButton* cutoutRectangle_ = nullptr;
  LengthSpin* clearance_ = nullptr;
  LengthSpin* trackWidth_ = nullptr;
  LengthSpin* padOuter_ = nullptr;
  LengthSpin* padDrill_ = nullptr;
  LengthSpin* smdX_ = nullptr;
  LengthSpin* smdY_ = nullptr;
  QLabel* helpLine_ = nullptr;
  KeyPanel* keyPanel_ = nullptr;
  std::array<QAction*, 9> shapeActions_{};
  QToolButton* flipSmd_ = nullptr;
  bool cutCursor_ = false;
  bool knobDrag_ = false;
  bool knobSuppressed_ = false;     // this panel holds the editor's snapshots together
  const void* stepBeforeKnob_ = nullptr;  // the newest undo step when the drag began
  std::pair<int, bool> padGlyph_{0, false};  // the shape and via option the pad button shows  // the Connection mode shows the cutting cursor
  bool syncing_ = false;
  std::vector<std::int32_t> trackFavourites_;
  std::vector<SizePair> padFavourites_, smdFavourites_;
};

// Puts the panel into the window beside the drawing area.
ModePanel* installModePanel(MainWindow& window, DrawingArea& area, CanvasEditing& editing);

}  // namespace tracora
