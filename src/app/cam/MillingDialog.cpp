// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cam/MillingDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/window/UiText.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// This item data role holds the job's pen number, which jobs() uses to map list rows back to jobs.
constexpr int kPenRole = Qt::UserRole + 1;

// For example, name("CB_K", 1) gives "CB_K1".
QString name(const char* base, int i) { return QString::fromLatin1(base) + QString::number(i); }

// Lengths are held in units and shown in mm or mil.
std::int32_t toUnits(const QDoubleSpinBox* s, bool mil) {
  // A unit is 1/10000 mm, so one mil is 254 units: 0.25 mm gives 2500 units and 10 mil gives 2540.
  return roundToInt32(s->value() * (mil ? 254.0 : 10000.0));
}
void showUnits(QDoubleSpinBox* s, std::int32_t units, double maxMm, int mmDecimals, bool mil) {
  // In mil the box gets one decimal fewer and the maximum converted, so 5 mm becomes about 196.85
  // mil. The range is set before the value so the value is not clamped to the old range.
  s->setDecimals(mil ? mmDecimals - 1 : mmDecimals);
  s->setRange(0, mil ? maxMm * 10000.0 / 254.0 : maxMm);
  s->setSuffix(mil ? QStringLiteral(" mil") : QStringLiteral(" mm"));
  s->setValue(units / (mil ? 254.0 : 10000.0));
}

}  // namespace

// settings() starts from this copy, so any field that no control sets keeps its stored value.
MillingDialog::MillingDialog(Language language, const MillingSettings& stored, QWidget* parent)
    : QDialog(parent), language_(language), stored_(stored) {
  setObjectName(QStringLiteral("TUmrissDlg"));
  setWindowTitle(uiText(TextId::MillDialogCaption, language));
  // Only the widgets are built here. Units and availability are set by prepare, which must run
  // before the dialog is shown.
  build();
}

void MillingDialog::build() {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(isolationGroup());
  left->addWidget(drillGroup());
  left->addWidget(contourGroup());
  auto* right = new QVBoxLayout;
  right->addWidget(referenceGroup());
  right->addWidget(textGroup());
  right->addWidget(optionsGroup());
  top->addLayout(left);
  top->addLayout(right);
  layout->addLayout(top);

  // Rows of the job list can be dragged into another order, and jobs() returns that order.
  auto* sortLabel = new QLabel(uiText(TextId::MillSortJobs, language_));
  layout->addWidget(sortLabel);
  jobList_ = new QTreeWidget;
  jobList_->setObjectName(QStringLiteral("LB_Jobs"));
  jobList_->setHeaderLabels({QStringLiteral("Pen"), uiText(TextId::MillJobColumn, language_),
                             uiText(TextId::MillSideColumn, language_)});
  jobList_->setRootIsDecorated(false);
  jobList_->setDragDropMode(QAbstractItemView::InternalMove);
  jobList_->setMinimumHeight(120);
  layout->addWidget(jobList_);
  auto* fileRow = new QHBoxLayout;
  jobListFile_ = new QCheckBox(uiText(TextId::MillJobListFile, language_));
  jobListFile_->setObjectName(QStringLiteral("CB_JobListe"));
  separateFiles_ = new QCheckBox(uiText(TextId::MillSeparateFiles, language_));
  separateFiles_->setObjectName(QStringLiteral("CB_GetrennteDateien"));
  referenceEveryFile_ = new QCheckBox(uiText(TextId::MillReferenceEveryFile, language_));
  referenceEveryFile_->setObjectName(QStringLiteral("CB_PassbohrungenAlsNullpunkt"));
  gcode_ = new QCheckBox(uiText(TextId::MillGcode, language_));
  gcode_->setObjectName(QStringLiteral("CB_GCode"));
  for (QCheckBox* c : {jobListFile_, separateFiles_, referenceEveryFile_, gcode_}) fileRow->addWidget(c);
  layout->addLayout(fileRow);

  auto* buttons = new QDialogButtonBox;
  // The accept button is enabled only while the job list is not empty; buildJobList keeps it that
  // way.
  ok_ = buttons->addButton(uiText(TextId::MillCreate, language_), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("B_OK"));
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Only these two file options are restored from the stored settings. The G-code and
  // reference-in-every-file boxes start unchecked.
  jobListFile_->setChecked(stored_.jobList);
  separateFiles_->setChecked(stored_.separateFiles);
  // The reference-in-every-file option depends on separate files, so this toggle reruns the
  // enabling.
  connect(separateFiles_, &QCheckBox::toggled, this, [this] { updateEnabling(); });
}

