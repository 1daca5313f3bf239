// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The component list (TBTList): one row per component of the active board,
// sorted by ID, with number, ID, value, side, rotation, package and
// comment. Selecting a row selects the component; ID and value are edited
// in place (one undo step each); a double-click opens the component dialog.

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <vector>

#include "editor/Components.h"
#include "platform/Prompts.h"

class QCheckBox;
class QSettings;
class QTableView;
class QToolButton;
class QPushButton;

namespace tracora {

class ComponentListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  ComponentListModel(Language language, QObject* parent = nullptr);

  void setEntries(std::vector<ComponentEntry> entries);
  const std::vector<ComponentEntry>& entries() const { return entries_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 7; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // A committed cell edit: (component, value text?, new text). Returns
  // whether it was taken.
  std::function<bool(std::uint16_t, bool, const QString&)> editCommitted;

 private:
  Language language_;
  std::vector<ComponentEntry> entries_;
};

class ComponentListPanel : public QWidget {
  Q_OBJECT

 public:
  ComponentListPanel(Editor& editor, Prompts& prompts, Language language, QWidget* parent = nullptr);

  // Rebuilds the rows from the active board (only while shown, unless forced).
  void rebuild(bool force = false);
  // Marks the row of the completely selected component, or none.
  void followSelection();
  ComponentListModel& model() { return model_; }
  QTableView* table() const { return table_; }
  // The row of a component in the sorted list, or -1.
  int rowOf(std::uint16_t component) const;
  void setStrokeGenerator(StrokeGenerator strokes) { strokes_ = std::move(strokes); }

  void readSettings(QSettings& ini);
  void writeSettings(QSettings& ini) const;
  // The sum of (width + 1) over the shown columns.
  int optimalWidth() const;

 signals:
  // Double-click on a row: the window opens the component dialog.
  void editComponent(std::uint16_t component);
  // The panel asks to be this wide ("fit width").
  void widthRequested(int width);
  void exportRequested(const std::vector<ComponentEntry>& entries);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void applyColumns();
  void rowActivated(const QModelIndex& index);

  Editor& editor_;
  Prompts& prompts_;
  Language language_;
  ComponentListModel model_;
  QTableView* table_ = nullptr;
  std::vector<QCheckBox*> columnBoxes_;  // columns 0, 3, 4, 5, 6
  std::array<int, 7> widths_{24, 46, 46, 34, 40, 62, 70};
  QToolButton* fit_ = nullptr;
  StrokeGenerator strokes_;
  bool following_ = false;
};

}  // namespace tracora
