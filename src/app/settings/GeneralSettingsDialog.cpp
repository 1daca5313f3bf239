// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings/GeneralSettingsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/settings/CustomColours.h"
#include "app/widgets/DialogButtons.h"
#include "app/window/UiText.h"

namespace tracora {
namespace {

// The captions of the scheme entries, indexed by entry number just as colourFields_ and
// ColourScheme::colours are. The array is sized by SchemeEntry::Count, so an added entry needs a
// caption here.
constexpr TextId kColourNames[SchemeEntry::Count] = {
    TextId::ColourBackground, TextId::LayerC1, TextId::LayerS1, TextId::LayerC2,
    TextId::LayerS2,          TextId::LayerI1, TextId::LayerI2, TextId::LayerO,
    TextId::ColourRubberband, TextId::ColourVia, TextId::ColourLineGrid, TextId::ColourDotGrid};

// The modes of the hotkey list after the fixed "Edit" (Esc), in the order of
// the letters in the Hotkeys setting.
constexpr TextId kHotkeyModes[] = {TextId::ModeZoom,    TextId::ModeTrack,       TextId::ModePad,
                                   TextId::ModeSmdPad,  TextId::ModeCircle,      TextId::ModeRectangle,
                                   TextId::ModeZone,    TextId::ModeSpecialForm, TextId::ModeText,
                                   TextId::ModeConnection, TextId::ModeAutoroute, TextId::ModeTest,
                                   TextId::ModeMeasure, TextId::ModePhotoview,   TextId::ModeSolderMask};

// Both tables are indexed by folder kind, in the same order as AppSettings::folders, folderEdits_
// and folderButtons_.
constexpr TextId kFolderLabels[kFolderKindCount] = {TextId::DirLayout, TextId::DirGerber, TextId::DirBitmap,
                                                    TextId::DirTemplate, TextId::DirHpgl};
constexpr const char* kFolderEditNames[kFolderKindCount] = {"E_Layout", "E_Gerber", "E_Bitmap", "E_Vorlage",
                                                            "E_PLT"};

// Colours are kept as Windows colour values, so each one is converted before it becomes the
// button's background in the style sheet.
void paintField(QPushButton* field, std::uint32_t colour) {
  field->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(fromWindowsColour(colour).name()));
}

}  // namespace

// result_ starts as the given settings, so it stays unchanged unless accept runs. User scheme n
// (1-based) is loaded into userSchemes_[n - 1].
GeneralSettingsDialog::GeneralSettingsDialog(Language language, const AppSettings& settings, const Folders& folders,
                                             Prompts& prompts, QWidget* parent)
    : QDialog(parent), language_(language), initial_(settings), result_(settings), folders_(folders), prompts_(prompts) {
  setObjectName(QStringLiteral("SettingsDlg"));
  setWindowTitle(uiText(TextId::SettingsCaption, language));
  for (int n = 1; n <= kUserSchemeCount; ++n) userSchemes_[size_t(n - 1)] = ColourScheme::loadUser(folders_.data, n);
  // The stored custom colours are loaded into QColorDialog before any picker opens, so pickColour
  // shows them. accept writes them back.
  loadCustomColours(folders_.data);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("TV_Pages"));
  tree_->setHeaderHidden(true);
  tree_->setMaximumWidth(200);
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("PC_Pages"));
  // Each addPage call adds one tree row and one stack page, so row and page indices match.
  // showPage turns a SettingsPage value straight into a row index, so this order must follow that
  // enum's order.
  addPage(TextId::PageGeneral, generalPage());
  addPage(TextId::PageColours, coloursPage());
  addPage(TextId::PageDirectories, directoriesPage());
  addPage(TextId::PageMacroDirectory, macroPage());
  addPage(TextId::PageUndoDepth, undoPage());
  addPage(TextId::PageImax, imaxPage());
  addPage(TextId::PageHotkeys, hotkeysPage());
  addPage(TextId::PageCrosshair, crosshairPage());
  addPage(TextId::PageAutoSave, autoSavePage());
  // The item's row is used as the stack index. A null item, which can occur while the tree
  // changes, is ignored.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) pages_->setCurrentIndex(tree_->indexOfTopLevelItem(item));
  });

  QDialogButtonBox* buttons = okCancelButtons(this, language);

  auto* top = new QHBoxLayout;
  top->addWidget(tree_);
  top->addWidget(pages_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  // Selecting the row goes through currentItemChanged, which switches the stacked page.
  showPage(SettingsPage::General);
}