QWidget* MillingDialog::isolationGroup() {
  auto* g = new QGroupBox(uiText(TextId::MillDialogCaption, language_));
  auto* grid = new QGridLayout(g);
  grid->addWidget(new QLabel(uiText(TextId::MillWidth, language_)), 0, 0);
  width_ = new QDoubleSpinBox;
  width_->setObjectName(QStringLiteral("SE_Breite"));
  grid->addWidget(width_, 0, 1);
  const TextId sides[2] = {TextId::MillSideC1, TextId::MillSideC2};
  for (int i = 0; i < 2; ++i) {
    side_[size_t(i)] = new QCheckBox(uiText(sides[i], language_));
    // Index 0 is side C1 and index 1 is side C2; the object names count them from 1.
    side_[size_t(i)]->setObjectName(name("CB_K", i + 1));
    side_[size_t(i)]->setChecked(stored_.isolate[size_t(i)]);
    mirror_[size_t(i)] = new QComboBox;
    mirror_[size_t(i)]->setObjectName(name("CB_Spiegeln_K", i + 1));
    mirror_[size_t(i)]->addItems({uiText(TextId::MillNoMirror, language_), uiText(TextId::MillMirrorHorizontal, language_),
                                  uiText(TextId::MillMirrorVertical, language_)});
    // The mirror entries must keep the order of MillMirror, because the index is cast to it and
    // from it.
    mirror_[size_t(i)]->setCurrentIndex(int(stored_.mirror[size_t(i)]));
    punch_[size_t(i)] = new QCheckBox(uiText(TextId::MillCentrePunch, language_));
    punch_[size_t(i)]->setObjectName(name("CB_Koernen_K", i + 1));
    grid->addWidget(side_[size_t(i)], 1 + i, 0);
    grid->addWidget(mirror_[size_t(i)], 1 + i, 1);
    grid->addWidget(punch_[size_t(i)], 1 + i, 2);
    // Checking a side changes which text and punch options apply, so the whole availability is
    // recomputed.
    connect(side_[size_t(i)], &QCheckBox::toggled, this, [this] { refreshDialog(); });
    connect(mirror_[size_t(i)], &QComboBox::currentIndexChanged, this, [this] { buildJobList(); });
    connect(punch_[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) {
      // Centre punching is done from one side only.
      if (on) punch_[size_t(1 - i)]->setChecked(false);
      // Unchecking the other box runs its own handler too, but with the box off that handler only
      // rebuilds the list.
      buildJobList();
    });
  }
  auto* trails = new QGroupBox(uiText(TextId::MillTrails, language_));
  auto* t = new QHBoxLayout(trails);
  t->addWidget(new QLabel(uiText(TextId::MillNumber, language_)));
  passes_ = new QSpinBox;
  passes_->setObjectName(QStringLiteral("SE_Anzahl"));
  // One to ten passes are allowed. The overlap between passes, 0 to 99 %, is enabled only with
  // more than one pass.
  passes_->setRange(1, 10);
  passes_->setValue(stored_.passes);
  t->addWidget(passes_);
  t->addWidget(new QLabel(uiText(TextId::MillOverlap, language_)));
  overlap_ = new QSpinBox;
  overlap_->setObjectName(QStringLiteral("SE_Overlap"));
  overlap_->setRange(0, 99);
  overlap_->setSuffix(QStringLiteral(" %"));
  overlap_->setValue(stored_.overlap);
  t->addWidget(overlap_);
  grid->addWidget(trails, 3, 0, 1, 3);
  connect(passes_, &QSpinBox::valueChanged, this, [this] { updateEnabling(); });
  return g;
}

