// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/properties/PropertiesPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/board/BoardPropertiesDialog.h"
#include "app/widgets/NumberField.h"
#include "app/widgets/PanelWidgets.h"
#include "app/widgets/PlaneNetBox.h"
#include "model/Ansi.h"
#include "model/BoardOps.h"
#include "model/PadShape.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// The panel's own captions, German, English, French.
struct Caption {
  const char* de;
  const char* en;
  const char* fr;
};
// Each enumerator is used as an index into kCaptions, so the enum and the table must keep the same
// order and the same length: both hold 54 entries, and cWidth and cBoardWidth are separate rows
// even though their texts match.
enum CaptionId {
  cCentre, cShape, cOuter, cDrill, cThroughPad, cThermalPad, cSpokeWidth, cAllLayersEqual, cLayerIndividual,
  cWidth, cLength, cNodes, cImax, cFlatStart, cFlatEnd, cCutout, cOnlyMask, cHatched, cOutline, cSelfDefined,
  cGrid, cText, cTextHeight, cAngle, cMirror, cHorizontal, cVertical, cStyle, cNarrow, cNormal, cWide, cWeight,
  cThin, cBold, cThickness, cSize, cDiameter, cTrackWidth, cStartAngle, cStopAngle, cFilled, cFilledNote,
  cAnticlockwise, cBoardWidth, cBoardHeight, cName, cArea, cMultilayer, cAssignThermals, cCaption, cForm,
  cSlot, cSlotLength, cSlotAngle
};
// clang-format off
constexpr Caption kCaptions[] = {
  {"Mitte:", "Center:", "Centre :"},
  {"Form:", "Shape:", "Forme :"},
  {"Außen-Ø:", "Outer Ø:", "Ø extérieur :"},
  {"Bohrung:", "Drill:", "Perçage :"},
  {"Durchkontaktierung", "Through pad", "Pastille traversante"},
  {"Thermalpad", "Thermal pad", "Pastille thermique"},
  {"Stegbreite:", "Spoke width:", "Largeur des rayons :"},
  {"Alle Layer gleich", "All layer equal", "Toutes couches égales"},
  {"Layer individuell", "Layer individual", "Couche individuelle"},
  {"Breite:", "Width:", "Largeur :"},
  {"Länge:", "Length:", "Longueur :"},
  {"Knoten:", "Nodes:", "Nœuds :"},
  {"Imax*:", "Imax*:", "Imax* :"},
  {"Anfang flach", "Flat start", "Début plat"},
  {"Ende flach", "Flat end", "Fin plate"},
  {"Sperrfläche", "Cutout-area", "Zone interdite"},
  {"Nur Lötstopp", "Only soldermask", "Seulement vernis"},
  {"Schraffiert", "Hatched", "Hachuré"},
  {"Außenlinie", "Outline", "Contour"},
  {"Selbstdefiniert", "Self-defined", "Défini"},
  {"Raster:", "Grid:", "Grille :"},
  {"Text:", "Text:", "Texte :"},
  {"Texthöhe:", "Text height:", "Hauteur du texte :"},
  {"Winkel", "Angle", "Angle"},
  {"Spiegeln", "Mirror", "Miroir"},
  {"Horizontal", "Horizontal", "Horizontal"},
  {"Vertikal", "Vertical", "Vertical"},
  {"Stil", "Style", "Style"},
  {"Schmal", "Narrow", "Étroit"},
  {"Normal", "Normal", "Normal"},
  {"Weit", "Wide", "Large"},
  {"Stärke", "Width", "Épaisseur"},
  {"Dünn", "Thin", "Fin"},
  {"Fett", "Bold", "Gras"},
  {"Textstärke:", "text-thickness:", "épaisseur du texte :"},
  {"Größe:", "Size:", "Taille :"},
  {"Durchmesser:", "Diameter:", "Diamètre :"},
  {"Leiterbahnbreite:", "Track width:", "Largeur de piste :"},
  {"Startwinkel:", "Start angle:", "Angle de départ :"},
  {"Stoppwinkel:", "Stop angle:", "Angle d'arrêt :"},
  {"Gefüllt", "Filled", "Rempli"},
  {"Kein Gerber-Export für gefüllte Segmente.", "No Gerber export fot filled segments.",
   "Pas d'export Gerber pour les segments remplis."},
  {"Das Segment wird gegen den Uhrzeigersinn vom Start- zum Stoppwinkel gezeichnet.",
   "The segment is drawn anticlockwise from the start to the stop angle.",
   "Le segment est dessiné dans le sens antihoraire de l'angle de départ à l'angle d'arrêt."},
  {"Breite:", "Width:", "Largeur :"},
  {"Höhe:", "Height:", "Hauteur :"},
  {"Name:", "Name:", "Nom :"},
  {"Fläche:", "Area:", "Surface :"},
  {"Multilayer", "Multilayer", "Multicouche"},
  {"Thermalpads für alle Layer übernehmen?", "Assign thermalpads for all layers?",
   "Assigner pastilles thermales à toutes les couches?"},
  {"Eigenschaften", "Properties", "Propriétés"},
  {"Form %1", "Shape %1", "Forme %1"},
  {"Langloch", "Slot", "Trou oblong"},
  {"Langlochlänge:", "Slot length:", "Longueur du trou oblong :"},
  {"Langlochwinkel:", "Slot angle:", "Angle du trou oblong :"},
};
// clang-format on

void setTristate(QCheckBox* box, std::optional<bool> value) {
  // With no value, meaning the selected objects differ, the box becomes tristate and shows the
  // partial mark. With a value, tristate is switched off again, so a user click toggles only
  // between on and off and the handler's bool is a real choice.
  box->setTristate(!value);
  box->setCheckState(!value ? Qt::PartiallyChecked : *value ? Qt::Checked : Qt::Unchecked);
}

// Radio buttons of a group all unchecked stand for mixed values.
void setRadio(QButtonGroup* group, std::optional<int> id) {
  // An exclusive group keeps one button checked and ignores an attempt to uncheck it. Exclusivity
  // is lifted so that every button can be set, including all off for a mixed value, and is then
  // restored for user clicks.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(id && group->id(b) == *id);
  group->setExclusive(true);
}

// Formats in fixed notation with a set number of decimals; mm(1.5, 3) gives "1.500". It is used
// for mil figures as well as millimetres.
QString mm(double v, int decimals) { return QString::number(v, 'f', decimals); }

}  // namespace