void GeneralSettingsDialog::addPage(TextId caption, QWidget* page) {
  tree_->addTopLevelItem(new QTreeWidgetItem(QStringList{uiText(caption, language_)}));
  pages_->addWidget(page);
}

void GeneralSettingsDialog::showPage(SettingsPage page) {
  tree_->setCurrentItem(tree_->topLevelItem(static_cast<int>(page)));
}

QCheckBox* GeneralSettingsDialog::checkBox(const char* name, TextId caption, bool checked) {
  auto* box = new QCheckBox(uiText(caption, language_), this);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(checked);
  return box;
}

QWidget* GeneralSettingsDialog::generalPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  // Button ids are positions in the list, starting at 0, and the button at position `checked` is
  // selected. For example, mil true passes 1 and checks RB_MIL. The group is stored through the
  // reference so that accept can read checkedId.
  const auto radioRow = [&](QButtonGroup*& group, TextId label, std::initializer_list<std::pair<const char*, TextId>> items,
                            int checked) {
    auto* box = new QGroupBox(uiText(label, language_), page);
    auto* row = new QHBoxLayout(box);
    group = new QButtonGroup(this);
    int id = 0;
    for (const auto& [name, caption] : items) {
      auto* radio = new QRadioButton(uiText(caption, language_), box);
      radio->setObjectName(QString::fromLatin1(name));
      group->addButton(radio, id);
      radio->setChecked(id == checked);
      row->addWidget(radio);
      ++id;
    }
    layout->addWidget(box);
  };
  radioRow(unit_, TextId::BaseUnit, {{"RB_MM", TextId::UnitMm}, {"RB_MIL", TextId::UnitMil}}, initial_.mil ? 1 : 0);
  radioRow(drillColour_, TextId::Drillings,
           {{"RB_DrillBackground", TextId::DrillBackground}, {"RB_DrillWhite", TextId::DrillWhite},
            {"RB_DrillBlack", TextId::DrillBlack}},
           initial_.drillColour);
  // Each entry ties a check box to a bool member of AppSettings. accept writes every recorded box
  // back through its member pointer, so adding a row here is enough to persist it.
  const std::initializer_list<std::tuple<const char*, TextId, bool AppSettings::*>> options = {
      {"CB_PlatinenZoom", TextId::ShowBoardZoom, &AppSettings::boardZoom},
      {"CB_AutoMasseDunkel", TextId::DarkenGroundPlane, &AppSettings::groundPlaneDark},
      {"CB_AlleAutoMassen", TextId::AllGroundPlanes, &AppSettings::allGroundPlanes},
      {"CB_TestLuftlinien", TextId::TestRubberbands, &AppSettings::testRubberbands},
      {"CB_BlinkTest", TextId::BlinkingTest, &AppSettings::blinkTest},
      {"CB_DoppelklickZumFangen", TextId::DoubleClickTakes, &AppSettings::doubleClickCapture},
      {"CB_SchrifthoeheBegrenzen", TextId::LimitTextHeight, &AppSettings::limitTextHeight},
      {"CB_BezWertFlip", TextId::IdValueReadable, &AppSettings::idValueFlip},
      {"CB_TracksOptimieren", TextId::OptimizeNodes, &AppSettings::optimiseTracks},
      {"CB_NullpunktOben", TextId::OriginTopLeft, &AppSettings::originTop},
      {"CB_CAM_Nullpunkt", TextId::CamOrigin, &AppSettings::camOrigin},
  };
  // The box starts from the initial value and is recorded with its field in options_. The
  // crosshair page appends to the same list.
  for (const auto& [name, caption, field] : options) {
    QCheckBox* box = checkBox(name, caption, initial_.*field);
    layout->addWidget(box);
    options_.push_back({box, field});
  }
  // The caption is given directly in the three languages rather than through a TextId. It still
  // goes into options_ like the rows above.
  auto* hideJoined = new QCheckBox(textIn(language_, "Luftlinien ausblenden, deren Pads schon verbunden sind",
                                          "Hide rubberbands whose pads copper already joins",
                                          "Masquer les élastiques dont les pastilles sont déjà reliées"),
                                   page);
  hideJoined->setObjectName(QStringLiteral("CB_VerbundeneLuftlinien"));
  hideJoined->setChecked(initial_.hideJoinedRubberbands);
  layout->addWidget(hideJoined);
  options_.push_back({hideJoined, &AppSettings::hideJoinedRubberbands});
  layout->addStretch();
  return page;
}

