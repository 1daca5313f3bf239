// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/drc/AutoRouterPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/widgets/PanelWidgets.h"
#include "app/canvas/toolpanel/LengthSpin.h"
#include "editor/RouteAllCommand.h"
#include "model/Rounding.h"
#include "model/Units.h"

namespace tracora {

QString routeAllCaption(Language l) { return textIn(l, "Alle verlegen", "Route all", "Tout router"); }

// Each RouteStatus has its case; a value outside the listed ones falls through to an empty string.
QString routeStatusText(RouteStatus status, Language l) {
  switch (status) {
    case RouteStatus::Ready: return textIn(l, "Bereit", "Ready", "Prêt");
    case RouteStatus::Analyzing: return textIn(l, "Analysiere...", "Analyzing...", "Analyse...");
    case RouteStatus::GridTooFine: return textIn(l, "Raster zu fein", "Grid too fine", "Grille trop fin");
    case RouteStatus::NotFound: return textIn(l, "Kein Weg gefunden", "Not found", "Non trouvé");
    case RouteStatus::Successful: return textIn(l, "Erfolgreich", "Successful", "Routage OK");
    case RouteStatus::Resolved: return textIn(l, "Autoroute aufgelöst", "Autoroute resolved", "Routage annulé");
  }
  return {};
}

// Shows the searched share on the bar; while a route runs it drops mouse
// and key input, and Esc cancels (the key press is used up here).
class AutoRouterPanel::Progress : public QObject, public RouteProgress {
 public:
  // Holds a reference to the panel and has no Qt parent, so the panel's destructor ends and
  // deletes it.
  explicit Progress(AutoRouterPanel& panel) : panel_(panel) {}
  // Cancellation is reset for every route; active_ keeps a repeated begin from installing the
  // application-wide filter twice and lets end remove it just once.
  void begin() {
    cancelled_ = false;
    if (!active_) qApp->installEventFilter(this);
    active_ = true;
  }
  void end() {
    if (active_) qApp->removeEventFilter(this);
    active_ = false;
  }
  void progress(size_t done, size_t total) override {
    // done is clamped to total so the bar never passes 100, and a total of zero gives 0 instead of
    // a division by zero: 37 of 52 gives 3700 / 52 = 71, and 60 of 52 gives 100.
    const int p = total ? int(std::min(done, total) * 100 / total) : 0;
    panel_.bar_->setValue(p);
    // counting_ is set only by beginRouteAll, so Route all shows the routed count and a single
    // route shows the percentage.
    panel_.setStatus(panel_.counting_ ? routedCountText(done, total, panel_.language_)
                                      : QString::number(p) + QLatin1Char('%'));
    // The route runs in the GUI thread, so this event pass is what lets repaints and the Esc key
    // arrive. It happens only between begin and end, so a report made outside a route does not
    // re-enter the event loop.
    if (active_) QCoreApplication::processEvents();
  }
  bool cancelled() override { return cancelled_; }
  // Shown on the canvas at the next paint, which progress() lets happen.
  void searchArea(const std::optional<RouteSearchArea>& area) override {
    // The rectangle is built from its two corners, minimum first; no area gives a null QRectF,
    // which is empty.
    emit panel_.searchAreaChanged(area ? QRectF(QPointF(area->minX, area->minY), QPointF(area->maxX, area->maxY))
                                       : QRectF());
  }

