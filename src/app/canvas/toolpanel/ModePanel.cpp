// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/toolpanel/ModePanel.h"

#include <QAction>
#include <cmath>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/widgets/PlaneNetBox.h"
#include "app/window/MainWindow.h"
#include "app/window/UiText.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/toolpanel/KeyPanel.h"
#include "app/canvas/toolpanel/LayerButtonTexts.h"
#include "app/canvas/toolpanel/ToolValueTexts.h"
#include "app/canvas/toolpanel/LengthSpin.h"
#include "app/canvas/ModeCursors.h"
#include "app/canvas/toolpanel/PadGlyph.h"
#include "app/canvas/toolpanel/SnapButtons.h"
#include "app/canvas/toolpanel/SpinKnob.h"
#include "editor/ConnectionTools.h"
#include "editor/ElementBrowser.h"
#include "editor/HelpLine.h"
#include "editor/LayerKeys.h"
#include "editor/ModeController.h"
#include "editor/ModeHotkeys.h"
#include "editor/PickElement.h"
#include "editor/Selection.h"
#include "editor/SolderMask.h"
#include "editor/ToolValueEdits.h"
#include "editor/TransformCommands.h"
#include "settings/RouteSettingsIni.h"
#include "view/LayerGlyph.h"

namespace tracora {

namespace {

// Ties a mouse mode to the object name of its tool bar action and to the caption's text id.
struct ModeButton {
  MouseMode mode;
  const char* name;
  TextId caption;
};

// In the order of the tool panel.
constexpr ModeButton kModeButtons[] = {
    {MouseMode::Standard, "SB_Standard", TextId::ModeEdit},
    {MouseMode::Zoom, "SB_Zoom", TextId::ModeZoom},
    {MouseMode::Track, "SB_Line", TextId::ModeTrack},
    {MouseMode::Pad, "SB_Circle", TextId::ModePad},
    {MouseMode::SmdPad, "SB_SMDPad", TextId::ModeSmdPad},
    {MouseMode::Circle, "SB_Ring", TextId::ModeCircle},
    {MouseMode::Rectangle, "SB_Rechteck", TextId::ModeRectangle},
    {MouseMode::Zone, "SB_Polygon", TextId::ModeZone},
    {MouseMode::SpecialShape, "SB_Vieleck", TextId::ModeSpecialForm},
    {MouseMode::Text, "SB_LineText", TextId::ModeText},
    {MouseMode::Connection, "SB_Connect", TextId::ModeConnection},
    {MouseMode::Autoroute, "SB_AutoRoute", TextId::ModeAutoroute},
    {MouseMode::Test, "SB_Test", TextId::ModeTest},
    {MouseMode::Measure, "SB_Messen", TextId::ModeMeasure},
    {MouseMode::PhotoView, "SB_RealAnsicht", TextId::ModePhotoview},
    {MouseMode::SolderMask, "SB_Loetstopp", TextId::ModeSolderMask},
};

// Indexed by layer code minus one, like activeButtons_ and visibleButtons_.
constexpr TextId kLayerNames[] = {TextId::LayerC1, TextId::LayerS1, TextId::LayerC2, TextId::LayerS2,
                                  TextId::LayerI1, TextId::LayerI2, TextId::LayerO};

// "Caption|Hint": the tool tip is the hint, or the caption when there is none.
QString hintOf(const QString& text) {
  // Example: "Ground|Fill plane" gives "Fill plane", "Ground|" gives "Ground", and a text without
  // a bar is returned whole.
  const int bar = text.indexOf(QLatin1Char('|'));
  if (bar < 0) return text;
  const QString hint = text.mid(bar + 1);
  return hint.isEmpty() ? text.left(bar) : hint;
}

}  // namespace

ModePanel::ModePanel(MainWindow& window, DrawingArea& area, CanvasEditing& editing)
    : QObject(&area), window_(window), area_(area), editing_(editing), language_(window.language()) {
  // Four rows, so that a window 1366 pixels wide shows every control and
  // none goes into an overflow menu: the modes; the file and panel
  // commands; the edit commands with the tool values; the layers with the
  // ground plane and the snap buttons.
  QToolBar* tools = window.toolPanel();
  auto* modes = new QToolBar(t(TextId::ToolPanelTitle), &window);
  modes->setObjectName(QStringLiteral("P_Modes"));
  modes->setMovable(false);
  // The modes bar is inserted before the existing tool panel, and the break after it puts the
  // modes on a row of their own.
  window.insertToolBar(tools, modes);
  window.insertToolBarBreak(tools);
  buildModeButtons(*modes);
  // If the edit tool bar exists, it starts a new row; the tool values bar added next joins that
  // row.
  if (auto* edit = window.findChild<QToolBar*>(QStringLiteral("ToolBar1"))) window.insertToolBarBreak(edit);
  auto* values = new QToolBar(t(TextId::ToolPanelTitle), &window);
  values->setObjectName(QStringLiteral("P_ToolValues"));
  values->setMovable(false);
  window.addToolBar(values);
  buildToolValues(*values);
  buildFavourites(*values);
  auto* layers = new QToolBar(t(TextId::ToolPanelTitle), &window);
  layers->setObjectName(QStringLiteral("GP_Layer"));
  layers->setMovable(false);
  // A break before the layers bar makes it the last row.
  window.addToolBarBreak();
  window.addToolBar(layers);
  buildLayerPanel(*layers);
  buildGroundPlanePanel(*layers);
  // The snap buttons go on the end of the layers row.
  addSnapButtons(*layers, window, editing);

  helpLine_ = new QLabel(window.statusBar());
  helpLine_->setObjectName(QStringLiteral("L_Hilfetext"));
  // Stretch 1 lets the help line take the free width. The key panel follows it, and the active
  // layer note stays at the right as a permanent widget.
  window.statusBar()->addWidget(helpLine_, 1);
  keyPanel_ = new KeyPanel(area.canvas(), window.editor(), editing, language_, window.statusBar());
  window.statusBar()->addWidget(keyPanel_);
  activeLayerNote_ = new QLabel(window.statusBar());
  activeLayerNote_->setObjectName(QStringLiteral("L_ActiveLayer"));
  window.statusBar()->addPermanentWidget(activeLayerNote_);
  // Viewport double clicks reach eventFilter, which may take sizes from the selection.
  area.canvas().QAbstractScrollArea::viewport()->installEventFilter(this);

  // The solder mask reset is wired only if the menu bar has that action.
  if (QAction* reset = window.menuBar()->findChild<QAction*>(QStringLiteral("M_ResetSolderMask"))) {
    reset->setEnabled(true);
    connect(reset, &QAction::triggered, this, &ModePanel::resetSolderMaskAsked);
  }

  // This is an assignment, so this panel is the only listener of stateChanged.
  editing.stateChanged = [this] { sync(); };
  // Appended to the editor's list, so the tool values are re-read whenever the editor asks for
  // them.
  window.editor().refresh.toolValues.push_back([this] { syncToolValues(); });
  connect(&window, &MainWindow::settingsChanged, this, &ModePanel::takeSettings);
  connect(&window, &MainWindow::writingSettings, this, [this](QSettings&) { keepSettings(); });
  connect(&area, &DrawingArea::unitChanged, this, [this](LengthUnit unit) {
    // Each spin keeps its units_; only the shown number, range, step and suffix change.
    for (LengthSpin* s : {clearance_, trackWidth_, padOuter_, padDrill_, smdX_, smdY_}) s->setUnit(unit);
  });
  // takeSettings loads the stored values first, sync then sets the buttons, and syncToolValues
  // lets a selection override the plain tool values.
  takeSettings();
  sync();
  syncToolValues();
  // Lets ENTER in any length field commit the value and return the focus to the board.
  for (LengthSpin* spin : {clearance_, trackWidth_, padOuter_, padDrill_, smdX_, smdY_}) spin->installEventFilter(this);
}

QString ModePanel::t(TextId id) const { return uiText(id, language_); }

QAction* ModePanel::modeAction(MouseMode mode) const {
  // Returns nullptr for a mode that has no button.
  const auto it = modeActions_.find(mode);
  return it == modeActions_.end() ? nullptr : it->second;
}

void ModePanel::buildModeButtons(QToolBar& bar) {
  bar.addSeparator();
  modeGroup_ = new QActionGroup(this);
  // Exclusive, so checking one mode's action unchecks the previous one.
  modeGroup_->setExclusive(true);
  for (const ModeButton& b : kModeButtons) {
    QAction* a = bar.addAction(t(b.caption));
    a->setObjectName(QString::fromLatin1(b.name));
    a->setCheckable(true);
    modeGroup_->addAction(a);
    modeActions_[b.mode] = a;
    const MouseMode mode = b.mode;
    connect(a, &QAction::triggered, this, [this, mode] {
      // The photo view's button leaves it again.
      if (mode == MouseMode::PhotoView && window_.editor().mode == MouseMode::PhotoView) {
        chooseMode(MouseMode::Standard);
        return;
      }
      // Modes that open a dialog first show their button pressed.
      if (mode == MouseMode::Text || mode == MouseMode::SpecialShape)
        QTimer::singleShot(10, this, [this, mode] { chooseMode(mode); });
      else
        chooseMode(mode);
    });
  }
  // The pad button's menu: the pad shapes and the via option.
  auto* padMenu = new QMenu(&bar);
  padMenu->setObjectName(QStringLiteral("LAForm_Popup"));
  auto* shapes = new QActionGroup(padMenu);
  // Pad forms 1 to 9 fill shapeActions_[form - 1], with form 1 checked at the start.
  for (int form = 1; form <= 9; ++form) {
    QAction* a = padMenu->addAction(QPixmap::fromImage(padShapeGlyph(form, false)), padShapeName(form, language_));
    a->setObjectName(QStringLiteral("LAForm%1").arg(form));
    a->setCheckable(true);
    a->setChecked(form == 1);
    shapes->addAction(a);
    shapeActions_[size_t(form - 1)] = a;
    connect(a, &QAction::triggered, this, [this, form] {
      // Ignored while the panel is setting its own controls.
      if (syncing_) return;
      window_.editor().settings.padForm = std::uint8_t(form);
      // The form is stored in the settings, applyToolValue is told that PadForm changed, and
      // re-reading updates the checks and the pad glyph.
      tracora::applyToolValue(window_.editor(), ToolValue::PadForm);
      syncToolValues();
    });
  }
  padMenu->addSeparator();
  viaAction_ = padMenu->addAction(t(TextId::ViaOption));
  viaAction_->setObjectName(QStringLiteral("Durchkontaktierung1"));
  viaAction_->setCheckable(true);
  // toggled also fires when syncToolValues sets the check from the selection. The syncing_ guard
  // keeps that from being written back into the settings.
  connect(viaAction_, &QAction::toggled, this, [this](bool on) {
    if (syncing_) return;
    window_.editor().settings.via = on;
    tracora::applyToolValue(window_.editor(), ToolValue::Via);
    syncToolValues();
  });
  modeAction(MouseMode::Pad)->setMenu(padMenu);
  // The shape glyph beside the caption; the arrow opens the menu at once,
  // a click on the button itself chooses the mode.
  if (auto* padButton = qobject_cast<QToolButton*>(bar.widgetForAction(modeAction(MouseMode::Pad)))) {
    padButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    padButton->setPopupMode(QToolButton::MenuButtonPopup);
  }
  // The rectangle button's menu: a closed track or a zone.
  auto* rectMenu = new QMenu(&bar);
  rectMenu->setObjectName(QStringLiteral("Popup_Rechteck"));
  auto* kinds = new QActionGroup(rectMenu);
  QAction* asTrack = rectMenu->addAction(t(TextId::RectangleKindTrack));
  rectangleZone_ = rectMenu->addAction(t(TextId::RectangleKindZone));
  // Both kinds are in one exclusive group, so exactly one of them is checked.
  for (QAction* a : {asTrack, rectangleZone_}) {
    a->setCheckable(true);
    kinds->addAction(a);
  }
  asTrack->setChecked(true);
  // Only the zone action is watched: checking the track kind unchecks it and stores false.
  connect(rectangleZone_, &QAction::toggled, this, [this](bool on) { window_.editor().settings.rectangleAsZone = on; });
  modeAction(MouseMode::Rectangle)->setMenu(rectMenu);
  if (auto* rectButton = qobject_cast<QToolButton*>(bar.widgetForAction(modeAction(MouseMode::Rectangle))))
    rectButton->setPopupMode(QToolButton::MenuButtonPopup);
}

void ModePanel::buildToolValues(QToolBar& bar) {
  bar.addSeparator();
  Editor& editor = window_.editor();
  // Each length field is followed on the bar by its drag knob.
  const auto spin = [&](const char* name, double minMm, double maxMm, int decimals, double step) {
    auto* s = new LengthSpin(minMm, maxMm, decimals, step, &bar);
    s->setObjectName(QString::fromLatin1(name));
    s->setLook(LengthSpin::Look::Tool);
    bar.addWidget(s);
    bar.addWidget(addKnob(*s));
    return s;
  };
  // Limits are in mm: widths and drills may be 0, while outer diameters and SMD sizes start at
  // 0.05.
  trackWidth_ = spin("SE_Breite", 0, 99.99, 2, 0.05);
  padOuter_ = spin("SE_Aussen", 0.05, 99.99, 2, 0.05);
  padDrill_ = spin("SE_Innen", 0, 99.99, 2, 0.05);
  smdX_ = spin("SE_SMDPad_X", 0.05, 99.99, 2, 0.05);
  smdY_ = spin("SE_SMDPad_Y", 0.05, 99.99, 2, 0.05);
  // Swaps the SMD sides, of the tool and of the selected SMD pads.
  flipSmd_ = new QToolButton(&bar);
  flipSmd_->setObjectName(QStringLiteral("SE_FlipSMD"));
  flipSmd_->setText(QStringLiteral("\u21c4"));
  flipSmd_->setToolTip(textIn(language_, "SMD-Pad: X und Y tauschen", "SMD pad: swap X and Y",
                              "Pastille CMS : échanger X et Y"));
  bar.addWidget(flipSmd_);
  connect(flipSmd_, &QToolButton::clicked, this, [this] {
    flipSmdSizes(window_.editor());
    syncToolValues();
  });
  // value points to a ToolValues field, so one helper wires all five fields; an edit of
  // trackWidth_ lands in settings.trackWidth.
  const auto edited = [this](LengthSpin* s, std::int32_t ToolValues::*value) {
    connect(s, &LengthSpin::unitsEdited, this, [this, s, value](qint64 units) {
      if (syncing_) return;
      // The range tops out at 99.99 mm, which is 999900 units, so the value fits in 32 bits.
      window_.editor().settings.*value = std::int32_t(units);
      applyToolValue(s, units);
      // Lets a knob drag merge its edits into a single undo step.
      afterToolEdit();
    });
  };
  edited(trackWidth_, &ToolValues::trackWidth);
  edited(padOuter_, &ToolValues::padOuterDiameter);
  edited(padDrill_, &ToolValues::padDrillDiameter);
  edited(smdX_, &ToolValues::smdSizeX);
  edited(smdY_, &ToolValues::smdSizeY);
  (void)editor;
}

namespace {

// The ini section for each list. Pads and SMD pads share the key prefix "S" but live in different
// sections.
const char* sectionOf(FavouriteKind kind) {
  return kind == FavouriteKind::TrackWidth ? "L_POPUP" : kind == FavouriteKind::Pad ? "LA_POPUP" : "SMD_POPUP";
}

}  // namespace

void ModePanel::buildFavourites(QToolBar& bar) {
  // The lists: the defaults only when the section does not exist; bad
  // entries are left out.
  QSettings* ini = window_.settingsFile();
  // parse yields an optional. Keys are read from index 0 up to the first missing one, so with T0,
  // T1 and T3 present only T0 and T1 are read; an entry that fails to parse is skipped and reading
  // goes on.
  const auto read = [&](FavouriteKind kind, const char* prefix, auto parse, auto& list, auto defaults) {
    const QString section = QString::fromLatin1(sectionOf(kind));
    if (!ini || !ini->childGroups().contains(section)) {
      // No settings file at all also gives the defaults.
      list = defaults;
      return;
    }
    list.clear();
    for (int n = 0;; ++n) {
      const QString key = section + QStringLiteral("/%1%2").arg(QLatin1String(prefix)).arg(n);
      if (!ini->contains(key)) break;
      if (auto v = parse(ini->value(key).toString().toStdString())) list.push_back(*v);
    }
  };
  read(FavouriteKind::TrackWidth, "T", [](const std::string& t) { return parseTrackWidth(t); }, trackFavourites_,
       defaultTrackWidths());
  read(FavouriteKind::Pad, "S", [](const std::string& t) { return parseSizePair(t, FavouriteKind::Pad); },
       padFavourites_, defaultPadSizes());
  read(FavouriteKind::Smd, "S", [](const std::string& t) { return parseSizePair(t, FavouriteKind::Smd); },
       smdFavourites_, defaultSmdSizes());
  struct Button {
    const char* name;
    const char* menu;
    FavouriteKind kind;
  } buttons[] = {{"SB_LineContainer", "LinienPopup", FavouriteKind::TrackWidth},
                 {"SB_LoetaugenContainer", "LA_Popup", FavouriteKind::Pad},
                 {"SB_SMDContainer", "SMD_Popup", FavouriteKind::Smd}};
  // Each favourites button is a star that opens its menu on any click.
  for (const Button& b : buttons) {
    auto* button = new QToolButton(&bar);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setText(QStringLiteral("\u2605"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->setObjectName(QString::fromLatin1(b.menu));
    const FavouriteKind kind = b.kind;
    // The menu is rebuilt on every opening, so the unit, the current value and the list are up to
    // date.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, kind] { fillFavourites(menu, kind); });
    button->setMenu(menu);
    // Also filled once now, so the menu has entries before its first opening.
    fillFavourites(menu, kind);
    bar.addWidget(button);
  }
}

void ModePanel::fillFavourites(QMenu* menu, FavouriteKind kind) {
  // Old actions and their connections go along with the cleared entries.
  menu->clear();
  Editor& editor = window_.editor();
  const bool mil = area_.unit() == LengthUnit::Mil;
  // mil shows one decimal and mm two: 2540 units show as "10.0" mil or "0.25" mm.
  const auto shown = [mil](std::int32_t units) {
    return mil ? QString::number(units / 254.0, 'f', 1) : QString::number(units / 10000.0, 'f', 2);
  };
  const QString unit = mil ? QStringLiteral("mil") : QStringLiteral("mm");
  const auto caption = [&](std::int32_t a, std::optional<std::int32_t> b) {
    return b ? shown(a) + QStringLiteral("  x  ") + shown(*b) + QLatin1Char(' ') + unit
             : shown(a) + QStringLiteral("   ") + unit;
  };
  ToolValues& tv = editor.settings;
  QString last;
  const auto entry = [&](const QString& text, auto choose) {
    // Only adjacent equal captions collapse, because each is compared only with the one before it.
    if (text == last) return;  // equal captions show once
    last = text;
    connect(menu->addAction(text), &QAction::triggered, this, choose);
  };
  QAction* add = nullptr;
  QMenu* remove = nullptr;
  if (kind == FavouriteKind::TrackWidth) {
    for (std::int32_t w : trackFavourites_)
      entry(caption(w, std::nullopt), [this, w] {
        window_.editor().settings.trackWidth = w;
        applyToolValue(trackWidth_, w);
        syncToolValues();
      });
    menu->addSeparator();
    add = menu->addAction(QStringLiteral("+"));
    // Whether the current width may be added depends on the list and on the unit shown.
    add->setEnabled(canAddTrackWidth(trackFavourites_, tv.trackWidth, mil));
    connect(add, &QAction::triggered, this, [this, mil] {
      addTrackWidth(trackFavourites_, window_.editor().settings.trackWidth, mil);
      writeFavourites(FavouriteKind::TrackWidth);
    });
    remove = menu->addMenu(QStringLiteral("-"));
    for (size_t i = 0; i < trackFavourites_.size(); ++i)
      connect(remove->addAction(caption(trackFavourites_[i], std::nullopt)), &QAction::triggered, this, [this, i] {
        // The index is checked against the current size before erasing.
        if (i < trackFavourites_.size()) trackFavourites_.erase(trackFavourites_.begin() + std::ptrdiff_t(i));
        writeFavourites(FavouriteKind::TrackWidth);
      });
    // Everything below handles only the pad and SMD lists.
    return;
  }
  const bool pad = kind == FavouriteKind::Pad;
  // A reference to the member list, which lives as long as the panel, so the lambdas below may
  // capture it by reference.
  std::vector<SizePair>& list = pad ? padFavourites_ : smdFavourites_;
  for (const SizePair& p : list)
    entry(caption(p.first, p.second), [this, p, pad] {
      ToolValues& t = window_.editor().settings;
      // Both sizes go into the selected pads of the kind as one step.
      if (pad) {
        t.padOuterDiameter = p.first;
        t.padDrillDiameter = p.second;
        applyToolValues(window_.editor(), {ToolValue::PadOuter, ToolValue::PadDrill});
      } else {
        t.smdSizeX = p.first;
        t.smdSizeY = p.second;
        applyToolValues(window_.editor(), {ToolValue::SmdX, ToolValue::SmdY});
      }
      syncToolValues();
    });
  menu->addSeparator();
  // The current pair comes from the tool settings, not from the selection.
  const SizePair current = pad ? SizePair{tv.padOuterDiameter, tv.padDrillDiameter} : SizePair{tv.smdSizeX, tv.smdSizeY};
  add = menu->addAction(QStringLiteral("+"));
  // "+" is disabled when the current pair is already in the list.
  add->setEnabled(std::find(list.begin(), list.end(), current) == list.end());
  connect(add, &QAction::triggered, this, [this, &list, current, kind] {
    addSizePair(list, current);
    writeFavourites(kind);
  });
  remove = menu->addMenu(QStringLiteral("-"));
  for (size_t i = 0; i < list.size(); ++i)
    connect(remove->addAction(caption(list[i].first, list[i].second)), &QAction::triggered, this,
            [this, &list, i, kind] {
              if (i < list.size()) list.erase(list.begin() + std::ptrdiff_t(i));
              writeFavourites(kind);
            });
}

void ModePanel::writeFavourites(FavouriteKind kind) {
  QSettings* ini = window_.settingsFile();
  if (!ini) return;
  // The whole section is written anew after every change.
  ini->remove(QString::fromLatin1(sectionOf(kind)));
  ini->beginGroup(QString::fromLatin1(sectionOf(kind)));
  if (kind == FavouriteKind::TrackWidth) {
    // Written with the same prefixes and numbering that buildFavourites reads: plain numbers for
    // widths and formatted pairs for sizes.
    for (size_t i = 0; i < trackFavourites_.size(); ++i) ini->setValue(QStringLiteral("T%1").arg(i), trackFavourites_[i]);
  } else {
    const auto& list = kind == FavouriteKind::Pad ? padFavourites_ : smdFavourites_;
    for (size_t i = 0; i < list.size(); ++i)
      ini->setValue(QStringLiteral("S%1").arg(i), QString::fromStdString(formatSizePair(list[i])));
  }
  ini->endGroup();
}

QIcon ModePanel::layerIcon(int layer, bool hidden, const ColourScheme& scheme) const {
  // The disabled button (the active layer's) shows the colour too: grey would look switched off.
  const QPixmap glyph = QPixmap::fromImage(layerGlyph(layer, language_, hidden, scheme));
  QIcon icon(glyph);
  // The same pixmap is given as the disabled image as well.
  icon.addPixmap(glyph, QIcon::Disabled);
  return icon;
}

void ModePanel::buildLayerPanel(QToolBar& bar) {
  const ColourScheme scheme = window_.currentColourScheme();
  // Two buttons per layer: a checkable name button that makes the layer active, and an icon button
  // that shows or hides it.
  for (int layer = 1; layer <= 7; ++layer) {
    auto* active = new QToolButton(&bar);
    active->setObjectName(QStringLiteral("RB_Layer%1").arg(layer));
    active->setText(t(kLayerNames[layer - 1]));
    active->setCheckable(true);
    // Auto-exclusive among its sibling buttons, so only one layer's name button stays checked.
    active->setAutoExclusive(true);
    connect(active, &QToolButton::clicked, this, [this, layer] {
      if (syncing_) return;
      // A drawing in progress is finished before the active layer changes.
      editing_.modes().finishDrawing();
      activateLayer(window_.editor(), layer);
    });
    auto* shown = new QToolButton(&bar);
    shown->setObjectName(QStringLiteral("SB_Layer%1").arg(layer));
    shown->setIcon(layerIcon(layer, false, scheme));
    shown->setCheckable(true);
    connect(shown, &QToolButton::toggled, this, [this, layer](bool on) {
      // sync calls setChecked, which emits toggled; the syncing_ guard keeps that from reaching
      // showLayer.
      if (!syncing_) showLayer(window_.editor(), layer, on);
    });
    bar.addWidget(active);
    bar.addWidget(shown);
    activeButtons_[size_t(layer - 1)] = active;
    visibleButtons_[size_t(layer - 1)] = shown;
  }
  bar.addSeparator();
  // The action shows "T" only when the hint text is not empty.
  transparent_ = bar.addAction(hintOf(t(TextId::HintTransparent)).isEmpty() ? QString() : QStringLiteral("T"));
  transparent_->setObjectName(QStringLiteral("TB_Transparent"));
  transparent_->setToolTip(hintOf(t(TextId::HintTransparent)));
  transparent_->setCheckable(true);
  connect(transparent_, &QAction::toggled, this, [this](bool on) {
    if (syncing_) return;
    // Stored in the app settings and applied to a copy of the canvas options, which is then set
    // back on the canvas.
    window_.settings().transparent = on;
    BoardCanvas& canvas = area_.canvas();
    DisplayOptions options = canvas.displayOptions();
    options.transparent = on;
    canvas.setDisplayOptions(options);
  });
}

void ModePanel::buildGroundPlanePanel(QToolBar& bar) {
  bar.addSeparator();
  groundPanel_ = new QWidget(&bar);
  groundPanel_->setObjectName(QStringLiteral("P_AutoMasse"));
  auto* row = new QHBoxLayout(groundPanel_);
  row->setContentsMargins(0, 0, 0, 0);
  const auto button = [&](const char* name, TextId hint) {
    auto* b = new QToolButton(groundPanel_);
    b->setObjectName(QString::fromLatin1(name));
    const QString text = t(hint);
    // The caption is the text before '|'. Without a bar, indexOf gives -1 and left(-1) returns the
    // whole text.
    b->setText(text.left(text.indexOf(QLatin1Char('|'))));
    b->setToolTip(hintOf(text));
    b->setCheckable(true);
    row->addWidget(b);
    return b;
  };
  groundPlane_ = button("SB_AutoMasse", TextId::HintGroundPlane);
  planeNet_ = new PlaneNetBox(window_.editor(), language_, groundPanel_);
  planeNet_->setObjectName(QStringLiteral("CB_AutoMasseNetz"));
  row->addWidget(planeNet_);
  // Clearance from 0 to 10 mm, with one decimal and steps of 0.1.
  clearance_ = new LengthSpin(0, 10, 1, 0.1, groundPanel_);
  clearance_->setObjectName(QStringLiteral("SE_FreistanzOffset"));
  clearance_->setToolTip(hintOf(t(TextId::HintClearance)));
  clearance_->setStatusTip(hintOf(t(TextId::HintClearance)));
  row->addWidget(clearance_);
  row->addWidget(addKnob(*clearance_));
  cutoutPolygon_ = button("SB_Sperrflaeche_Polygon", TextId::HintCutoutPolygon);
  cutoutRectangle_ = button("SB_Sperrflaeche_Rect", TextId::HintCutoutRectangle);
  bar.addWidget(groundPanel_);

  connect(groundPlane_, &QToolButton::clicked, this, [this] {
    if (syncing_) return;
    editing_.modes().finishDrawing();
    toggleGroundPlane(window_.editor());
    // sync then shows whatever state toggleGroundPlane left, including the plane controls.
    sync();
  });
  connect(clearance_, &LengthSpin::unitsEdited, this, [this](qint64 units) {
    applyClearance(double(units));
    afterToolEdit();
  });
  // The keep-out tools draw zones or rectangles that cut the plane.
  connect(cutoutPolygon_, &QToolButton::clicked, this, [this](bool on) {
    if (syncing_) return;
    // Checked, it switches to Zone mode and marks zones as cutouts; unchecked, it returns to
    // Standard.
    chooseMode(on ? MouseMode::Zone : MouseMode::Standard);
    window_.editor().settings.cutoutZone = on;
    sync();
  });
  connect(cutoutRectangle_, &QToolButton::clicked, this, [this](bool on) {
    if (syncing_) return;
    chooseMode(on ? MouseMode::Rectangle : MouseMode::Standard);
    window_.editor().settings.cutoutRectangle = on;
    sync();
  });
}

void ModePanel::describeToolValues(MouseMode mode) {
  // Remembered so that sync rewrites the tips only when the mode has changed.
  tipsMode_ = mode;
  const std::pair<LengthSpin*, ToolValue> fields[] = {
      {trackWidth_, ToolValue::TrackWidth}, {padOuter_, ToolValue::PadOuter}, {padDrill_, ToolValue::PadDrill},
      {smdX_, ToolValue::SmdX},             {smdY_, ToolValue::SmdY}};
  // The status tip: the help line says it while the pointer is on the field.
  for (const auto& [spin, value] : fields) {
    const QString what = toolValueText(value, mode, language_);
    spin->setToolTip(what);
    spin->setStatusTip(what);
  }
}

void ModePanel::chooseMode(MouseMode mode) {
  // The mode is set first, so the focus and sync below see the new mode.
  editing_.modes().setMouseMode(mode);
  Editor& editor = window_.editor();
  // Each mode takes up the tool values kept for it.
  const ToolValues& tv = editor.settings;
  // The setUnits calls emit no unitsEdited; the guard also keeps the pad controls from writing
  // back.
  syncing_ = true;
  trackWidth_->setUnits(tv.trackWidth);
  padOuter_->setUnits(tv.padOuterDiameter);
  padDrill_->setUnits(tv.padDrillDiameter);
  smdX_->setUnits(tv.smdSizeX);
  smdY_->setUnits(tv.smdSizeY);
  clearance_->setUnits(tv.clearance);
  syncing_ = false;
  // The focus goes back to the canvas, so the mode's keys reach the board.
  area_.canvas().setFocus(Qt::OtherFocusReason);
  sync();
}

void ModePanel::syncToolValues() {
  Editor& editor = window_.editor();
  const Board* board = editor.board();
  // Nothing is done without a board or before the spins have been built.
  if (!board || !trackWidth_) return;
  const ToolValues& tv = editor.settings;
  const std::pair<LengthSpin*, ToolValue> rows[] = {
      {trackWidth_, ToolValue::TrackWidth}, {padOuter_, ToolValue::PadOuter}, {padDrill_, ToolValue::PadDrill},
      {smdX_, ToolValue::SmdX},             {smdY_, ToolValue::SmdY},         {clearance_, ToolValue::Clearance},
  };
  syncing_ = true;
  for (const auto& [spin, value] : rows) {
    const SelectionValue s = selectionValue(*board, value);
    // With no selected value, the spin shows the tool value in the tool look. With differing
    // values, the previous number stays and only the look changes. With a common value, that value
    // is shown in the selection look.
    switch (s.state) {
      case SelectionValue::State::None:
        spin->setLook(LengthSpin::Look::Tool);
        spin->setUnits(toolValueOf(value, tv));
        break;
      case SelectionValue::State::Different: spin->setLook(LengthSpin::Look::Mixed); break;
      case SelectionValue::State::Common:
        spin->setLook(LengthSpin::Look::Selection);
        spin->setUnits(s.value);
        break;
    }
  }
  // The pad shape and the via option follow the selected pads alike
  // (differing pads keep what is shown).
  const SelectionValue form = selectionValue(*board, ToolValue::PadForm);
  if (form.state != SelectionValue::State::Different) {
    const std::int64_t shown = form.state == SelectionValue::State::Common ? form.value : tv.padForm;
    // Only forms 1 to 9 have a menu action.
    if (shown >= 1 && shown <= 9) shapeActions_[size_t(shown - 1)]->setChecked(true);
  }
  const SelectionValue via = selectionValue(*board, ToolValue::Via);
  if (via.state != SelectionValue::State::Different)
    viaAction_->setChecked(via.state == SelectionValue::State::Common ? via.value != 0 : tv.via);
  // A selection without a pad on copper has nothing a via could go to.
  viaAction_->setEnabled(viaOptionAvailable(*board));
  // The pad button shows the shape new pads get, in the via colour when
  // they become vias.
  if (const std::pair<int, bool> glyph{tv.padForm, tv.via}; glyph != padGlyph_) {
    padGlyph_ = glyph;
    modeAction(MouseMode::Pad)->setIcon(QPixmap::fromImage(padShapeGlyph(glyph.first, glyph.second)));
  }
  syncing_ = false;
}

void ModePanel::applyToolValue(LengthSpin* spin, std::int64_t) {
  // The clearance is not in this table; its edits go through applyClearance.
  const std::pair<LengthSpin*, ToolValue> kinds[] = {{trackWidth_, ToolValue::TrackWidth},
                                                     {padOuter_, ToolValue::PadOuter},
                                                     {padDrill_, ToolValue::PadDrill},
                                                     {smdX_, ToolValue::SmdX},
                                                     {smdY_, ToolValue::SmdY}};
  for (const auto& [s, value] : kinds)
    if (s == spin) tracora::applyToolValue(window_.editor(), value);
}

bool ModePanel::eventFilter(QObject* watched, QEvent* event) {
  // A consumed double click means the sizes were taken, and the canvas does not see it.
  if (event->type() == QEvent::MouseButtonDblClick && takeSizesOnDoubleClick(*static_cast<QMouseEvent*>(event)))
    return true;
  // ENTER in a tool value takes it and gives the keys back to the board.
  if (auto* spin = qobject_cast<LengthSpin*>(watched); spin && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // interpretText commits the typed text; with keyboard tracking off, this is what emits
      // valueChanged.
      spin->interpretText();
      area_.canvas().setFocus(Qt::OtherFocusReason);
      // Swallowing ENTER keeps it from also reaching the spin box.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool ModePanel::takeSizesOnDoubleClick(QMouseEvent& event) {
  Editor& editor = window_.editor();
  const Board* board = editor.board();
  // Sizes are taken only by a left double click in Standard mode, when the editor is not busy and
  // the option is on.
  if (!board || event.button() != Qt::LeftButton || editor.mode != MouseMode::Standard || editor.busy ||
      !window_.settings().doubleClickCapture)
    return false;
  // A component member opens the component dialog and a text its text
  // dialog; those double clicks are theirs.
  const PointF p = area_.canvas().viewport().screenToBoard(event.position(), false);
  const long i = pickElement(*board, p, area_.canvas().viewport().zoom());
  if (i >= 0) {
    const LayoutObject& o = board->objects[size_t(i)];
    // A component member counts as such only without the single-element modifier, so that modifier
    // lets its sizes be taken.
    if (o.type == Kind::Text || (o.component != 0 && !(event.modifiers() & editing_.singleModifier))) return false;
  }
  // If the selection gave no sizes, the event goes on unhandled.
  if (!takeSizesFromSelection(*board, editor.settings)) return false;
  syncToolValues();
  return true;
}

SpinKnob* ModePanel::addKnob(LengthSpin& spin) {
  // The knob becomes a sibling of its spin.
  auto* knob = new SpinKnob(spin, spin.parentWidget());
  // Hovered, the status bar shows the hint in place of the help line.
  const QString hint = textIn(language_, "Klicken und Maus bewegen, um den Wert einzustellen",
                              "Click and move mouse to adjust the value",
                              "Cliquer et déplacer la souris pour régler la valeur");
  knob->setToolTip(hint);
  knob->setStatusTip(hint);
  connect(knob, &SpinKnob::dragStarted, this, [this] {
    const Board* board = window_.editor().board();
    knobDrag_ = true;
    // Remembers the top undo step, so afterToolEdit can tell when the drag has made a step of its
    // own.
    stepBeforeKnob_ = board && !board->history.undo.empty() ? board->history.undo.back().get() : nullptr;
    keyPanel_->setKnobDrag(true);
    window_.statusBar()->clearMessage();  // the help line says how to drag
    sync();
  });
  connect(knob, &SpinKnob::dragFinished, this, [this] {
    // Snapshots are turned back on only if this drag turned them off.
    if (knobSuppressed_) window_.editor().setSuppressSnapshots(false);
    knobDrag_ = knobSuppressed_ = false;
    keyPanel_->setKnobDrag(false);
    sync();
  });
  return knob;
}

void ModePanel::afterToolEdit() {
  // One knob drag is one undo step: once its first edit has made a step,
  // the following edits add to it.
  Editor& editor = window_.editor();
  const Board* board = editor.board();
  // Example: before the drag the top step is S. The first edit pushes T, which differs from S, so
  // snapshots are suppressed and later edits of the drag add no further steps. If an edit made no
  // step, the top is still S and nothing is suppressed yet.
  if (!knobDrag_ || knobSuppressed_ || !board || board->history.undo.empty() ||
      board->history.undo.back().get() == stepBeforeKnob_)
    return;
  editor.setSuppressSnapshots(true);
  knobSuppressed_ = true;
}

void ModePanel::applyClearance(double units) {
  Editor& editor = window_.editor();
  // Truncated to 32 bits; the clearance range is at most 10 mm, which is 100000 units.
  editor.settings.clearance = std::int32_t(units);
  tracora::applyToolValue(editor, ToolValue::Clearance);
}

void ModePanel::resetSolderMaskAsked() {
  Prompts& prompts = window_.prompts();
  const QString caption = text(TextId::MessageCaption, language_);
  // Anything but OK leaves the mask untouched.
  if (prompts.message(MessageKind::Question, caption, text(TextId::SolderMaskResetQuestion, language_),
                      Buttons::OkCancel) != Answer::Ok)
    return;
  editing_.modes().finishDrawing();
  resetSolderMask(window_.editor());
  // The canvas is refreshed so the reset mask shows at once.
  area_.canvas().refresh();
  prompts.message(MessageKind::Information, caption, text(TextId::SolderMaskResetDone, language_), Buttons::Ok);
}

void ModePanel::takeSettings() {
  const AppSettings& s = window_.settings();
  ModeController& modes = editing_.modes();
  // Stored hotkeys fall back to the language's default set.
  const std::string fallback(language_ == Language::English ? kDefaultHotkeysEnglish : kDefaultHotkeys);
  modes.hotkeys = hotkeysOrDefault(s.hotkeys.toStdString(), fallback);
  modes.options.capture = s.capture;
  modes.options.optimiseTracks = s.optimiseTracks;
  modes.options.testFollowsConnections = s.testRubberbands;
  // The same sizes headless Route all takes for its vias.
  ToolValues& tv = window_.editor().settings;
  tv = storedToolValues(s, tv);
  // The modifier that selects one element alone and moves a segment: ALT,
  // unless the desktop takes ALT+drag (then META).
  if (QSettings* ini = window_.settingsFile())
    editing_.singleModifier = ini->value(QStringLiteral("Optionen/EinzelModifier"), QStringLiteral("Alt"))
                                          .toString()
                                          .compare(QStringLiteral("Meta"), Qt::CaseInsensitive) == 0
                                  ? Qt::MetaModifier
                                  : Qt::AltModifier;
  const LengthUnit unit = area_.unit();
  syncing_ = true;
  // Units are set before the values so each value is shown in the unit it will be edited in.
  for (LengthSpin* spin : {clearance_, trackWidth_, padOuter_, padDrill_, smdX_, smdY_}) spin->setUnit(unit);
  trackWidth_->setUnits(tv.trackWidth);
  padOuter_->setUnits(tv.padOuterDiameter);
  padDrill_->setUnits(tv.padDrillDiameter);
  smdX_->setUnits(tv.smdSizeX);
  smdY_->setUnits(tv.smdSizeY);
  clearance_->setUnits(tv.clearance);
  transparent_->setChecked(s.transparent);
  syncing_ = false;
  // Tool tips name the hotkeys.
  for (const ModeButton& b : kModeButtons) {
    // Standard gets no letter but "(Esc)"; a mode without a hotkey (key 0) gets no suffix.
    const char key = b.mode == MouseMode::Standard ? 0 : hotkeyOf(modes.hotkeys, b.mode);
    QString tip = t(b.caption);
    if (b.mode == MouseMode::Standard) tip += QStringLiteral(" (Esc)");
    if (key) tip += QStringLiteral(" (%1)").arg(QLatin1Char(key));
    modeAction(b.mode)->setToolTip(tip);
  }
  // The solder mask tip adds its mode hint after the caption and replaces the hotkey tip.
  modeAction(MouseMode::SolderMask)->setToolTip(t(TextId::ModeSolderMask) + QStringLiteral(": ") +
                                                hintOf(t(TextId::HintSolderMaskMode)));
}

void ModePanel::keepSettings() {
  AppSettings& s = window_.settings();
  const ToolValues& tv = window_.editor().settings;
  // Copies the tool values into the app settings just before they are written.
  s.trackWidth = tv.trackWidth;
  s.padOuter = tv.padOuterDiameter;
  s.padDrill = tv.padDrillDiameter;
  s.smdX = tv.smdSizeX;
  s.smdY = tv.smdSizeY;
  s.transparent = transparent_->isChecked();
}

void ModePanel::sync() {
  // All control updates in sync are programmatic and set syncing_, so no handler writes them back.
  syncing_ = true;
  Editor& editor = window_.editor();
  if (QAction* a = modeAction(editor.mode)) a->setChecked(true);
  else if (QAction* checked = modeGroup_->checkedAction()) checked->setChecked(false);
  const Board* board = editor.board();
  const bool photo = editor.mode == MouseMode::PhotoView;
  if (board) {
    const BoardHeader& h = board->header;
    const ColourScheme& scheme = area_.canvas().colourScheme();
    for (int layer = 1; layer <= 7; ++layer) {
      const bool inner = layer == Layer::I1 || layer == Layer::I2;
      QToolButton* active = activeButtons_[size_t(layer - 1)];
      QToolButton* shown = visibleButtons_[size_t(layer - 1)];
      // Inner layer buttons show only when the board has inner layers.
      active->setVisible(!inner || h.innerLayers);
      shown->setVisible(!inner || h.innerLayers);
      const bool isActive = h.activeLayerCode() == layer;
      active->setChecked(isActive);
      const QColor colour = scheme.colour(layer);
      // The icon is rebuilt only when the visibility or the colour has changed, since making the
      // glyph costs more than comparing.
      if (shown->isChecked() != h.visible(layer) || layerColours_[size_t(layer - 1)] != colour.rgb())
        shown->setIcon(layerIcon(layer, !h.visible(layer), scheme));
      shown->setChecked(h.visible(layer));
      // The active layer cannot be hidden; its button keeps its colour all the same.
      shown->setEnabled(!isActive);
      // The same colour cache guards the style sheet, so it is set once per colour change.
      if (layerColours_[size_t(layer - 1)] != colour.rgb()) {
        layerColours_[size_t(layer - 1)] = colour.rgb();
        // Pressed, the layer's button takes the layer's colour.
        const QColor ink = colour.lightness() > 140 ? Qt::black : Qt::white;
        active->setStyleSheet(QStringLiteral("QToolButton:checked { background-color: %1; color: %2; "
                                             "font-weight: bold; border: 1px solid palette(shadow); }")
                                  .arg(colour.name(), ink.name()));
      }
      const QString tip = layerButtonTip(layer, h.visible(layer), isActive, language_);
      active->setToolTip(tip);
      shown->setToolTip(tip);
    }
    const int active = h.activeLayerCode();
    activeLayerNote_->setText(activeLayerNote(active, language_));
    const bool copper = isCopperLayer(active);
    const bool planeOn = h.groundPlaneOn(active);
    // The plane button works on copper layers only, and the net, clearance and cutout controls
    // show only while the active layer's plane is on.
    groundPlane_->setEnabled(copper);
    groundPlane_->setChecked(planeOn);
    clearance_->setVisible(planeOn);
    planeNet_->setVisible(planeOn);
    // A focused net box is not reloaded, so what the user is choosing stays put.
    if (planeOn && !planeNet_->hasFocus()) planeNet_->showLayer(active);
    cutoutPolygon_->setVisible(planeOn);
    cutoutRectangle_->setVisible(planeOn);
  }
  // Rewrites the field tips only when the mode differs from the last one described.
  if (tipsMode_ != editor.mode) describeToolValues(editor.mode);
  cutoutPolygon_->setChecked(editor.mode == MouseMode::Zone && editor.settings.cutoutZone);
  cutoutRectangle_->setChecked(editor.mode == MouseMode::Rectangle && editor.settings.cutoutRectangle);
  // In the photo view, the layer buttons' bar and the ground plane panel are disabled.
  for (QToolButton* b : activeButtons_) b->parentWidget()->setEnabled(!photo);
  groundPanel_->setEnabled(!photo);
  // During a knob drag, the help line tells how to drag instead of what the mode does.
  helpLine_->setText(knobDrag_ ? textIn(language_, "Maus auf/ab bewegen, um den Wert einzustellen",
                                        "Move mouse up/down to adjust value",
                                        "Déplacer la souris en haut/en bas pour régler la valeur")
                              : helpLineText(editor, editing_.helpSituation(), language_));
  keyPanel_->refresh();
  // Over a connection the press cuts it.
  const auto* connect = dynamic_cast<const ConnectionTool*>(editing_.currentTool());
  const bool cut = connect && connect->highlightedLine();
  // The cursor is set only when the cut state changes, and only while the current tool is a
  // connection tool.
  if (cut != cutCursor_) {
    cutCursor_ = cut;
    if (connect)
      area_.canvas().QAbstractScrollArea::viewport()->setCursor(
          shapeCursor(cut ? CursorShape::Cut : CursorShape::Connect));
  }
  // The set the Test mode found blinks, when the options say so.
  area_.canvas().setBlinking(editor.mode == MouseMode::Test && window_.settings().blinkTest);
  syncing_ = false;
}

ModePanel* installModePanel(MainWindow& window, DrawingArea& area, CanvasEditing& editing) {
  // The panel is parented to the drawing area, which owns it; the returned pointer is not needed
  // to keep it alive.
  return new ModePanel(window, area, editing);
}

}  // namespace tracora