QWidget* GeneralSettingsDialog::coloursPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  // Combo index 0 is the standard scheme and index n is user scheme n. This matches userSchemes_[n
  // - 1] and the stored colourScheme value.
  scheme_ = new QComboBox(page);
  scheme_->setObjectName(QStringLiteral("CB_Farbschema"));
  scheme_->addItem(uiText(TextId::SchemeStandard, language_));
  for (int n = 1; n <= kUserSchemeCount; ++n) scheme_->addItem(uiText(TextId::SchemeUser, language_).arg(n));
  form->addRow(uiText(TextId::ColourSchemeLabel, language_), scheme_);
  layout->addLayout(form);

  auto* grid = new QGridLayout;
  // Twelve entries fill a grid of six rows with two label/field column pairs. For example, entry 8
  // lands in row 2, with its label in column 2 and its field in column 3.
  for (int i = 0; i < SchemeEntry::Count; ++i) {
    auto* field = new QPushButton(page);
    field->setObjectName(QStringLiteral("P_Farbe%1").arg(i));
    field->setFixedSize(40, 20);
    connect(field, &QPushButton::clicked, this, [this, i] { pickColour(i); });
    colourFields_[size_t(i)] = field;
    grid->addWidget(new QLabel(uiText(kColourNames[i], language_), page), i % 6, (i / 6) * 2);
    grid->addWidget(field, i % 6, (i / 6) * 2 + 1);
  }
  layout->addLayout(grid);
  resetScheme_ = new QPushButton(uiText(TextId::ResetScheme, language_), page);
  resetScheme_->setObjectName(QStringLiteral("B_ResetScheme"));
  connect(resetScheme_, &QPushButton::clicked, this, &GeneralSettingsDialog::resetScheme);
  layout->addWidget(resetScheme_);
  layout->addStretch();

  // An out-of-range stored scheme is clamped for display, so -1 shows the standard scheme. accept
  // stores the combo's index, not this value.
  shownScheme_ = std::clamp(initial_.colourScheme, 0, kUserSchemeCount);
  scheme_->setCurrentIndex(shownScheme_);
  // The signal is connected only after the initial index is set, so the initial selection does not
  // run schemeChosen and cannot ask a question.
  connect(scheme_, &QComboBox::currentIndexChanged, this, &GeneralSettingsDialog::schemeChosen);
  showSchemeColours();
  return page;
}

// The standard scheme is read-only. Its colours are shown, but the fields and the reset button are
// disabled.
void GeneralSettingsDialog::showSchemeColours() {
  const bool user = shownScheme_ > 0;
  const ColourScheme scheme = user ? userSchemes_[size_t(shownScheme_ - 1)] : ColourScheme::standard();
  for (int i = 0; i < SchemeEntry::Count; ++i) {
    paintField(colourFields_[size_t(i)], scheme.colours[size_t(i)]);
    colourFields_[size_t(i)]->setEnabled(user);
  }
  resetScheme_->setEnabled(user);
}