// The pages are built before refresh() runs at the end, since refresh() fills whichever page the
// current selection needs.
PropertiesPanel::PropertiesPanel(Editor& editor, Language language, Prompts& prompts, PropertiesPanelHooks hooks,
                                 QWidget* parent)
    : QWidget(parent), editor_(editor), language_(language), prompts_(prompts), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("TEigenschaftenDlg"));
  setWindowTitle(caption(cCaption));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Panel1"));
  outer->addWidget(client);
  auto* layout = new QVBoxLayout(client);

  auto* typePanel = new QWidget(client);
  typePanel->setObjectName(QStringLiteral("P_Typ"));
  auto* typeLayout = new QHBoxLayout(typePanel);
  typeLayout->setContentsMargins(0, 0, 0, 0);
  title_ = boldLabel(QString(), typePanel);
  title_->setObjectName(QStringLiteral("L_Typ"));
  typeLayout->addWidget(title_);
  layout->addWidget(typePanel);

  multi_ = new QWidget(client);
  multi_->setObjectName(QStringLiteral("P_Multi"));
  auto* multiLayout = new QVBoxLayout(multi_);
  multiLayout->setContentsMargins(0, 0, 0, 0);
  // The caption and kind list are shown only when the selection holds two or more kinds; refresh()
  // sets that visibility.
  multiLayout->addWidget(new QLabel(text(TextId::PropertiesMultiselect, language_), multi_));
  kindList_ = new QListWidget(multi_);
  kindList_->setObjectName(QStringLiteral("LB1"));
  kindList_->setMaximumHeight(110);
  multiLayout->addWidget(kindList_);
  layout->addWidget(multi_);
  // Row -1 arrives when the list is cleared, and changes made while locked_ is set come from
  // refresh() or showRow() themselves. Both are ignored so the panel does not jump to a page in
  // the middle of rebuilding.
  connect(kindList_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!locked_ && row >= 0) showRow(row);
  });

  // The stacked widget is switched by index through propertyPage() and kBoardPage in showRow(), so
  // the insertion order below must agree with them.
  notebook_ = new QStackedWidget(client);
  notebook_->setObjectName(QStringLiteral("Notebook1"));
  // Page order: pad, track, zone, text, SMD pad, circle, board.
  for (QWidget* page : {buildPadPage(), buildTrackPage(), buildZonePage(), buildTextPage(), buildSmdPage(),
                        buildCirclePage(), buildBoardPage()})
    notebook_->addWidget(page);
  layout->addWidget(notebook_);
  layout->addStretch(1);
  refresh();
}

// Picks the German, English or French text of one row for the panel's language. The id must be a
// CaptionId; cForm holds a %1 that the caller fills with arg().
QString PropertiesPanel::caption(int id) const {
  const Caption& c = kCaptions[id];
  return textIn(language_, c.de, c.en, c.fr);
}

// Length fields are also recorded in lengthFields_, so updateUnits() can switch them between mm
// and mil. Angle fields are created with length false and always stay in their own unit.
NumberField* PropertiesPanel::field(const char* name, double minMm, double maxMm, int decimals, bool length) {
  auto* f = new NumberField(minMm, maxMm, decimals, length);
  f->setObjectName(QString::fromLatin1(name));
  if (length) lengthFields_.push_back(f);
  return f;
}