 protected:
  // Every key press is swallowed, and only Esc also cancels. Releases, mouse, wheel and shortcut
  // events are dropped too. Everything else, paint events included, passes on, so the bar and the
  // canvas still repaint during a route.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) cancelled_ = true;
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
  AutoRouterPanel& panel_;
  bool cancelled_ = false;
  bool active_ = false;
};

AutoRouterPanel::AutoRouterPanel(Language language, QWidget* parent) : QWidget(parent), language_(language) {
  setObjectName(QStringLiteral("TAutoRouter"));
  setWindowTitle(QStringLiteral("Autorouter"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("Panel1"));
  outer->addWidget(content);
  auto* layout = new QVBoxLayout(content);

  auto* head = new QHBoxLayout;
  head->addWidget(boldLabel(QStringLiteral("Autorouter")));
  head->addStretch();
  auto* help = flatButton("SB_Help", QStringLiteral("?"));
  connect(help, &QToolButton::clicked, this, &AutoRouterPanel::helpRequested);
  head->addWidget(help);
  auto* close = flatButton("SB_Close", QStringLiteral("×"));
  connect(close, &QToolButton::clicked, this, &AutoRouterPanel::closeRequested);
  head->addWidget(close);
  layout->addLayout(head);

  // Route all and its status come first, the settings below them: in a
  // dock area shared with other panels the button then shows whole even
  // where the panel's lower rows have to scroll.
  auto* grid = new QGridLayout;
  // Places a named label in column 0 of the given row.
  auto label = [&](const char* name, const QString& text, int row) {
    auto* l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    grid->addWidget(l, row, 0);
    return l;
  };
  auto spin = [&](const char* name, int row) {
    // The range is the autorouter's length limits converted to mm, with 2 decimals and a step of
    // 0.01. Each edit refreshes the grid label because the routing grid is derived from these
    // settings.
    auto* s = new LengthSpin(kAutoRouterMinLength / kUnitsPerMm, kAutoRouterMaxLength / kUnitsPerMm, 2, 0.01);
    s->setObjectName(QLatin1String(name));
    grid->addWidget(s, row, 1);
    connect(s, &LengthSpin::unitsEdited, this, [this](qint64) { showGrid(); });
    return s;
  };
  auto* routeAll = new QPushButton(routeAllCaption(language));
  routeAll->setObjectName(QStringLiteral("B_RouteAll"));
  routeAll->setToolTip(textIn(language, "Alle offenen Verbindungen der Platine (oder der Auswahl) verlegen; Esc hält an",
                              "Route every open connection of the board (or of the selection); Esc stops",
                              "Router toutes les connexions ouvertes de la platine (ou de la sélection) ; Échap arrête"));
  connect(routeAll, &QPushButton::clicked, this, &AutoRouterPanel::routeAllRequested);
  grid->addWidget(routeAll, 0, 0, 1, 2);
  label("Label4", textIn(language, "Status:", "Status:", "Statut:"), 1);
  bar_ = new QProgressBar;
  bar_->setObjectName(QStringLiteral("Progress1"));
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(true);
  grid->addWidget(bar_, 1, 1);
  label("Label1", textIn(language, "Breite der Leiterbahn:", "Track width:", "Epaisseur de piste:"), 2);
  width_ = spin("SE_AutoWidth", 2);
  label("Label2", textIn(language, "Mindestabstand:", "Minimum distance:", "Distance minimum:"), 3);
  distance_ = spin("SE_AutoAbstand", 3);
  raster_ = new QCheckBox(
      textIn(language, "Orientierung am aktuellen Raster", "Orientate on current grid", "Orientation sur la grille courante"));
  raster_->setObjectName(QStringLiteral("CB_Raster"));
  grid->addWidget(raster_, 4, 0, 1, 2);
  connect(raster_, &QCheckBox::toggled, this, [this] { showGrid(); });
  label("Label3", textIn(language, "Raster für Autoroute:", "Grid for Autoroute:", "Grille par autorouteur:"), 5);
  gridLabel_ = new QLabel;
  gridLabel_->setObjectName(QStringLiteral("L_Raster"));
  grid->addWidget(gridLabel_, 5, 1);
  layout->addLayout(grid);
  layout->addStretch();

  // Created after every widget exists. setSettings with defaults then fills the spins and calls
  // showGrid, which needs gridLabel_.
  progress_ = new Progress(*this);
  setSettings({});
  setStatus(RouteStatus::Ready);
}

AutoRouterPanel::~AutoRouterPanel() {
  // Removes the application-wide filter if a route is still running before the Progress object is
  // freed.
  progress_->end();
  delete progress_;
}

AutoRouterSettings AutoRouterPanel::settings() const {
  // The spins' 64-bit units are narrowed to the 32-bit fields of the settings.
  return {std::int32_t(width_->units()), std::int32_t(distance_->units()), raster_->isChecked()};
}

void AutoRouterPanel::setSettings(const AutoRouterSettings& s) {
  width_->setUnits(s.width);
  distance_->setUnits(s.distance);
  // Blocking toggled keeps its connection from calling showGrid halfway through; showGrid runs
  // once below with all three values set.
  const QSignalBlocker block(raster_);
  raster_->setChecked(s.onEditorGrid);
  showGrid();
}

void AutoRouterPanel::setUnit(LengthUnit unit) {
  unit_ = unit;
  width_->setUnit(unit);
  distance_->setUnit(unit);
  showGrid();
}

void AutoRouterPanel::setEditorGrid(double gridUnits) {
  editorGrid_ = gridUnits;
  showGrid();
}

double AutoRouterPanel::routerGrid() const { return routeSettings().pitch; }

RouteSettings AutoRouterPanel::routeSettings() const { return routeSettingsFrom(settings(), editorGrid_); }

void AutoRouterPanel::showGrid() {
  const double mm = routerGrid() / kUnitsPerMm;
  QString text;
  if (unit_ == LengthUnit::Mm) {
    // mm keeps 5 decimals, rounded half to even; 'g' with 8 digits drops trailing zeros.
    text = QString::number(roundHalfEven(mm * 1e5) / 1e5, 'g', 8) + QStringLiteral(" mm");
  } else {
    const double mil = mm * kUnitsPerMm / kUnitsPerMil;
    // Above 10 mil two decimals are kept, at or below three: 12.3456 mil becomes 1234.56, rounds
    // to 1235 and shows as 12.35 mil.
    const double scale = mil > 10 ? 1e2 : 1e3;
    text = QString::number(roundHalfEven(mil * scale) / scale, 'g', 8) + QStringLiteral(" mil");
  }
  gridLabel_->setText(text);
}

// The leading blank is part of the format, so status() returns it as well.
void AutoRouterPanel::setStatus(const QString& text) { bar_->setFormat(QLatin1Char(' ') + text); }

QString AutoRouterPanel::status() const { return bar_->format(); }

PlaneProgress& AutoRouterPanel::progress() { return *progress_; }

void AutoRouterPanel::beginRoute() {
  // Only the first beginRoute takes effect, so the override cursor is pushed once and endRoute's
  // single restore keeps the cursor stack balanced.
  if (routing_) return;
  routing_ = true;
  bar_->setValue(0);
  progress_->begin();
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void AutoRouterPanel::beginRouteAll() {
  beginRoute();
  // Set after beginRoute, so the count text also applies when a route was already running.
  counting_ = true;
}

void AutoRouterPanel::endRoute() {
  // counting_ is cleared even when no route was running, so a stray count mode never carries over
  // to the next single route.
  counting_ = false;
  if (!routing_) return;
  routing_ = false;
  progress_->end();
  // The bar is filled at the end of every route, whether it succeeded, failed or was cancelled;
  // the status text tells which.
  bar_->setValue(100);
  QApplication::restoreOverrideCursor();
}

}  // namespace tracora