// Leaving a user scheme with unsaved edits asks whether to keep them. Yes writes the scheme to the
// data folder immediately, even if the dialog is later cancelled. No reloads it from disk and so
// discards the edits. The changed flag is cleared either way.
void GeneralSettingsDialog::schemeChosen(int index) {
  if (shownScheme_ > 0 && schemeChanged_[size_t(shownScheme_ - 1)]) {
    const size_t n = size_t(shownScheme_ - 1);
    if (prompts_.message(MessageKind::Question, text(TextId::MessageCaption, language_),
                         text(TextId::ColoursChangedQuestion, language_), Buttons::YesNo) == Answer::Yes)
      userSchemes_[n].saveUser(folders_.data, shownScheme_);
    else
      userSchemes_[n] = ColourScheme::loadUser(folders_.data, shownScheme_);
    schemeChanged_[n] = false;
  }
  shownScheme_ = index;
  showSchemeColours();
}

// Only the in-memory copy of the shown user scheme changes. A cancelled picker returns an invalid
// colour and leaves the entry unchanged. The edit reaches disk on switching schemes with Yes, or
// in accept.
void GeneralSettingsDialog::pickColour(int entry) {
  if (shownScheme_ <= 0) return;
  std::uint32_t& colour = userSchemes_[size_t(shownScheme_ - 1)].colours[size_t(entry)];
  const QColor chosen = QColorDialog::getColor(fromWindowsColour(colour), this);
  if (!chosen.isValid()) return;
  colour = toWindowsColour(chosen);
  schemeChanged_[size_t(shownScheme_ - 1)] = true;
  showSchemeColours();
}

// The user slot gets a copy of the standard colours and is marked changed, so it is saved or
// discarded like any other edit.
void GeneralSettingsDialog::resetScheme() {
  if (shownScheme_ <= 0) return;
  userSchemes_[size_t(shownScheme_ - 1)] = ColourScheme::standard();
  schemeChanged_[size_t(shownScheme_ - 1)] = true;
  showSchemeColours();
}

