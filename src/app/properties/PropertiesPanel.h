// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The properties panel: the values of the selected elements of one kind, or
// of the board when nothing is selected, edited in place. Every edit goes to
// all selected elements of the shown kind through the editing core, one undo
// step per edit; a field left empty (the elements differ) is not written.

#include <QWidget>
#include <array>
#include <functional>

#include "editor/PropertyPages.h"
#include "platform/Prompts.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QToolButton;

namespace tracora {

class NumberField;
struct BoardProperties;

// What the panel needs from its window.
struct PropertiesPanelHooks {
  std::function<bool()> mil;                // lengths in mil
  std::function<int()> imaxCopper;          // µm
  std::function<int()> imaxRise;            // K
  std::function<bool()> limitTextHeight;
  std::function<void()> openImaxSettings;   // the options at their capacity page
  // Writes the board page; asking before inner layers with elements go is
  // the panel's part.
  std::function<void(const BoardProperties&)> applyBoard;
  // Makes a text's strokes anew after an edit.
  std::function<void(LayoutObject&, bool textChanged)> regenerateText;
};

class PropertiesPanel : public QWidget {
  Q_OBJECT
 public:
  PropertiesPanel(Editor& editor, Language language, Prompts& prompts, PropertiesPanelHooks hooks,
                  QWidget* parent = nullptr);

  // Rebuilds the kind lists and shows the first kind's page, or the board
  // page. Hidden, the panel fills itself when shown again.
  void refresh();
  // The kind list row chosen (index into the shown rows).
  void showRow(int row);

  // The kind currently shown, or nothing for the board page.
  std::optional<PropertyKind> shownKind() const { return shown_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildPadPage();
  QWidget* buildTrackPage();
  QWidget* buildZonePage();
  QWidget* buildTextPage();
  QWidget* buildSmdPage();
  QWidget* buildCirclePage();
  QWidget* buildBoardPage();

  void fillPage();
  void fillPad();
  void fillSmd();
  void fillText();
  void fillCircle();
  void fillTrack();
  void fillZone();
  void fillBoard();
  void updateUnits();

  // Runs an edit unless the panel is filling its controls.
  void edit(const std::function<void(const std::vector<ObjectId>&)>& apply);
  const std::vector<ObjectId>& ids() const;
  QString caption(int id) const;
  NumberField* field(const char* name, double minMm, double maxMm, int decimals, bool length);
  QCheckBox* check(const char* name, int captionId);
  enum class BoardField { Width, Height, Name, Multilayer };
  void applyBoardPage(BoardField edited);

  Editor& editor_;
  Language language_;
  Prompts& prompts_;
  PropertiesPanelHooks hooks_;
  bool locked_ = false;
  // The values of one drag of a spoke-width slider are one undo step.
  void holdSliderDrag(QSlider* slider);
  void continueSliderDrag(const QSlider* slider);
  const void* stepBeforeDrag_ = nullptr;
  bool dragHeld_ = false;  // this panel keeps the editor's snapshots together
  bool stale_ = true;
  KindLists lists_;
  std::vector<PropertyKind> rows_;
  std::optional<PropertyKind> shown_;

  QLabel* title_ = nullptr;
  QWidget* multi_ = nullptr;
  QListWidget* kindList_ = nullptr;
  QStackedWidget* notebook_ = nullptr;
  std::vector<NumberField*> lengthFields_;

  // pad page
  NumberField *padX_{}, *padY_{}, *padOuter_{}, *padDrill_{}, *padSlotLength_{}, *padSlotAngle_{};
  QCheckBox* padSlot_{};
  QComboBox* padForm_{};
  QCheckBox *padVia_{}, *padThermal_{};
  QWidget* padThermalPanel_{};
  QSlider* padSpokeWidth_{};
  QLabel* padSpokeLabel_{};
  QLabel* padNet_{};
  std::array<QToolButton*, 8> padSpokes_{};
  QRadioButton *layerEqual_{}, *layerIndividual_{};
  QLabel* smdNet_{};
  // track page
  NumberField* trackWidth_{};
  QLabel *trackLength_{}, *trackNodes_{}, *trackImax_{};
  QPushButton* imaxButton_{};
  QToolButton *flatStart_{}, *flatEnd_{};
  QCheckBox* trackCutout_{};
  // zone page
  NumberField *zoneWidth_{}, *hatchGrid_{};
  QLabel* zoneNodes_{};
  QCheckBox *zoneCutout_{}, *maskOnly_{}, *hatched_{};
  QRadioButton *hatchOutline_{}, *hatchSelf_{};
  // text page
  QLineEdit* text_{};
  NumberField *textHeight_{}, *textAngle_{};
  QCheckBox *mirrorH_{}, *mirrorV_{}, *textCutout_{};
  QButtonGroup *style_{}, *weight_{};
  QLabel* thickness_{};
  // SMD page
  NumberField *smdX_{}, *smdY_{}, *smdSizeX_{}, *smdSizeY_{};
  QCheckBox* smdThermal_{};
  QWidget* smdThermalPanel_{};
  QSlider* smdSpokeWidth_{};
  QLabel* smdSpokeLabel_{};
  std::array<QToolButton*, 8> smdSpokes_{};
  // circle page
  NumberField *circleX_{}, *circleY_{}, *diameter_{}, *circleWidth_{}, *startAngle_{}, *stopAngle_{};
  QCheckBox *filled_{}, *circleCutout_{};
  QLabel* filledNote_{};
  // board page
  NumberField *boardWidth_{}, *boardHeight_{};
  QLineEdit* boardName_{};
  QLabel* area_{};
  QCheckBox* multilayer_{};
  // the net of each copper layer's plane: C1, C2, I1, I2, with their captions
  std::array<class PlaneNetBox*, 4> planeNets_{};
  std::array<QLabel*, 4> planeNetCaptions_{};
};

}  // namespace tracora
