// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The design rule check panel (TDRC_Dlg): the checks and their limits, the
// two runs (whole board, visible window), the list of findings and their
// markers over the board.

#include <QWidget>
#include <functional>
#include <vector>

#include "checks/DesignRuleCheck.h"
#include "view/ColourScheme.h"
#include "view/ScreenTransform.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QImage;

namespace tracora {

class DrcPanel : public QWidget {
  Q_OBJECT

 public:
  DrcPanel(Language language, QWidget* parent = nullptr);
  ~DrcPanel() override;

  DrcSettings settings() const;
  void setSettings(const DrcSettings& settings);
  // Shows the limits in mil instead of mm (the stored values stay units).
  void setMil(bool mil);
  void setColourScheme(const ColourScheme& scheme);

  // The board under test (the active one), asked for at every use.
  void setBoardSource(std::function<const Board*()> source) { board_ = std::move(source); }
  // A number that changes with every edit of the boards (Editor::edits).
  void setEditCount(std::function<std::uint64_t()> count) { edits_ = std::move(count); }
  // The boards may have changed: a verdict older than the last edit is
  // marked out of date.
  void boardsMayHaveChanged();
  bool outOfDate() const { return outOfDate_; }
  // The area "Window..." checks: the visible part of the board.
  void setVisibleArea(std::function<Rect()> area) { visibleArea_ = std::move(area); }

  // Runs the checks switched on over the area (RunDrc); Esc cancels.
  void run(const Rect& area);
  void checkWholeBoard();
  void checkVisibleWindow();
  void clearEntries();
  const std::vector<DrcEntry>& entries() const { return entries_; }
  std::vector<size_t> selectedEntries() const;
  void selectAllEntries();
  bool cancelled() const { return cancelled_; }

  // Draws the markers of the selected entries, hatched in the colour of
  // layer O, through the transform.
  void paintMarkers(QImage& picture, const ScreenTransform& t) const;

  // The marker of an entry widened for zooming (2 x its width on each
  // side), clipped to the board; nothing when smaller than 0.5 mm.
  static std::optional<Rect> zoomRect(const DrcEntry& entry, const BoardHeader& header);

 signals:
  // The selected markers changed: repaint the board.
  void markersChanged();
  // A double-click asks to zoom to a finding (board rectangle, units).
  void zoomRequested(tracora::Rect area);
  void closeRequested();

 private:
  class Progress;
  void fillList();

  Language language_;
  std::function<const Board*()> board_;
  std::function<Rect()> visibleArea_;
  std::function<std::uint64_t()> edits_;
  std::uint64_t checkedAt_ = 0;
  bool checked_ = false;
  bool outOfDate_ = false;
  ColourScheme scheme_ = ColourScheme::standard();
  bool mil_ = false;
  std::vector<DrcEntry> entries_;
  bool cancelled_ = false;
  bool running_ = false;

  struct Check {
    QCheckBox* box = nullptr;
    QDoubleSpinBox* value = nullptr;
  };
  std::vector<Check> checks_;
  // The limits in units: what the user typed, or what was set; showing them
  // in mil does not round them.
  std::vector<std::int32_t> units_;
  bool showing_ = false;
  QListWidget* list_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* caption_ = nullptr;  // the verdict
  QPushButton* complete_ = nullptr;
  QPushButton* window_ = nullptr;
  QPushButton* selectAll_ = nullptr;
};

}  // namespace tracora