QWidget* GeneralSettingsDialog::directoriesPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  for (int i = 0; i < kFolderKindCount; ++i) {
    // Each edit starts from the kind's fixed folder. An empty text means no fixed folder, and
    // accept keeps it empty.
    auto* edit = new QLineEdit(initial_.folders[size_t(i)].fixed, page);
    edit->setObjectName(QString::fromLatin1(kFolderEditNames[i]));
    auto* choose = new QPushButton(QStringLiteral("..."), page);
    choose->setFixedWidth(30);
    connect(choose, &QPushButton::clicked, this, [this, edit] {
      // With an empty field, the folder prompt starts in the user folder. A cancelled prompt
      // returns an empty name and leaves the field unchanged.
      const QString start = edit->text().isEmpty() ? folders_.user : edit->text();
      const QString folder = prompts_.folderName(text(TextId::ChooseFolderCaption, language_), start);
      if (!folder.isEmpty()) edit->setText(folder);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(choose);
    form->addRow(uiText(kFolderLabels[i], language_), row);
    folderEdits_[size_t(i)] = edit;
    folderButtons_[size_t(i)] = choose;
  }
  layout->addLayout(form);
  equalDir_ = checkBox("CB_EqualDir", TextId::SameFolder, initial_.equalDir);
  connect(equalDir_, &QCheckBox::toggled, this, &GeneralSettingsDialog::updateFolderFields);
  layout->addWidget(equalDir_);
  layout->addWidget(new QLabel(uiText(TextId::DirNote, language_), page));
  layout->addStretch();
  // This runs once here so the enabled state matches the initial check before any toggle.
  updateFolderFields();
  return page;
}

// The loop starts at kind 1. The first folder stays editable, and with "same folder" checked every
// other kind is disabled.
void GeneralSettingsDialog::updateFolderFields() {
  for (int i = 1; i < kFolderKindCount; ++i) {
    folderEdits_[size_t(i)]->setEnabled(!equalDir_->isChecked());
    folderButtons_[size_t(i)]->setEnabled(!equalDir_->isChecked());
  }
}

QWidget* GeneralSettingsDialog::macroPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  // macroRootValue_ holds the path as stored, while the label shows native separators. The buttons
  // read and change the value, not the label.
  macroRootValue_ = initial_.macroRoot;
  macroRoot_ = new QLabel(QDir::toNativeSeparators(macroRootValue_), page);
  macroRoot_->setObjectName(QStringLiteral("L_MakroOrdner"));
  layout->addWidget(macroRoot_);
  auto* row = new QHBoxLayout;
  auto* change = new QPushButton(uiText(TextId::MacroChange, language_), page);
  change->setObjectName(QStringLiteral("B_MacroChange"));
  auto* reset = new QPushButton(uiText(TextId::MacroReset, language_), page);
  reset->setObjectName(QStringLiteral("B_MacroReset"));
  auto* explorer = new QPushButton(uiText(TextId::MacroExplorer, language_), page);
  explorer->setObjectName(QStringLiteral("B_MacroExplorer"));
  row->addWidget(change);
  row->addWidget(reset);
  row->addWidget(explorer);
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();
  const auto setRoot = [this](const QString& root) {
    macroRootValue_ = root;
    macroRoot_->setText(QDir::toNativeSeparators(root));
  };
  connect(change, &QPushButton::clicked, this, [this, setRoot] {
    const QString folder = prompts_.folderName(text(TextId::ChooseFolderCaption, language_), macroRootValue_);
    if (!folder.isEmpty()) setRoot(folder);
  });
  // Reset takes defaultMacroRoot of the folders. The explorer button opens whatever value is
  // current.
  connect(reset, &QPushButton::clicked, this, [this, setRoot] { setRoot(defaultMacroRoot(folders_)); });
  connect(explorer, &QPushButton::clicked, this,
          [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(macroRootValue_)); });
  return page;
}

QWidget* GeneralSettingsDialog::undoPage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  undoDepth_ = new QSpinBox(page);
  undoDepth_->setObjectName(QStringLiteral("SE_Undo"));
  undoDepth_->setRange(1, 50);
  // The stored value is one less than the number the user sees.
  undoDepth_->setValue(initial_.undo + 1);
  // The value is taken after setValue, which clamps. A stored 50 becomes 51, which shows as 50,
  // and accept compares against this shown number.
  shownUndo_ = undoDepth_->value();
  form->addRow(uiText(TextId::UndoDepthLabel, language_), undoDepth_);
  return page;
}

QWidget* GeneralSettingsDialog::imaxPage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  const auto spin = [&](const char* name, int value) {
    auto* s = new QSpinBox(page);
    s->setObjectName(QString::fromLatin1(name));
    // Stored values outside 1..299 are clamped on display. shownCopper_ and shownTemperature_ keep
    // the displayed numbers so accept can tell an untouched field.
    s->setRange(1, 299);
    s->setValue(value);
    return s;
  };
  copperThickness_ = spin("SE_Imax_CU", initial_.imaxCu);
  temperatureRise_ = spin("SE_Imax_DT", initial_.imaxDt);
  shownCopper_ = copperThickness_->value();
  shownTemperature_ = temperatureRise_->value();
  form->addRow(uiText(TextId::CopperThickness, language_), copperThickness_);
  form->addRow(uiText(TextId::TemperatureRise, language_), temperatureRise_);
  return page;
}