QWidget* MillingDialog::drillGroup() {
  auto* g = new QGroupBox(uiText(TextId::MillDrillingsGroup, language_));
  auto* v = new QVBoxLayout(g);
  drillSide_ = new QComboBox;
  drillSide_->setObjectName(QStringLiteral("CB_Bohrungen"));
  drillSide_->addItems({uiText(TextId::MillNoOutput, language_), uiText(TextId::MillDrillTop, language_),
                        uiText(TextId::MillDrillBottom, language_)});
  // Index 0 is the no-output entry, and the index is cast to MillSide, so the entries must keep
  // that enum's order.
  drillSide_->setCurrentIndex(int(stored_.drillSide));
  v->addWidget(drillSide_);
  drillCircle_ = new QRadioButton(uiText(TextId::MillDrillCircle, language_));
  drillCircle_->setObjectName(QStringLiteral("RB_Bohrungen_CI"));
  drillEqual_ = new QRadioButton(uiText(TextId::MillDrillEqual, language_));
  drillEqual_->setObjectName(QStringLiteral("RB_Bohrungen_Equal"));
  drillSeparate_ = new QRadioButton(uiText(TextId::MillDrillSeparate, language_));
  drillSeparate_->setObjectName(QStringLiteral("RB_Bohrungen_Separat"));
  const std::array<QRadioButton*, 3> modes{drillCircle_, drillEqual_, drillSeparate_};
  // The buttons are indexed by the stored drill mode, so that value must lie in 0 to 2.
  modes[size_t(stored_.drillMode)]->setChecked(true);
  auto* ci = new QHBoxLayout;
  circleWidthLabel_ = new QLabel(uiText(TextId::MillWidth, language_));
  circleWidth_ = new QDoubleSpinBox;
  circleWidth_->setObjectName(QStringLiteral("SE_CI_Breite"));
  ci->addWidget(circleWidthLabel_);
  ci->addWidget(circleWidth_);
  v->addWidget(drillCircle_);
  v->addLayout(ci);
  v->addWidget(drillEqual_);
  v->addWidget(drillSeparate_);
  noDrillings_ = new QLabel(uiText(TextId::MillNoDrillings, language_));
  noDrillings_->setObjectName(QStringLiteral("P_KeineBohrungen"));
  v->addWidget(noDrillings_);
  // Side and mode changes go through updateEnabling, which also rebuilds the list, while the
  // circle width only affects the jobs.
  connect(drillSide_, &QComboBox::currentIndexChanged, this, [this] { updateEnabling(); });
  for (QRadioButton* r : modes) connect(r, &QRadioButton::toggled, this, [this] { updateEnabling(); });
  connect(circleWidth_, &QDoubleSpinBox::valueChanged, this, [this] { buildJobList(); });
  return g;
}

QWidget* MillingDialog::contourGroup() {
  auto* g = new QGroupBox(uiText(TextId::MillContourGroup, language_));
  auto* v = new QVBoxLayout(g);
  contourSide_ = new QComboBox;
  contourSide_->setObjectName(QStringLiteral("CB_Platinenkontur"));
  contourSide_->addItems({uiText(TextId::MillNoOutput, language_), uiText(TextId::MillContourTop, language_),
                          uiText(TextId::MillContourBottom, language_)});
  contourSide_->setCurrentIndex(int(stored_.contourSide));
  auto* note = new QLabel(uiText(TextId::MillContourNote, language_));
  note->setObjectName(QStringLiteral("L_Platinenkontur"));
  v->addWidget(contourSide_);
  v->addWidget(note);
  noContour_ = new QLabel(uiText(TextId::MillNoOutline, language_));
  noContour_->setObjectName(QStringLiteral("P_KeinePlatinenkontur"));
  v->addWidget(noContour_);
  connect(contourSide_, &QComboBox::currentIndexChanged, this, [this] { buildJobList(); });
  return g;
}