QCheckBox* PropertiesPanel::check(const char* name, int captionId) {
  auto* box = new QCheckBox(caption(captionId));
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// While the board page is shown (shown_ empty), a static empty vector is returned, so the
// reference stays valid and apply functions receive no objects.
const std::vector<ObjectId>& PropertiesPanel::ids() const {
  static const std::vector<ObjectId> none;
  return shown_ ? lists_.of(*shown_) : none;
}

// Runs one change to the selected objects of the kind shown. It does nothing while locked_ is set,
// so signals raised by the panel's own setValue or setChecked calls during filling never write
// back. It also does nothing when no board is open.
void PropertiesPanel::edit(const std::function<void(const std::vector<ObjectId>&)>& apply) {
  if (locked_ || !editor_.board()) return;
  locked_ = true;
  apply(ids());
  locked_ = false;
  // The change path refreshed the window; the panel shows the result.
  fillPage();
}

// On press, the newest undo step is remembered by its address, or null when there is no board or
// no history. continueSliderDrag() compares against it to see when the drag's first change has
// been recorded.
void PropertiesPanel::holdSliderDrag(QSlider* slider) {
  connect(slider, &QSlider::sliderPressed, this, [this] {
    const Board* board = editor_.board();
    stepBeforeDrag_ = board && !board->history.undo.empty() ? board->history.undo.back().get() : nullptr;
  });
  connect(slider, &QSlider::sliderReleased, this, [this] {
    // Snapshots are switched back on only if this drag switched them off, so a press and release
    // with no value change leaves the editor as it was.
    if (dragHeld_) editor_.setSuppressSnapshots(false);
    dragHeld_ = false;
  });
}

// This is called after each slider value has been applied. Once the undo stack's top differs from
// the step saved at press, the first change of the drag is in the history; snapshots are then
// suppressed until release. Later values of a plain click, or values set by fillPage() with the
// slider not held down, return early.
void PropertiesPanel::continueSliderDrag(const QSlider* slider) {
  // After the drag's first step the further values add to it.
  const Board* board = editor_.board();
  if (dragHeld_ || !slider->isSliderDown() || !board || board->history.undo.empty() ||
      board->history.undo.back().get() == stepBeforeDrag_)
    return;
  editor_.setSuppressSnapshots(true);
  dragHeld_ = true;
}

// --- building the pages ---

namespace {
// The page has no parent here; addWidget() on the stacked widget takes it over.
QWidget* page(const char* name) {
  auto* w = new QWidget;
  w->setObjectName(QString::fromLatin1(name));
  return w;
}
// The button is checkable and its checked state is the spoke's state; the clicked handlers read
// isChecked() from all eight buttons to rebuild the mask.
QToolButton* spokeButton(QWidget* parent, const QString& name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setCheckable(true);
  b->setFixedSize(22, 22);
  // Black: the spoke is there; white: it is not.
  b->setStyleSheet(QStringLiteral("QToolButton { background: white; border: 1px solid gray; }"
                                  "QToolButton:checked { background: black; }"));
  return b;
}
// Bit k of the mask is the spoke at k × 45° (anticlockwise from east);
// the buttons sit around the pad picture on a 3 × 3 grid.
// The net a netlist import gave the pads: read only, "-" for none, empty
// when the selected pads differ.
QLabel* netLabel(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}
QString netCaption(Language language) { return textIn(language, "Netz:", "Net:", "Réseau :"); }
// No value means the selected pads differ and the label is left empty. An empty net name shows as
// "-".
QString netText(const std::optional<std::string>& net) {
  if (!net) return {};
  return net->empty() ? QStringLiteral("-") : QString::fromStdString(*net);
}
// This gives the {row, column} cell for spoke bit k. Example: k = 2 is 90°, north, and sits at row
// 0, column 1, the top middle. k = 0 is east at row 1, column 2, and the centre cell (1, 1) stays
// empty.
constexpr int kSpokeCell[8][2] = {{1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
}  // namespace

QWidget* PropertiesPanel::buildPadPage() {
  QWidget* w = page("TS_Pad");
  auto* form = new QFormLayout(w);
  padX_ = field("SE_Pad_X", -500, 500, 3, true);
  padY_ = field("SE_Pad_Y", -500, 500, 3, true);
  auto* centre = new QHBoxLayout;
  centre->addWidget(padX_);
  centre->addWidget(padY_);
  form->addRow(caption(cCentre), centre);
  padForm_ = new QComboBox(w);
  padForm_->setObjectName(QStringLiteral("SB_LAForm"));
  // Form numbers run 1 to 63. Form 1 is always listed; any other form is listed only when
  // padPointCount() gives it points. The item data holds the form number, so list index and form
  // number can differ. fillPad() maps back with findData().
  for (int f = 1; f < 64; ++f)
    if (f == 1 || padPointCount(f) > 0) padForm_->addItem(caption(cForm).arg(f), f);
  form->addRow(caption(cShape), padForm_);
  // The outer diameter may not go below 0.05, while the drill may be 0, which the field ranges
  // enforce before any commit.
  padOuter_ = field("SE_Aussen", 0.05, 99.99, 3, true);
  padDrill_ = field("SE_Innen", 0, 99.99, 3, true);
  form->addRow(caption(cOuter), padOuter_);
  form->addRow(caption(cDrill), padDrill_);
  // The slot: an oblong hole as wide as the drill, its length end to end.
  padSlot_ = check("CB_Slot", cSlot);
  form->addRow(padSlot_);
  padSlotLength_ = field("SE_SlotLength", 0.01, 99.99, 3, true);
  padSlotAngle_ = field("SE_SlotAngle", 0, 180, 2, false);
  form->addRow(caption(cSlotLength), padSlotLength_);
  form->addRow(caption(cSlotAngle), padSlotAngle_);
  padVia_ = check("CB_Via", cThroughPad);
  padThermal_ = check("CB_ThermalPad", cThermalPad);
  form->addRow(padVia_);
  form->addRow(padThermal_);
  padNet_ = netLabel(w, "L_PadNet");
  form->addRow(netCaption(language_), padNet_);

  padThermalPanel_ = new QWidget(w);
  padThermalPanel_->setObjectName(QStringLiteral("Panel_TH"));
  auto* th = new QFormLayout(padThermalPanel_);
  padSpokeWidth_ = new QSlider(Qt::Horizontal, padThermalPanel_);
  padSpokeWidth_->setObjectName(QStringLiteral("TB_ThermalWidth"));
  // The slider value is a percentage from 50 to 300. fillPad() turns it into a width in mm or mil
  // through padSpokeWidthMm() and shows it in padSpokeLabel_.
  padSpokeWidth_->setRange(50, 300);
  padSpokeLabel_ = new QLabel(padThermalPanel_);
  padSpokeLabel_->setObjectName(QStringLiteral("L_THWidth"));
  th->addRow(caption(cSpokeWidth), padSpokeWidth_);
  th->addRow(QString(), padSpokeLabel_);
  auto* grid = new QGridLayout;
  for (int k = 0; k < 8; ++k) {
    padSpokes_[k] = spokeButton(padThermalPanel_, QStringLiteral("SB_TH%1").arg(k + 1));
    grid->addWidget(padSpokes_[k], kSpokeCell[k][0], kSpokeCell[k][1]);
  }
  th->addRow(grid);
  layerEqual_ = new QRadioButton(caption(cAllLayersEqual), padThermalPanel_);
  layerEqual_->setObjectName(QStringLiteral("RB_LA_LayerEqual"));
  layerIndividual_ = new QRadioButton(caption(cLayerIndividual), padThermalPanel_);
  layerIndividual_->setObjectName(QStringLiteral("RB_LA_LayerIndividual"));
  th->addRow(layerEqual_);
  th->addRow(layerIndividual_);
  form->addRow(padThermalPanel_);

  // Each handler fills only the member it edits in a fresh PadValues and leaves the others empty.
  // applyPadValues() then receives just that one change for every selected pad.
  auto edits = [this](auto set) {
    edit([&](const std::vector<ObjectId>& ids) {
      PadValues v;
      set(v);
      applyPadValues(editor_, ids, v);
    });
  };
  // The [=] lambdas copy the this pointer and the edits helper; the inner [&] lambdas run at once
  // inside edit(), so their references to the signal argument are still live.
  connect(padX_, &NumberField::committed, this, [=](double x) { edits([&](PadValues& v) { v.x = x; }); });
  connect(padY_, &NumberField::committed, this, [=](double y) { edits([&](PadValues& v) { v.y = y; }); });
  connect(padOuter_, &NumberField::committed, this, [=](double d) { edits([&](PadValues& v) { v.outer = d; }); });
  connect(padDrill_, &NumberField::committed, this, [=](double d) { edits([&](PadValues& v) { v.drill = d; }); });
  connect(padSlot_, &QCheckBox::clicked, this, [=](bool on) { edits([&](PadValues& v) { v.slot = on; }); });
  connect(padSlotLength_, &NumberField::committed, this,
          [=](double d) { edits([&](PadValues& v) { v.slotLength = d; }); });
  connect(padSlotAngle_, &NumberField::committed, this,
          [=](double a) { edits([&](PadValues& v) { v.slotAngle = a; }); });
  // activated fires only on user choice, not on fillPad()'s setCurrentIndex, and the form number
  // is read from item data rather than the index.
  connect(padForm_, &QComboBox::activated, this,
          [=](int i) { edits([&](PadValues& v) { v.form = padForm_->itemData(i).toInt(); }); });
  connect(padVia_, &QCheckBox::clicked, this, [=](bool on) {
    edits([&](PadValues& v) {
      v.via = on;
      // A pad that is no longer a via keeps one mask for every layer.
      if (!on) v.layerIndividual = false;
      // The thermal-panel flag passes on whether the panel was on screen when the pad stopped
      // being a via; when a pad becomes a via, it is false.
      v.thermalPanel = !on && padThermalPanel_->isVisible();
    });
  });
  connect(padThermal_, &QCheckBox::clicked, this, [=](bool on) { edits([&](PadValues& v) { v.thermal = on; }); });
  holdSliderDrag(padSpokeWidth_);
  // fillPad() calls setValue on this slider, which also emits valueChanged. That call happens
  // while locked_ is set, so edit() drops it. Only user moves reach applyPadValues().
  connect(padSpokeWidth_, &QSlider::valueChanged, this, [=](int percent) {
    edits([&](PadValues& v) {
      v.thermalPanel = true;
      v.spokePercent = percent;
    });
    continueSliderDrag(padSpokeWidth_);
  });
  for (int k = 0; k < 8; ++k) {
    connect(padSpokes_[k], &QToolButton::clicked, this, [=] {
      // The mask is rebuilt from all eight buttons after the click has toggled one. Example:
      // buttons 0 and 2 checked give 0b00000101, spokes east and north.
      std::uint8_t mask = 0;
      for (int b = 0; b < 8; ++b)
        if (padSpokes_[b]->isChecked()) mask |= std::uint8_t(1u << b);
      edits([&](PadValues& v) {
        v.thermalPanel = true;
        v.spokeButtons = mask;
      });
    });
  }
  connect(layerIndividual_, &QRadioButton::clicked, this, [=] {
    edits([&](PadValues& v) {
      v.thermalPanel = true;
      v.layerIndividual = true;
    });
  });
  connect(layerEqual_, &QRadioButton::clicked, this, [=] {
    // The lock check comes first so that no question box opens while the panel fills itself.
    if (locked_) return;
    const Answer a = prompts_.message(MessageKind::Question, caption(cCaption), caption(cAssignThermals),
                                      Buttons::OkCancel);
    // On cancel, the radio is switched back to individual, because the click has already checked
    // "all equal" on screen.
    if (a != Answer::Ok) {
      layerIndividual_->setChecked(true);
      return;
    }
    // The mask shown (the active layer's) goes to every copper layer.
    std::uint8_t mask = 0;
    // The mask comes from the current button states, the same way the spoke buttons build it.
    for (int b = 0; b < 8; ++b)
      if (padSpokes_[b]->isChecked()) mask |= std::uint8_t(1u << b);
    edits([&](PadValues& v) {
      v.thermalPanel = true;
      v.layerIndividual = false;
      v.spokeButtons = mask;
    });
  });
  return w;
}

QWidget* PropertiesPanel::buildTrackPage() {
  QWidget* w = page("TS_Track");
  auto* form = new QFormLayout(w);
  trackWidth_ = field("SE_Breite1", 0, 99.99, 3, true);
  form->addRow(caption(cWidth), trackWidth_);
  trackLength_ = new QLabel(w);
  trackLength_->setObjectName(QStringLiteral("L_Laenge"));
  trackNodes_ = new QLabel(w);
  trackNodes_->setObjectName(QStringLiteral("L_KnotenAnz"));
  trackImax_ = new QLabel(w);
  trackImax_->setObjectName(QStringLiteral("L_IMax"));
  // The flat button opens the current-capacity settings. Its text shows the copper thickness and
  // temperature rise in use, set in fillTrack().
  imaxButton_ = new QPushButton(w);
  imaxButton_->setObjectName(QStringLiteral("SB_Imax"));
  imaxButton_->setFlat(true);
  form->addRow(caption(cLength), trackLength_);
  form->addRow(caption(cNodes), trackNodes_);
  auto* imax = new QHBoxLayout;
  imax->addWidget(trackImax_);
  imax->addWidget(imaxButton_);
  form->addRow(caption(cImax), imax);
  flatStart_ = new QToolButton(w);
  flatStart_->setObjectName(QStringLiteral("SB_StartFlat"));
  flatStart_->setText(caption(cFlatStart));
  flatStart_->setCheckable(true);
  flatEnd_ = new QToolButton(w);
  flatEnd_->setObjectName(QStringLiteral("SB_EndFlat"));
  flatEnd_->setText(caption(cFlatEnd));
  flatEnd_->setCheckable(true);
  auto* caps = new QHBoxLayout;
  caps->addWidget(flatStart_);
  caps->addWidget(flatEnd_);
  form->addRow(caps);
  trackCutout_ = check("CB_TrackSperrflaeche", cCutout);
  form->addRow(trackCutout_);

  // Built the same way as the pad page: one TrackValues with a single member set, applied to all
  // selected tracks.
  auto edits = [this](auto set) {
    edit([&](const std::vector<ObjectId>& ids) {
      TrackValues v;
      set(v);
      applyTrackValues(editor_, ids, v);
    });
  };
  connect(trackWidth_, &NumberField::committed, this, [=](double d) { edits([&](TrackValues& v) { v.width = d; }); });
  connect(flatStart_, &QToolButton::clicked, this, [=](bool on) { edits([&](TrackValues& v) { v.flatStart = on; }); });
  connect(flatEnd_, &QToolButton::clicked, this, [=](bool on) { edits([&](TrackValues& v) { v.flatEnd = on; }); });
  connect(trackCutout_, &QCheckBox::clicked, this, [=](bool on) { edits([&](TrackValues& v) { v.cutout = on; }); });
  // When no settings hook is given, only a refill happens. After the dialog, fillPage() redraws
  // the capacity and the "(µ / °)" button text with the new settings.
  connect(imaxButton_, &QPushButton::clicked, this, [this] {
    if (hooks_.openImaxSettings) hooks_.openImaxSettings();
    fillPage();
  });
  // The capacity follows the width as it is typed.
  connect(trackWidth_, &QLineEdit::textEdited, this, [this] {
    // This is done only for a single track and only while the typed text gives a value. Without
    // hooks, 35 for copper and 20 for rise are used, the same defaults as fillTrack(). Nothing is
    // applied to the board until the field commits.
    if (const auto w = trackWidth_->value(); w && ids().size() == 1)
      trackImax_->setText(QString::fromStdString(
          formatCurrent(currentCapacity(*w, hooks_.imaxCopper ? hooks_.imaxCopper() : 35,
                                        hooks_.imaxRise ? hooks_.imaxRise() : 20))));
  });
  return w;
}

QWidget* PropertiesPanel::buildZonePage() {
  QWidget* w = page("TS_Zone");
  auto* form = new QFormLayout(w);
  zoneWidth_ = field("SE_Breite2", 0, 99.99, 3, true);
  form->addRow(caption(cWidth), zoneWidth_);
  // The node count is shown here as well as on the track page; fillZone() leaves it empty when the
  // zones differ.
  zoneNodes_ = new QLabel(w);
  zoneNodes_->setObjectName(QStringLiteral("L_KnotenAnz2"));
  form->addRow(caption(cNodes), zoneNodes_);
  zoneCutout_ = check("CB_Sperrflaeche", cCutout);
  maskOnly_ = check("CB_NurLoetstopp", cOnlyMask);
  hatched_ = check("CB_Hatch", cHatched);
  form->addRow(zoneCutout_);
  form->addRow(maskOnly_);
  form->addRow(hatched_);
  hatchOutline_ = new QRadioButton(caption(cOutline), w);
  hatchOutline_->setObjectName(QStringLiteral("RB_Aussenlinie"));
  hatchSelf_ = new QRadioButton(caption(cSelfDefined), w);
  hatchSelf_->setObjectName(QStringLiteral("RB_HatchRaster"));
  form->addRow(hatchOutline_);
  form->addRow(hatchSelf_);
  // The grid's minimum of 0.5 keeps a self-defined hatch from being committed at a smaller spacing
  // than that.
  hatchGrid_ = field("SE_HatchRaster", 0.5, 99.99, 3, true);
  form->addRow(caption(cGrid), hatchGrid_);

  auto edits = [this](auto set) {
    edit([&](const std::vector<ObjectId>& ids) {
      ZoneValues v;
      set(v);
      applyZoneValues(editor_, ids, v);
    });
  };
  connect(zoneWidth_, &NumberField::committed, this, [=](double d) { edits([&](ZoneValues& v) { v.width = d; }); });
  // Cutout and solder mask only exclude each other.
  connect(zoneCutout_, &QCheckBox::clicked, this, [=](bool on) {
    edits([&](ZoneValues& v) {
      v.cutout = on;
      if (on) v.maskOnly = false;
    });
  });
  connect(maskOnly_, &QCheckBox::clicked, this, [=](bool on) {
    edits([&](ZoneValues& v) {
      v.maskOnly = on;
      if (on) v.cutout = false;
    });
  });
  connect(hatched_, &QCheckBox::clicked, this, [=](bool on) { edits([&](ZoneValues& v) { v.hatched = on; }); });
  connect(hatchOutline_, &QRadioButton::clicked, this, [=] { edits([&](ZoneValues& v) { v.hatchAuto = true; }); });
  connect(hatchSelf_, &QRadioButton::clicked, this, [=] { edits([&](ZoneValues& v) { v.hatchAuto = false; }); });
  connect(hatchGrid_, &NumberField::committed, this, [=](double d) { edits([&](ZoneValues& v) { v.hatchGrid = d; }); });
  return w;
}

QWidget* PropertiesPanel::buildTextPage() {
  QWidget* w = page("TS_Text");
  auto* form = new QFormLayout(w);
  text_ = new QLineEdit(w);
  text_->setObjectName(QStringLiteral("E_Text"));
  // Limits the number of characters typed; the text is converted with toAnsi() when applied.
  text_->setMaxLength(int(kMaxStringBytes));
  form->addRow(caption(cText), text_);
  textHeight_ = field("SE_Hoehe", 0.1, 99.99, 1, true);
  form->addRow(caption(cTextHeight), textHeight_);
  textAngle_ = field("SE_Winkel", 0, 359, 0, false);
  form->addRow(caption(cAngle), textAngle_);
  auto* angles = new QHBoxLayout;
  // Each quick button sends only its angle, 0, 90, 180 or 270. The second PropertyContext value is
  // false here, while other text edits take it from hooks_.limitTextHeight.
  for (int a : {0, 90, 180, 270}) {
    auto* b = new QPushButton(QStringLiteral("%1°").arg(a), w);
    b->setObjectName(QStringLiteral("B_W%1").arg(a));
    angles->addWidget(b);
    connect(b, &QPushButton::clicked, this, [=] {
      edit([&](const std::vector<ObjectId>& ids) {
        TextValues v;
        v.angle = a;
        applyTextValues(editor_, ids, v, {hooks_.regenerateText, false});
      });
    });
  }
  form->addRow(angles);
  mirrorH_ = check("CB_Horz", cHorizontal);
  mirrorV_ = check("CB_Vert", cVertical);
  auto* mirror = new QHBoxLayout;
  mirror->addWidget(mirrorH_);
  mirror->addWidget(mirrorV_);
  form->addRow(caption(cMirror), mirror);
  // Buttons get ids 0, 1, 2 in listed order, and idClicked passes that id straight on as the style
  // or weight. Example: "Wide" sends style 2 and "Bold" sends weight 2.
  auto radios = [&](QButtonGroup*& group, std::initializer_list<std::pair<const char*, int>> items) {
    group = new QButtonGroup(w);
    auto* row = new QHBoxLayout;
    int id = 0;
    for (const auto& [name, captionId] : items) {
      auto* r = new QRadioButton(caption(captionId), w);
      r->setObjectName(QString::fromLatin1(name));
      group->addButton(r, id++);
      row->addWidget(r);
    }
    return row;
  };
  form->addRow(caption(cStyle), radios(style_, {{"RB_Stil_Eng", cNarrow}, {"RB_Stil_Normal", cNormal},
                                                {"RB_Stil_Weit", cWide}}));
  form->addRow(caption(cWeight), radios(weight_, {{"RB_Duenn", cThin}, {"RB_Normal", cNormal}, {"RB_Dick", cBold}}));
  textCutout_ = check("CB_TextSperrflaeche", cCutout);
  form->addRow(textCutout_);
  thickness_ = new QLabel(w);
  thickness_->setObjectName(QStringLiteral("L_Textstaerke"));
  form->addRow(caption(cThickness), thickness_);

  auto edits = [this](auto set) {
    edit([&](const std::vector<ObjectId>& ids) {
      TextValues v;
      set(v);
      // The height-limit flag is false when the hook is missing, and otherwise it is asked anew
      // for each edit.
      PropertyContext context{hooks_.regenerateText, hooks_.limitTextHeight && hooks_.limitTextHeight()};
      applyTextValues(editor_, ids, v, context);
    });
  };
  connect(text_, &QLineEdit::editingFinished, this, [=] {
    // editingFinished also fires when focus just leaves the field. Mixed texts show an empty
    // field, so applying without an actual edit would overwrite every selected text with an empty
    // one.
    if (!text_->isModified()) return;
    text_->setModified(false);
    edits([&](TextValues& v) { v.text = toAnsi(text_->text()); });
  });
  connect(textHeight_, &NumberField::committed, this, [=](double h) { edits([&](TextValues& v) { v.height = h; }); });
  connect(textAngle_, &NumberField::committed, this,
          [=](double a) { edits([&](TextValues& v) { v.angle = int(roundHalfEven(a)); }); });
  connect(mirrorH_, &QCheckBox::clicked, this, [=](bool on) { edits([&](TextValues& v) { v.mirrorHorizontal = on; }); });
  connect(mirrorV_, &QCheckBox::clicked, this, [=](bool on) { edits([&](TextValues& v) { v.mirrorVertical = on; }); });
  connect(style_, &QButtonGroup::idClicked, this, [=](int id) { edits([&](TextValues& v) { v.style = id; }); });
  connect(weight_, &QButtonGroup::idClicked, this, [=](int id) { edits([&](TextValues& v) { v.weight = id; }); });
  connect(textCutout_, &QCheckBox::clicked, this, [=](bool on) { edits([&](TextValues& v) { v.cutout = on; }); });
  return w;
}

// Matches the pad page, but without drill, shape, via or layer choice; the spoke width is computed
// from both pad sides.
QWidget* PropertiesPanel::buildSmdPage() {
  QWidget* w = page("TS_SMD");
  auto* form = new QFormLayout(w);
  smdX_ = field("SE_SMD_X", -500, 500, 3, true);
  smdY_ = field("SE_SMD_Y", -500, 500, 3, true);
  auto* centre = new QHBoxLayout;
  centre->addWidget(smdX_);
  centre->addWidget(smdY_);
  form->addRow(caption(cCentre), centre);
  smdSizeX_ = field("SE_SMDPad_X", 0.05, 99.99, 3, true);
  smdSizeY_ = field("SE_SMDPad_Y", 0.05, 99.99, 3, true);
  auto* size = new QHBoxLayout;
  size->addWidget(smdSizeX_);
  size->addWidget(smdSizeY_);
  form->addRow(caption(cSize), size);
  smdThermal_ = check("CB_SMD_ThermalPad", cThermalPad);
  form->addRow(smdThermal_);
  smdNet_ = netLabel(w, "L_SMDNet");
  form->addRow(netCaption(language_), smdNet_);
  smdThermalPanel_ = new QWidget(w);
  smdThermalPanel_->setObjectName(QStringLiteral("Panel_SMD_TH"));
  auto* th = new QFormLayout(smdThermalPanel_);
  smdSpokeWidth_ = new QSlider(Qt::Horizontal, smdThermalPanel_);
  smdSpokeWidth_->setObjectName(QStringLiteral("TB_SMD_ThermalWidth"));
  // Uses the same 50 to 300 percentage range as the pad slider, and holdSliderDrag() below gives
  // it the same merged-undo behaviour.
  smdSpokeWidth_->setRange(50, 300);
  smdSpokeLabel_ = new QLabel(smdThermalPanel_);
  smdSpokeLabel_->setObjectName(QStringLiteral("L_SMD_THWidth"));
  th->addRow(caption(cSpokeWidth), smdSpokeWidth_);
  th->addRow(QString(), smdSpokeLabel_);
  auto* grid = new QGridLayout;
  for (int k = 0; k < 8; ++k) {
    smdSpokes_[k] = spokeButton(smdThermalPanel_, QStringLiteral("SB_SMD_TH%1").arg(k + 1));
    grid->addWidget(smdSpokes_[k], kSpokeCell[k][0], kSpokeCell[k][1]);
  }
  th->addRow(grid);
  form->addRow(smdThermalPanel_);

  auto edits = [this](auto set) {
    edit([&](const std::vector<ObjectId>& ids) {
      SmdValues v;
      set(v);
      applySmdValues(editor_, ids, v);
    });
  };
  connect(smdX_, &NumberField::committed, this, [=](double x) { edits([&](SmdValues& v) { v.x = x; }); });
  connect(smdY_, &NumberField::committed, this, [=](double y) { edits([&](SmdValues& v) { v.y = y; }); });
  connect(smdSizeX_, &NumberField::committed, this, [=](double s) { edits([&](SmdValues& v) { v.sizeX = s; }); });
  connect(smdSizeY_, &NumberField::committed, this, [=](double s) { edits([&](SmdValues& v) { v.sizeY = s; }); });
  connect(smdThermal_, &QCheckBox::clicked, this, [=](bool on) { edits([&](SmdValues& v) { v.thermal = on; }); });
  holdSliderDrag(smdSpokeWidth_);
  // As on the pad page, fillSmd()'s setValue reaches this handler only while locked_ is set, so it
  // is ignored.
  connect(smdSpokeWidth_, &QSlider::valueChanged, this, [=](int percent) {
    edits([&](SmdValues& v) {
      v.thermalPanel = true;
      v.spokePercent = percent;
    });
    continueSliderDrag(smdSpokeWidth_);
  });
  for (int k = 0; k < 8; ++k) {
    connect(smdSpokes_[k], &QToolButton::clicked, this, [=] {
      std::uint8_t mask = 0;
      for (int b = 0; b < 8; ++b)
        if (smdSpokes_[b]->isChecked()) mask |= std::uint8_t(1u << b);
      edits([&](SmdValues& v) {
        v.thermalPanel = true;
        v.spokeButtons = mask;
      });
    });
  }
  return w;
}

QWidget* PropertiesPanel::buildCirclePage() {
  QWidget* w = page("TS_Circle");
  auto* form = new QFormLayout(w);
  circleX_ = field("SE_Ring_X", -500, 500, 3, true);
  circleY_ = field("SE_Ring_Y", -500, 500, 3, true);
  auto* centre = new QHBoxLayout;
  centre->addWidget(circleX_);
  centre->addWidget(circleY_);
  form->addRow(caption(cCentre), centre);
  diameter_ = field("SE_Durchmesser", 0.01, 500, 3, true);
  circleWidth_ = field("SE_Breite3", 0, 99.99, 3, true);
  form->addRow(caption(cDiameter), diameter_);
  form->addRow(caption(cTrackWidth), circleWidth_);
  // Angles may range from -1 to 360, so the field accepts -1 as well as a full turn of 360.
  startAngle_ = field("SE_StartWinkel", -1, 360, 2, false);
  stopAngle_ = field("SE_StopWinkel", -1, 360, 2, false);
  form->addRow(caption(cStartAngle), startAngle_);
  form->addRow(caption(cStopAngle), stopAngle_);
  filled_ = check("CB_Fuellung", cFilled);
  form->addRow(filled_);
  // This label is greyed only when every selected circle is unfilled; see fillCircle().
  filledNote_ = new QLabel(caption(cFilledNote), w);
  filledNote_->setWordWrap(true);
  form->addRow(filledNote_);
  circleCutout_ = check("CB_RingSperrflaeche", cCutout);
  form->addRow(circleCutout_);
  auto* note = new QLabel(caption(cAnticlockwise), w);
  note->setWordWrap(true);
  form->addRow(note);

  auto edits = [this](auto set) {
    edit([&](const std::vector<ObjectId>& ids) {
      CircleValues v;
      set(v);
      applyCircleValues(editor_, ids, v);
    });
  };
  connect(circleX_, &NumberField::committed, this, [=](double x) { edits([&](CircleValues& v) { v.x = x; }); });
  connect(circleY_, &NumberField::committed, this, [=](double y) { edits([&](CircleValues& v) { v.y = y; }); });
  connect(diameter_, &NumberField::committed, this, [=](double d) { edits([&](CircleValues& v) { v.diameter = d; }); });
  connect(circleWidth_, &NumberField::committed, this, [=](double d) { edits([&](CircleValues& v) { v.width = d; }); });
  connect(startAngle_, &NumberField::committed, this,
          [=](double a) { edits([&](CircleValues& v) { v.startAngle = a; }); });
  connect(stopAngle_, &NumberField::committed, this, [=](double a) { edits([&](CircleValues& v) { v.stopAngle = a; }); });
  connect(filled_, &QCheckBox::clicked, this, [=](bool on) { edits([&](CircleValues& v) { v.filled = on; }); });
  connect(circleCutout_, &QCheckBox::clicked, this, [=](bool on) { edits([&](CircleValues& v) { v.cutout = on; }); });
  return w;
}

QWidget* PropertiesPanel::buildBoardPage() {
  QWidget* w = page("TS_Board");
  auto* form = new QFormLayout(w);
  boardWidth_ = field("SE_BoardX", 1, 500, 3, true);
  boardHeight_ = field("SE_BoardY", 1, 500, 3, true);
  boardName_ = new QLineEdit(w);
  boardName_->setObjectName(QStringLiteral("E_Board"));
  form->addRow(caption(cBoardWidth), boardWidth_);
  form->addRow(caption(cBoardHeight), boardHeight_);
  form->addRow(caption(cName), boardName_);
  auto* areaCaption = new QLabel(caption(cArea), w);
  areaCaption->setObjectName(QStringLiteral("L_Flaeche"));
  area_ = new QLabel(w);
  area_->setObjectName(QStringLiteral("L_FlaecheWert"));
  form->addRow(areaCaption, area_);
  multilayer_ = check("CB_InnerLayer", cMultilayer);
  form->addRow(multilayer_);
  // The four plane-net boxes follow this layer order. fillBoard() reads each box's layer back from
  // the box to decide visibility, so it does not rely on the array index.
  const int planeLayers[4] = {Layer::C1, Layer::C2, Layer::I1, Layer::I2};
  for (size_t i = 0; i < 4; ++i) {
    planeNets_[i] = new PlaneNetBox(editor_, language_, w);
    planeNets_[i]->setObjectName(QStringLiteral("CB_PlaneNet%1").arg(planeLayers[i]));
    planeNets_[i]->showLayer(planeLayers[i]);
    planeNetCaptions_[i] = new QLabel(planeNetCaption(planeLayers[i], language_), w);
    form->addRow(planeNetCaptions_[i], planeNets_[i]);
  }
  connect(boardWidth_, &NumberField::committed, this, [this] { applyBoardPage(BoardField::Width); });
  connect(boardHeight_, &NumberField::committed, this, [this] { applyBoardPage(BoardField::Height); });
  // The tab caption follows the name as it is typed.
  connect(boardName_, &QLineEdit::textEdited, this, [this] { applyBoardPage(BoardField::Name); });
  connect(multilayer_, &QCheckBox::clicked, this, [this] { applyBoardPage(BoardField::Multilayer); });
  return w;
}

// Builds BoardProperties from the board's current values and replaces only the field that was
// edited, then hands it to hooks_.applyBoard. It returns quietly without a board, without the
// hook, or while locked.
void PropertiesPanel::applyBoardPage(BoardField edited) {
  const Board* b = editor_.board();
  if (locked_ || !b || !hooks_.applyBoard) return;
  // Only the edited control is applied: the others show rounded values
  // (mil) that would change the board if written back.
  BoardProperties p{fromAnsi(b->name), b->header.width, b->header.height, b->header.innerLayers != 0};
  // This converts millimetres to board units with half-even rounding. An empty or invalid field
  // keeps the board's current value instead of writing zero.
  const auto units = [](std::optional<double> mm, std::int32_t current) {
    return mm ? static_cast<std::int32_t>(roundHalfEven(*mm * kUnitsPerMm)) : current;
  };
  switch (edited) {
    case BoardField::Width: p.width = units(boardWidth_->value(), b->header.width); break;
    case BoardField::Height: p.height = units(boardHeight_->value(), b->header.height); break;
    case BoardField::Name: p.name = boardName_->text().trimmed(); break;
    case BoardField::Multilayer: p.multilayer = multilayer_->isChecked(); break;
  }
  // A confirmation appears only when inner layers exist, multilayer is being switched off, and
  // objects sit on inner layers. Turning multilayer on, or off on an empty inner stack, applies
  // without asking.
  if (b->header.innerLayers && !p.multilayer && hasInnerLayerObjects(*b)) {
    const Answer a = prompts_.message(MessageKind::Warning, text(TextId::MessageCaption, language_),
                                      text(TextId::ConfirmDeleteInnerLayers, language_), Buttons::OkCancel);
    if (a != Answer::Ok) {
      // On cancel, the click has already cleared the box, so it is checked again and nothing is
      // applied.
      multilayer_->setChecked(true);
      return;
    }
  }
  // Applying the board refreshes the window, which calls back into refresh(). locked_ makes that
  // call return at once, and fillPage() then shows the result.
  locked_ = true;
  hooks_.applyBoard(p);
  locked_ = false;
  fillPage();
}

// --- filling ---

void PropertiesPanel::showEvent(QShowEvent* event) {
  // A refresh skipped while the panel was hidden is caught up when it is shown again.
  QWidget::showEvent(event);
  if (stale_) refresh();
}

void PropertiesPanel::refresh() {
  // Changes made by the panel itself trigger a window refresh; this return stops that from
  // rebuilding the list in the middle of edit().
  if (locked_) return;
  // A hidden docked panel only marks itself stale and is rebuilt in showEvent(). A panel with no
  // parent is always rebuilt.
  if (!isVisible() && parentWidget()) {
    stale_ = true;
    return;
  }
  stale_ = false;
  const Board* b = editor_.board();
  // Without a board, the kind lists are empty, which leads below to the board page with no
  // selection.
  lists_ = b ? collectKindLists(b->objects) : KindLists{};
  const std::vector<PropertyKind> rows = lists_.rows();
  // Keep the chosen kind while it is still selected.
  const std::optional<PropertyKind> keep = shown_;
  rows_ = rows;
  locked_ = true;
  kindList_->clear();
  for (PropertyKind k : rows_) kindList_->addItem(kindRow(k, lists_.of(k).size(), language_));
  // The list clearing and re-adding run under locked_, so each currentRowChanged they raise is
  // ignored by the list handler.
  multi_->setVisible(rows_.size() >= 2);
  locked_ = false;
  // Row 0, the first kind, is the default. The kind shown before is kept only if it is still among
  // the rows. Example: with pads shown and now only tracks and texts selected, row 0 is taken.
  int row = 0;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (keep && rows_[i] == *keep) row = int(i);
  // An empty selection passes -1, which shows the board page.
  showRow(rows_.empty() ? -1 : row);
}

void PropertiesPanel::showRow(int row) {
  // Any row outside the list, including -1, clears shown_, so ids() is empty and fillPage() fills
  // the board page.
  if (row < 0 || row >= int(rows_.size())) {
    shown_.reset();
    title_->setText(text(TextId::PropertiesBoard, language_));
    notebook_->setCurrentIndex(kBoardPage);
  } else {
    shown_ = rows_[size_t(row)];
    title_->setText(kindRow(*shown_, lists_.of(*shown_).size(), language_));
    notebook_->setCurrentIndex(propertyPage(*shown_));
    // setCurrentRow() emits currentRowChanged; the lock keeps the list handler from calling
    // showRow() again.
    locked_ = true;
    kindList_->setCurrentRow(row);
    locked_ = false;
  }
  fillPage();
}

// Only fields registered by field() with length set are switched; angle fields are left alone.
// Without a mil hook, millimetres are used.
void PropertiesPanel::updateUnits() {
  const bool mil = hooks_.mil && hooks_.mil();
  for (NumberField* f : lengthFields_) f->setMil(mil);
}

// Without a board it does nothing. Otherwise every filler runs under locked_, so the signals their
// setValue, setChecked and setCurrentIndex calls emit do not become edits. Units are set first so
// values appear in the current unit.
void PropertiesPanel::fillPage() {
  if (!editor_.board()) return;
  locked_ = true;
  updateUnits();
  if (!shown_) {
    fillBoard();
  } else {
    switch (*shown_) {
      case PropertyKind::Pad: fillPad(); break;
      case PropertyKind::Smd: fillSmd(); break;
      case PropertyKind::Text: fillText(); break;
      case PropertyKind::Circle: fillCircle(); break;
      case PropertyKind::Track: fillTrack(); break;
      case PropertyKind::Zone: fillZone(); break;
    }
  }
  locked_ = false;
}

void PropertiesPanel::fillPad() {
  const Board& b = *editor_.board();
  const PadValues v = padValues(b, ids());
  padX_->setValue(v.x);
  padY_->setValue(v.y);
  // The centre fields are disabled when the selected pads do not share a coordinate, so one typed
  // value cannot move them all onto the same line.
  padX_->setEnabled(bool(v.x));
  padY_->setEnabled(bool(v.y));
  padOuter_->setValue(v.outer);
  padDrill_->setValue(v.drill);
  // For a mixed form, the index is -1, which leaves the combo box empty.
  padForm_->setCurrentIndex(v.form ? padForm_->findData(*v.form) : -1);
  setTristate(padSlot_, v.slot);
  padSlot_->setEnabled(v.slotEnabled);
  padSlotLength_->setValue(v.slotLength);
  padSlotAngle_->setValue(v.slotAngle);
  // Length and angle apply to pads that have a slot, or give one.
  padSlotLength_->setEnabled(v.slotEnabled);
  padSlotAngle_->setEnabled(v.slotEnabled);
  setTristate(padVia_, v.via);
  setTristate(padThermal_, v.thermal);
  padVia_->setEnabled(v.copperFlagsEnabled);
  padThermal_->setEnabled(v.copperFlagsEnabled);
  // Whether the thermal panel is shown comes from padValues(); the spoke settings below are loaded
  // only when it is visible.
  padThermalPanel_->setVisible(v.thermalPanel);
  padNet_->setText(netText(v.net));
  if (v.thermalPanel) {
    // When the pads differ in spoke width, 100 percent is shown. The label's width uses an outer
    // diameter of 0 when the diameters differ.
    padSpokeWidth_->setValue(v.spokePercent.value_or(100));
    const double width = padSpokeWidthMm(v.outer.value_or(0), v.spokePercent.value_or(100));
    const bool mil = hooks_.mil && hooks_.mil();
    // 1 mm is 39.37 mil. Example: a 0.3 mm spoke shows as "11.8 mil" or "0.30 mm".
    padSpokeLabel_->setText(mil ? mm(width * 39.37, 1) + QStringLiteral(" mil") : mm(width, 2) + QStringLiteral(" mm"));
    // Button k is checked when bit k of the mask is set. For mixed masks (no value), all buttons
    // are cleared.
    for (int k = 0; k < 8; ++k) padSpokes_[k]->setChecked(v.spokeButtons && (*v.spokeButtons >> k) & 1);
    // Both layer radios are hidden when the pads differ in this setting, and only the matching one
    // is checked when they agree.
    layerEqual_->setVisible(bool(v.layerIndividual));
    layerIndividual_->setVisible(bool(v.layerIndividual));
    if (v.layerIndividual) (*v.layerIndividual ? layerIndividual_ : layerEqual_)->setChecked(true);
  }
}

void PropertiesPanel::fillSmd() {
  const SmdValues v = smdValues(*editor_.board(), ids());
  smdX_->setValue(v.x);
  smdY_->setValue(v.y);
  smdX_->setEnabled(bool(v.x));
  smdY_->setEnabled(bool(v.y));
  smdSizeX_->setValue(v.sizeX);
  smdSizeY_->setValue(v.sizeY);
  setTristate(smdThermal_, v.thermal);
  smdThermal_->setEnabled(v.copperFlagsEnabled);
  smdThermalPanel_->setVisible(v.thermalPanel);
  smdNet_->setText(netText(v.net));
  if (v.thermalPanel) {
    smdSpokeWidth_->setValue(v.spokePercent.value_or(100));
    // The spoke width depends on both pad sides. Sides that differ across the selection count as 0
    // in this computation.
    const double width = smdSpokeWidthMm(v.sizeX.value_or(0), v.sizeY.value_or(0), v.spokePercent.value_or(100));
    const bool mil = hooks_.mil && hooks_.mil();
    smdSpokeLabel_->setText(mil ? mm(width * 39.37, 1) + QStringLiteral(" mil") : mm(width, 2) + QStringLiteral(" mm"));
    for (int k = 0; k < 8; ++k) smdSpokes_[k]->setChecked(v.spokeButtons && (*v.spokeButtons >> k) & 1);
  }
}

void PropertiesPanel::fillText() {
  const Board& b = *editor_.board();
  const TextValues v = textValues(b, ids());
  // Mixed texts show an empty field, with the silver background set just below.
  text_->setText(v.text ? fromAnsi(*v.text) : QString());
  text_->setModified(false);
  // Silver: the texts differ, and the field is not written unless typed in.
  text_->setStyleSheet(v.text ? QString() : QStringLiteral("QLineEdit { background: silver; }"));
  textHeight_->setValue(v.height);
  // The angle is an integer in TextValues and is widened to the field's double; mixed angles clear
  // the field.
  textAngle_->setValue(v.angle ? std::optional<double>(*v.angle) : std::nullopt);
  setTristate(mirrorH_, v.mirrorHorizontal);
  setTristate(mirrorV_, v.mirrorVertical);
  // Mixed styles or weights leave all three radios unchecked through setRadio().
  setRadio(style_, v.style);
  setRadio(weight_, v.weight);
  setTristate(textCutout_, v.cutout);
  // The thinnest stroke is converted from board units to mm and then, in mil mode, multiplied by
  // 39.37. Example: 0.2 mm shows "0.200 mm" or "7.9 mil".
  const std::optional<std::int32_t> thinnest = thinnestStroke(b, ids());
  if (thinnest) {
    const double w = *thinnest / kUnitsPerMm;
    const bool mil = hooks_.mil && hooks_.mil();
    QString shown = mil ? mm(w * 39.37, 1) + QStringLiteral(" mil") : mm(w, 3) + QStringLiteral(" mm");
    // A stroke below kThinStroke gets a trailing " !" and red text. With no value, the label is
    // cleared.
    const bool thin = *thinnest < kThinStroke;
    if (thin) shown += QStringLiteral(" !");
    thickness_->setText(shown);
    thickness_->setStyleSheet(thin ? QStringLiteral("color: red;") : QString());
  } else {
    thickness_->clear();
  }
}

void PropertiesPanel::fillCircle() {
  const CircleValues v = circleValues(*editor_.board(), ids());
  circleX_->setValue(v.x);
  circleY_->setValue(v.y);
  diameter_->setValue(v.diameter);
  circleWidth_->setValue(v.width);
  startAngle_->setValue(v.startAngle);
  stopAngle_->setValue(v.stopAngle);
  setTristate(filled_, v.filled);
  // The note stays active when all circles are filled or when they differ, and is greyed only when
  // none is filled.
  filledNote_->setEnabled(v.filled.value_or(true));
  setTristate(circleCutout_, v.cutout);
}

void PropertiesPanel::fillTrack() {
  const TrackValues v = trackValues(*editor_.board(), ids());
  trackWidth_->setValue(v.width);
  const bool single = ids().size() == 1;
  const bool mil = hooks_.mil && hooks_.mil();
  // Length, node count and capacity describe one track, so they are hidden for a selection of
  // several.
  for (QWidget* w : std::initializer_list<QWidget*>{trackLength_, trackNodes_, trackImax_, imaxButton_})
    w->setVisible(single);
  // Length comes in mm and is divided by 0.0254 for mil. Example: 2.54 mm shows "100.0 mil".
  if (v.lengthMm)
    trackLength_->setText(mil ? mm(*v.lengthMm / 0.0254, 1) + QStringLiteral(" mil")
                              : mm(*v.lengthMm, 3) + QStringLiteral(" mm"));
  if (v.nodes) trackNodes_->setText(QString::number(*v.nodes));
  // These are the same defaults as the live capacity update: 35 for copper and 20 for rise when no
  // hook is set.
  const int cu = hooks_.imaxCopper ? hooks_.imaxCopper() : 35;
  const int dt = hooks_.imaxRise ? hooks_.imaxRise() : 20;
  if (v.width) trackImax_->setText(QString::fromStdString(formatCurrent(currentCapacity(*v.width, cu, dt))));
  // Example: with the defaults, the button reads " * (35µ / 20°)".
  imaxButton_->setText(QStringLiteral(" * (%1µ / %2°)").arg(cu).arg(dt));
  // Mixed end caps show unchecked, and the grey background set next marks them as differing.
  flatStart_->setChecked(v.flatStart.value_or(false));
  flatEnd_->setChecked(v.flatEnd.value_or(false));
  // Grey: the tracks differ.
  flatStart_->setStyleSheet(v.flatStart ? QString() : QStringLiteral("QToolButton { background: lightgray; }"));
  flatEnd_->setStyleSheet(v.flatEnd ? QString() : QStringLiteral("QToolButton { background: lightgray; }"));
  setTristate(trackCutout_, v.cutout);
}

void PropertiesPanel::fillZone() {
  const ZoneValues v = zoneValues(*editor_.board(), ids());
  zoneWidth_->setValue(v.width);
  zoneNodes_->setText(v.nodes ? QString::number(*v.nodes) : QString());
  setTristate(zoneCutout_, v.cutout);
  setTristate(maskOnly_, v.maskOnly);
  setTristate(hatched_, v.hatched);
  // Hatching is offered only when cutout and mask-only are both known to be off. A mixed value
  // counts as on through value_or(true), so for example one cutout zone among plain zones disables
  // it.
  hatched_->setEnabled(!v.cutout.value_or(true) && !v.maskOnly.value_or(true));
  // Auto-exclusive radios cannot both be unchecked. Exclusivity is lifted while a mixed hatch mode
  // clears both buttons and is then restored.
  hatchOutline_->setAutoExclusive(false);
  hatchSelf_->setAutoExclusive(false);
  hatchOutline_->setChecked(v.hatchAuto && *v.hatchAuto);
  hatchSelf_->setChecked(v.hatchAuto && !*v.hatchAuto);
  hatchOutline_->setAutoExclusive(true);
  hatchSelf_->setAutoExclusive(true);
  hatchGrid_->setValue(v.hatchGrid);
  // A mixed hatched state counts as possibly hatched, so the hatch controls stay usable for it.
  const bool maybeHatched = v.hatched.value_or(true);
  hatchOutline_->setEnabled(maybeHatched);
  hatchSelf_->setEnabled(maybeHatched);
  // The grid spacing applies only to the self-defined hatch, so the field is enabled only when
  // that radio ends up checked.
  hatchGrid_->setEnabled(maybeHatched && hatchSelf_->isChecked());
}

void PropertiesPanel::fillBoard() {
  const BoardValues v = boardValues(*editor_.board());
  const bool mil = hooks_.mil && hooks_.mil();
  boardWidth_->setValue(v.width);
  boardHeight_->setValue(v.height);
  // The name is rewritten only when it differs after trimming. Rewriting on every keystroke would
  // move the cursor to the end and drop a trailing space the user just typed.
  if (boardName_->text().trimmed() != fromAnsi(v.name)) boardName_->setText(fromAnsi(v.name));
  area_->setText(QString::fromStdString(boardArea(v.width, v.height, mil)));
  multilayer_->setChecked(v.multilayer);
  for (size_t i = 0; i < planeNets_.size(); ++i) {
    const int layer = planeNets_[i]->layer();
    // The boxes for I1 and I2 show only on a multilayer board; the other layers' boxes always
    // show.
    const bool shown = !(layer == Layer::I1 || layer == Layer::I2) || v.multilayer;
    planeNets_[i]->setVisible(shown);
    planeNetCaptions_[i]->setVisible(shown);
    // The box is reloaded for its layer on each fill, so its net choices match the current board.
    planeNets_[i]->showLayer(layer);
  }
}

}  // namespace tracora