QWidget* GeneralSettingsDialog::hotkeysPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  // hotkeys_ is a working copy of the Hotkeys string. Letter i belongs to kHotkeyModes[i], and '_'
  // means no key.
  hotkeys_ = initial_.hotkeys;
  hotkeyList_ = new QListWidget(page);
  hotkeyList_->setObjectName(QStringLiteral("LB_Hotkeys"));
  layout->addWidget(hotkeyList_);
  auto* row = new QHBoxLayout;
  hotkeyLetter_ = new QComboBox(page);
  hotkeyLetter_->setObjectName(QStringLiteral("CB_HotkeyLetter"));
  for (char c = 'A'; c <= 'Z'; ++c) hotkeyLetter_->addItem(QString(QLatin1Char(c)));
  auto* change = new QPushButton(uiText(TextId::ChangeHotkey, language_), page);
  change->setObjectName(QStringLiteral("B_ChangeHotkey"));
  connect(change, &QPushButton::clicked, this, &GeneralSettingsDialog::changeHotkey);
  row->addWidget(hotkeyLetter_);
  row->addWidget(change);
  row->addStretch();
  layout->addLayout(row);
  fillHotkeyList();
  // Row 1, the first changeable mode, is selected, because row 0 is the fixed Esc of "Edit".
  hotkeyList_->setCurrentRow(1);
  return page;
}

void GeneralSettingsDialog::fillHotkeyList() {
  // The selected row is kept across the rebuild, so a changed hotkey stays selected.
  const int current = hotkeyList_->currentRow();
  hotkeyList_->clear();
  hotkeyList_->addItem(uiText(TextId::ModeEdit, language_) + QStringLiteral("\tEsc"));
  for (int i = 0; i < int(std::size(kHotkeyModes)); ++i) {
    // Modes past the end of the string show no key, just as '_' does.
    const QChar key = i < hotkeys_.size() ? hotkeys_[i] : QLatin1Char('_');
    hotkeyList_->addItem(uiText(kHotkeyModes[i], language_) + QLatin1Char('\t') +
                         (key == QLatin1Char('_') ? QString() : QString(key)));
  }
  hotkeyList_->setCurrentRow(current);
}

void GeneralSettingsDialog::changeHotkey() {
  const int row = hotkeyList_->currentRow();
  // Rows are offset by one from modes, because row 0 is "Edit".
  if (row < 1) return;  // Esc of "Edit" is fixed
  const QChar letter = hotkeyLetter_->currentText().at(0);
  const int mode = row - 1;
  const int owner = hotkeys_.indexOf(letter);
  // A letter already owned by another mode is refused with a warning and nothing changes. Giving a
  // mode its own letter again is allowed.
  if (owner >= 0 && owner != mode) {
    prompts_.message(MessageKind::Warning, text(TextId::MessageCaption, language_),
                     text(TextId::HotkeyInUse, language_).arg(letter), Buttons::Ok);
    return;
  }
  hotkeys_[mode] = letter;
  fillHotkeyList();
}

QWidget* GeneralSettingsDialog::crosshairPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  const std::initializer_list<std::tuple<const char*, TextId, bool AppSettings::*>> options = {
      {"CB_FK_Diagonal", TextId::Show45Lines, &AppSettings::crossDiagonal},
      {"CB_FK_TextBox", TextId::ShowCoordinates, &AppSettings::crossTextBox},
      {"CB_FK_Transparent", TextId::CrossTransparent, &AppSettings::crossTransparent},
      {"CB_FK_TextBig", TextId::CrossBigText, &AppSettings::crossTextBig},
  };
  for (const auto& [name, caption, field] : options) {
    QCheckBox* box = checkBox(name, caption, initial_.*field);
    layout->addWidget(box);
    options_.push_back({box, field});
  }
  // The ids are 1 for black and 0 for white. accept turns checkedId 1 into crossTextBlack.
  crossBackground_ = new QButtonGroup(this);
  auto* black = new QRadioButton(uiText(TextId::CrossBlack, language_), page);
  black->setObjectName(QStringLiteral("RB_FK_Black"));
  auto* white = new QRadioButton(uiText(TextId::CrossWhite, language_), page);
  white->setObjectName(QStringLiteral("RB_FK_White"));
  crossBackground_->addButton(black, 1);
  crossBackground_->addButton(white, 0);
  (initial_.crossTextBlack ? black : white)->setChecked(true);
  layout->addWidget(black);
  layout->addWidget(white);
  layout->addStretch();
  return page;
}