QWidget* MillingDialog::referenceGroup() {
  auto* g = new QGroupBox(uiText(TextId::MillReferenceGroup, language_));
  auto* grid = new QGridLayout(g);
  // Positions 1 .. 8 clockwise from the top-left corner around the board.
  const QPoint cells[8] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
  // Each cell is a (column, row) pair of a 3 × 3 grid whose centre holds a framed box standing for
  // the board; position 4, index 3, is the right middle cell.
  for (int i = 0; i < 8; ++i) {
    auto* b = new QToolButton;
    b->setObjectName(name("IM_Passbohrung", i + 1));
    b->setCheckable(true);
    b->setText(QStringLiteral("⊕"));
    b->setChecked(stored_.referenceHoles[size_t(i)]);
    grid->addWidget(b, cells[i].y(), cells[i].x());
    reference_[size_t(i)] = b;
    // Each toggle updates the reference-hole count shown below the grid.
    connect(b, &QToolButton::toggled, this, [this] { updateEnabling(); });
  }
  auto* board = new QLabel;
  board->setFrameShape(QFrame::Box);
  board->setMinimumSize(60, 40);
  grid->addWidget(board, 1, 1);
  referenceCount_ = new QLabel;
  referenceCount_->setObjectName(QStringLiteral("L_Anzahl_Passbohrungen"));
  grid->addWidget(referenceCount_, 3, 0, 1, 3);
  grid->addWidget(new QLabel(uiText(TextId::MillReferenceDistance, language_)), 4, 0, 1, 2);
  referenceDistance_ = new QDoubleSpinBox;
  referenceDistance_->setObjectName(QStringLiteral("SE_Passbohrungen_Abstand"));
  grid->addWidget(referenceDistance_, 4, 2);
  return g;
}

QWidget* MillingDialog::textGroup() {
  auto* g = new QGroupBox(uiText(TextId::MillTextGroup, language_));
  auto* grid = new QGridLayout(g);
  // Each call builds one row for a kind of text. The widgets are stored through the reference
  // parameters, and singleOn picks which of the two starts checked.
  auto pair = [&](int row, TextId label, QRadioButton*& outline, QRadioButton*& single, const char* o, const char* s,
                  bool singleOn) {
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    outline = new QRadioButton(uiText(TextId::MillTextOutline, language_));
    outline->setObjectName(QString::fromLatin1(o));
    single = new QRadioButton(uiText(TextId::MillTextSingleline, language_));
    single->setObjectName(QString::fromLatin1(s));
    (singleOn ? single : outline)->setChecked(true);
    h->addWidget(outline);
    h->addWidget(single);
    grid->addWidget(new QLabel(uiText(label, language_)), row, 0);
    grid->addWidget(box, row, 1);
  };
  pair(0, TextId::MillTextNormal, textOutlineNormal_, textSingleNormal_, "RB_Text_Outline_Normal",
       "RB_Text_Singleline_Normal", stored_.singleLineTexts);
  pair(1, TextId::MillTextSelected, textOutlineSelected_, textSingleSelected_, "RB_Text_Outline_Markiert",
       "RB_Text_Singleline_Markiert", stored_.singleLineSelectedTexts);
  return g;
}

