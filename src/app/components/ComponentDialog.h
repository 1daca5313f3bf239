// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The component dialog (TBezWertDlg): labels, their look and visibility,
// the pick-and-place data, automatic label placement, breaking up, and
// applying changes to several selected components. Created once, it keeps
// whether the pick-and-place section is open; it always opens with the ID
// focused.

#include <QDialog>
#include <array>
#include <memory>
#include <optional>

#include "editor/ComponentSession.h"
#include "model/Texts.h"
#include "platform/Prompts.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace tracora {

class ComponentDialog : public QDialog {
  Q_OBJECT

 public:
  // The result after a break-up (besides Accepted and Rejected).
  static constexpr int BrokenUp = 2;

  ComponentDialog(Language language, Prompts& prompts, QWidget* parent = nullptr);
  ~ComponentDialog() override;

  // Opens on a component of the board inside the caller's change; the
  // break-up button only for an existing component.
  void open(BoardChange& change, std::uint16_t n, bool breakUpAllowed, const StrokeGenerator& strokes);
  // Opens on another list (a macro's): no break-up.
  void open(ObjectList& list, const StrokeGenerator& strokes);
  // Presets the two "Visible" boxes (a macro drop) and applies them.
  void presetVisibility(bool id, bool value);

  // The state of the boxes when the dialog was last closed with OK.
  bool idVisibleDefault() const { return idVisibleDefault_; }
  bool valueVisibleDefault() const { return valueVisibleDefault_; }
  void setVisibilityDefaults(bool id, bool value) {
    idVisibleDefault_ = id;
    valueVisibleDefault_ = value;
  }

  ComponentSession* session() { return session_.get(); }

  void accept() override;
  void reject() override;
  // "Disintegrate Component" after the question.
  void breakUp();

 signals:
  // A live edit changed the labels or the placement data: repaint.
  void liveChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  void fill();
  void lookChanged(QWidget* source);
  void placementChanged(QWidget* source);
  void highlight(QWidget* control);
  LabelLook lookFromControls(bool* refused);
  PlacementFields placementFromControls() const;
  bool askApplyToAll();
  void setPlacementEnabled(bool on);
  void toggleExpanded();

  Language language_;
  Prompts& prompts_;
  std::unique_ptr<ComponentSession> session_;
  bool initialising_ = false;
  bool expanded_ = false;
  bool idVisibleDefault_ = true;
  bool valueVisibleDefault_ = true;
  std::array<bool, 2> labelsTyped_{};  // ID, value typed into since the dialog opened

  QLineEdit* id_ = nullptr;
  QLineEdit* value_ = nullptr;
  QDoubleSpinBox* height_ = nullptr;
  QComboBox* style_ = nullptr;
  QComboBox* weight_ = nullptr;
  QComboBox* idLayer_ = nullptr;
  QComboBox* valueLayer_ = nullptr;
  QCheckBox* idVisible_ = nullptr;
  QCheckBox* valueVisible_ = nullptr;
  QPushButton* align_ = nullptr;
  QCheckBox* usePlacement_ = nullptr;
  QDoubleSpinBox* rotation_ = nullptr;
  QLineEdit* package_ = nullptr;
  QLineEdit* comment_ = nullptr;
  QRadioButton* copper_ = nullptr;
  QRadioButton* silk_ = nullptr;
  QRadioButton* both_ = nullptr;
  QDoubleSpinBox* offsetX_ = nullptr;
  QDoubleSpinBox* offsetY_ = nullptr;
  QPushButton* zeroOffset_ = nullptr;
  QPushButton* breakUp_ = nullptr;
  QToolButton* expand_ = nullptr;
  QWidget* placementBox_ = nullptr;
  std::vector<QPushButton*> angleButtons_;
  QString lastId_, lastValue_;  // the accepted texts, restored after a refusal
};

}  // namespace tracora
