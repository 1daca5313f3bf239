// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The autorouter panel (TAutoRouter): track width, minimum distance, whether
// the routing grid follows the editor grid, the routing grid it gives and
// the status of the last route in the progress bar.

#include <QRectF>
#include <QWidget>
#include <cstdint>

#include "checks/AutoRouter.h"
#include "model/Texts.h"
#include "settings/RouteSettingsIni.h"
#include "view/GridValue.h"

class QCheckBox;
class QLabel;
class QProgressBar;

namespace tracora {

class LengthSpin;

// "Route all", the button's and the menu item's caption.
QString routeAllCaption(Language language);

// The status texts of the progress bar.
QString routeStatusText(RouteStatus status, Language language);

class AutoRouterPanel : public QWidget {
  Q_OBJECT
 public:
  explicit AutoRouterPanel(Language language, QWidget* parent = nullptr);
  ~AutoRouterPanel() override;

  AutoRouterSettings settings() const;
  void setSettings(const AutoRouterSettings& s);
  void setUnit(LengthUnit unit);
  // The editor grid (units) the routing grid follows; refreshes the label.
  void setEditorGrid(double gridUnits);
  // The routing grid pitch g (units): RouterGrid.
  double routerGrid() const;
  // What a route reads: w, d (rounded to units), g and the grid option
  // (routeSettingsFrom, as headless Route all).
  RouteSettings routeSettings() const;
  // Refreshes the grid label L_Raster: ShowGrid.
  void showGrid();
  // One blank and the text as the caption of Progress1: SetStatus.
  void setStatus(const QString& text);
  void setStatus(RouteStatus status) { setStatus(routeStatusText(status, language_)); }
  QString status() const;

  // The progress of a search and its cancellation by Esc; while a route
  // runs, mouse and key input is dropped.
  PlaneProgress& progress();
  void beginRoute();
  // Route all: the progress shows "routed 37 of 52" instead of a share.
  void beginRouteAll();
  void endRoute();

 signals:
  void closeRequested();
  // The button "Route all".
  void routeAllRequested();
  // The part of the board the running search covers (board units, y up);
  // an empty rectangle once the search has ended.
  void searchAreaChanged(const QRectF& area);
  void helpRequested();

 private:
  class Progress;
  Language language_;
  LengthUnit unit_ = LengthUnit::Mm;
  double editorGrid_ = 12700;
  LengthSpin* width_ = nullptr;
  LengthSpin* distance_ = nullptr;
  QCheckBox* raster_ = nullptr;
  QLabel* gridLabel_ = nullptr;
  QProgressBar* bar_ = nullptr;
  Progress* progress_ = nullptr;
  bool routing_ = false;
  bool counting_ = false;
};

}  // namespace tracora
