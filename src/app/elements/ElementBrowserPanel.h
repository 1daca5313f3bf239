// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The element browser "TSelector": the elements of one kind grouped by a
// size; choosing a group or some of its elements selects them on the board
// and zooms to them. Changes of the board turn it grey until the pointer
// comes back, when it is built anew with the previous choice restored.

#include <QWidget>

#include "editor/ElementBrowser.h"
#include "editor/Editor.h"

class QComboBox;
class QLabel;
class QSettings;
class QSlider;
class QTreeWidget;

namespace tracora {

class ElementBrowserPanel : public QWidget {
  Q_OBJECT
 public:
  ElementBrowserPanel(Editor& editor, Language language, std::function<bool()> mil, QWidget* parent = nullptr);

  void readSettings(QSettings& ini);
  void writeSettings(QSettings& ini) const;

  // The board changed: grey until rebuilt.
  void markStale();
  bool stale() const { return stale_; }
  // Builds the tree anew from the active board, keeping the choice.
  void rebuild();

 signals:
  // Zoom so that the rectangle fills `percent` of the view.
  void zoomRequested(const tracora::Rect& selection, int percent);

 protected:
  void enterEvent(QEnterEvent* event) override;

 private:
  void fillSortings();
  void selectionChanged();
  void zoom();
  void showStale(bool stale);

  Editor& editor_;
  Language language_;
  std::function<bool()> mil_;
  QComboBox* type_;
  QComboBox* sorting_;
  QComboBox* layers_;
  QTreeWidget* tree_;
  QLabel* count_;
  QSlider* autoZoom_;
  bool stale_ = true;
  bool busy_ = false;
};

}  // namespace tracora

Q_DECLARE_METATYPE(tracora::Rect)