QWidget* GeneralSettingsDialog::autoSavePage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  autoSave_ = checkBox("CB_AutoSave", TextId::ActivateAutoSave, initial_.autoSave);
  layout->addWidget(autoSave_);
  auto* form = new QFormLayout;
  autoSaveMinutes_ = new QSpinBox(page);
  autoSaveMinutes_->setObjectName(QStringLiteral("SE_AutoSaveTime"));
  autoSaveMinutes_->setRange(1, 60);
  autoSaveMinutes_->setSuffix(QLatin1Char(' ') + uiText(TextId::Minutes, language_));
  // The interval is stored in milliseconds and shown in whole minutes within 1..60. For example,
  // 300000 shows as 5, and 0 shows as 1.
  autoSaveMinutes_->setValue(std::clamp(initial_.autoSaveTime / 60000, 1, 60));
  shownMinutes_ = autoSaveMinutes_->value();
  form->addRow(uiText(TextId::AutoSaveInterval, language_), autoSaveMinutes_);
  layout->addLayout(form);
  layout->addStretch();
  return page;
}

void GeneralSettingsDialog::accept() {
  // Starting from initial_ keeps every setting this dialog does not show.
  AppSettings s = initial_;
  s.mil = unit_->checkedId() == 1;
  // checkedId is -1 when no button is checked, which would be stored as 0.
  s.drillColour = std::max(0, drillColour_->checkedId());
  for (const BoolOption& o : options_) s.*o.field = o.box->isChecked();

  s.colourScheme = scheme_->currentIndex();
  // Only a chosen user scheme is saved, together with the picker's custom colours. The standard
  // scheme has nothing to write.
  if (s.colourScheme > 0) {
    userSchemes_[size_t(s.colourScheme - 1)].saveUser(folders_.data, s.colourScheme);
    saveCustomColours(folders_.data);
  }

  s.equalDir = equalDir_->isChecked();
  for (int i = 0; i < kFolderKindCount; ++i) {
    FolderSetting& f = s.folders[size_t(i)];
    // Surrounding spaces are dropped. A non-empty fixed folder also becomes the kind's last
    // folder.
    f.fixed = folderEdits_[size_t(i)]->text().trimmed();
    if (!f.fixed.isEmpty()) f.last = f.fixed;
  }
  s.macroRoot = macroRootValue_;

  // A stored value outside a field's range (the default undo depth 50 shows
  // as 51 in a field that ends at 50) must not change just because OK was
  // pressed: only a field the user changed is taken over.
  const auto changed = [](const QSpinBox* box, int shownAtStart) { return box->value() != shownAtStart; };
  if (changed(undoDepth_, shownUndo_)) s.undo = undoDepth_->value() - 1;
  if (changed(copperThickness_, shownCopper_)) s.imaxCu = copperThickness_->value();
  if (changed(temperatureRise_, shownTemperature_)) s.imaxDt = temperatureRise_->value();
  s.hotkeys = hotkeys_;
  s.crossTextBlack = crossBackground_->checkedId() == 1;
  s.autoSave = autoSave_->isChecked();
  // Whole minutes go back to milliseconds, so 5 becomes 300000.
  if (changed(autoSaveMinutes_, shownMinutes_)) s.autoSaveTime = autoSaveMinutes_->value() * 60000;
  // result_ changes only here. A cancelled dialog keeps the settings it was given.
  result_ = s;
  QDialog::accept();
}

}  // namespace tracora