QWidget* MillingDialog::optionsGroup() {
  auto* g = new QGroupBox(uiText(TextId::MillOptions, language_));
  auto* v = new QVBoxLayout(g);
  selectedOnly_ = new QCheckBox(uiText(TextId::MillOnlySelected, language_));
  selectedOnly_->setObjectName(QStringLiteral("CB_NurMarkierte"));
  v->addWidget(selectedOnly_);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(uiText(TextId::MillScale, language_)));
  scale_ = new QComboBox;
  scale_->setObjectName(QStringLiteral("CB_Skalierung"));
  scale_->addItems({uiText(TextId::MillScaleMil, language_), uiText(TextId::MillScaleMm, language_)});
  // The scale is stored as the bare index: 0 is mil and 1 is mm, in the order of the entries.
  scale_->setCurrentIndex(stored_.scale);
  row->addWidget(scale_);
  v->addLayout(row);
  minimalFeed_ = new QCheckBox(uiText(TextId::MillMinFeed, language_));
  minimalFeed_->setObjectName(QStringLiteral("CB_Bohrungen_Vorschub"));
  minimalFeed_->setChecked(stored_.minimalFeed);
  v->addWidget(minimalFeed_);
  // Restricting the export to selected objects changes what is available, so this reruns
  // refreshDialog.
  connect(selectedOnly_, &QCheckBox::toggled, this, [this] { refreshDialog(); });
  return g;
}

void MillingDialog::prepare(const Board& board, bool mil) {
  // Lengths keep their values in units across a change of the unit.
  const bool first = board_ == nullptr;
  const std::int32_t w = first ? stored_.width : toUnits(width_, mil_);
  const std::int32_t ci = first ? stored_.circleCutWidth : toUnits(circleWidth_, mil_);
  const std::int32_t ref = first ? stored_.referenceDistance : toUnits(referenceDistance_, mil_);
  board_ = &board;
  mil_ = mil;
  // The width and the circle width go up to 5 mm with two decimals. The reference distance goes up
  // to 30 mm with one decimal, or with none in mil.
  showUnits(width_, w, 5, 2, mil);
  showUnits(circleWidth_, ci, 5, 2, mil);
  showUnits(referenceDistance_, ref, 30, 1, mil);
  refreshDialog();
}

void MillingDialog::refreshDialog() {
  if (!board_) return;
  // Availability is first taken over the whole board, to learn whether anything can be selected at
  // all. Only when the selected-only box stays checked is it taken again over the selection.
  MillingAvailability a = millingAvailability(*board_, false);
  selectedOnly_->setEnabled(a.anySelectable);
  if (!a.anySelectable) selectedOnly_->setChecked(false);
  if (selectedOnly_->isChecked()) a = millingAvailability(*board_, true);
  for (size_t i = 0; i < 2; ++i) {
    side_[i]->setEnabled(a.sideWork[i]);
    // A side with nothing to work on is unchecked as well as disabled. Punching needs holes and
    // its own side checked.
    if (!a.sideWork[i]) side_[i]->setChecked(false);
    const bool punchable = a.holes && side_[i]->isChecked();
    punch_[i]->setEnabled(punchable);
    if (!punchable) punch_[i]->setChecked(false);
  }
  // A text-style row is enabled when a checked side has texts of that kind, unselected or
  // selected.
  const bool normal = (a.unselectedText[0] && side_[0]->isChecked()) || (a.unselectedText[1] && side_[1]->isChecked());
  const bool marked = (a.selectedText[0] && side_[0]->isChecked()) || (a.selectedText[1] && side_[1]->isChecked());
  textOutlineNormal_->setEnabled(normal);
  textSingleNormal_->setEnabled(normal);
  textOutlineSelected_->setEnabled(marked);
  textSingleSelected_->setEnabled(marked);
  // Without holes or a contour, the group shows its notice and disables its side box, and
  // settings() then reports MillSide::None.
  noDrillings_->setVisible(!a.holes);
  drillSide_->setEnabled(a.holes);
  noContour_->setVisible(!a.contour);
  contourSide_->setEnabled(a.contour);
  // This path ends in updateEnabling and therefore in buildJobList.
  updateEnabling();
}

void MillingDialog::updateEnabling() {
  overlap_->setEnabled(passes_->value() > 1);
  // Drilling is on only when the side box is enabled and not at index 0, the no-output entry.
  const bool drilling = drillSide_->isEnabled() && drillSide_->currentIndex() != 0;
  for (QRadioButton* r : {drillCircle_, drillEqual_, drillSeparate_}) r->setEnabled(drilling);
  const bool circle = drilling && drillCircle_->isChecked();
  circleWidth_->setEnabled(circle);
  circleWidthLabel_->setEnabled(circle);
  int count = 0;
  for (QToolButton* b : reference_) count += b->isChecked();
  referenceCount_->setText(QString::number(count));
  // For example, two reference holes with separate files enable the box. With no holes, or with a
  // single file, it is disabled and unchecked.
  referenceEveryFile_->setEnabled(separateFiles_->isChecked() && count > 0);
  if (!referenceEveryFile_->isEnabled()) referenceEveryFile_->setChecked(false);
  buildJobList();
}

MillingSettings MillingDialog::settings() const {
  // Disabled controls count as off whatever their check state, so an option that does not apply to
  // this board is not stored as on.
  MillingSettings s = stored_;
  s.width = toUnits(width_, mil_);
  for (size_t i = 0; i < 2; ++i) {
    s.isolate[i] = side_[i]->isEnabled() && side_[i]->isChecked();
    s.mirror[i] = MillMirror(mirror_[i]->currentIndex());
    s.centrePunch[i] = punch_[i]->isEnabled() && punch_[i]->isChecked();
  }
  s.passes = passes_->value();
  s.overlap = overlap_->value();
  s.drillSide = drillSide_->isEnabled() ? MillSide(drillSide_->currentIndex()) : MillSide::None;
  // When neither circle cut nor separate tools is checked, one tool serves all holes.
  s.drillMode = drillCircle_->isChecked() ? MillDrillMode::CircleCut
                : drillSeparate_->isChecked() ? MillDrillMode::ToolPerDiameter
                                              : MillDrillMode::OneTool;
  s.circleCutWidth = toUnits(circleWidth_, mil_);
  s.contourSide = contourSide_->isEnabled() ? MillSide(contourSide_->currentIndex()) : MillSide::None;
  for (size_t i = 0; i < 8; ++i) s.referenceHoles[i] = reference_[i]->isChecked();
  s.referenceDistance = toUnits(referenceDistance_, mil_);
  s.singleLineTexts = textSingleNormal_->isChecked();
  s.singleLineSelectedTexts = textSingleSelected_->isChecked();
  s.selectedOnly = selectedOnly_->isEnabled() && selectedOnly_->isChecked();
  s.scale = scale_->currentIndex();
  s.minimalFeed = minimalFeed_->isChecked();
  s.jobList = jobListFile_->isChecked();
  s.separateFiles = separateFiles_->isChecked();
  s.referenceHolesInEveryFile = referenceEveryFile_->isEnabled() && referenceEveryFile_->isChecked();
  return s;
}

bool MillingDialog::gcode() const { return gcode_->isChecked(); }

void MillingDialog::buildJobList() {
  if (!board_ || !jobList_) return;
  // The jobs follow the controls as they stand now, and clearing the list drops any order the user
  // dragged.
  jobs_ = buildMillingJobs(*board_, settings());
  jobList_->clear();
  for (const MillingJob& j : jobs_) {
    auto* item = new QTreeWidgetItem({QStringLiteral("#%1").arg(j.pen), millingJobText(j, language_, mil_),
                                      millingSideWord(j.side, language_)});
    // The pen number is stored in the row so that a dragged row can be matched back to its job.
    item->setData(0, kPenRole, j.pen);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    jobList_->addTopLevelItem(item);
  }
  ok_->setEnabled(!jobs_.empty());
}

// Rows are walked in their current order, and each is matched by its pen number to the jobs built
// last, so the result follows the user's ordering.
std::vector<MillingJob> MillingDialog::jobs() const {
  std::vector<MillingJob> out;
  for (int i = 0; i < jobList_->topLevelItemCount(); ++i) {
    const int pen = jobList_->topLevelItem(i)->data(0, kPenRole).toInt();
    for (const MillingJob& j : jobs_)
      if (j.pen == pen) out.push_back(j);
  }
  return out;
}

}  // namespace tracora
