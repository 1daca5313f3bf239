// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/text/ShapeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/widgets/DialogButtons.h"
#include "app/window/UiText.h"
#include "model/Board.h"
#include "model/ObjectList.h"
#include "model/TextStrokes.h"
#include "platform/Prompts.h"
#include "view/ListPreview.h"

namespace tracora {

namespace {

// Makes a spin box owned by parent. The range is set first and the value last, so the start value
// is clamped into [lo, hi] and rounded to the given number of decimals.
QDoubleSpinBox* lengthBox(QWidget* parent, const char* name, double lo, double hi, double value, int decimals = 2) {
  auto* b = new QDoubleSpinBox(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setRange(lo, hi);
  b->setDecimals(decimals);
  b->setValue(value);
  return b;
}

// The box of a list: outlines of tracks and zones (half their width),
// circles by their outer radius, texts by their strokes.
struct Extent {
  // Starts inverted, with each minimum above each maximum, so the first add sets both bounds.
  // empty() stays true until add has been called once.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  // Grows the box by r on every side of (x, y). For example, add(10, 5, 2) on an empty extent
  // gives x from 8 to 12 and y from 3 to 7.
  void add(double x, double y, double r) {
    minX = std::min(minX, x - r), maxX = std::max(maxX, x + r);
    minY = std::min(minY, y - r), maxY = std::max(maxY, y + r);
  }
  bool empty() const { return minX > maxX; }
};

// A circle adds its centre with size1 as radius. Each point of o.points adds half of o.width, and
// each stroke point adds half of its stroke's width. An object with none of these leaves the box
// unchanged, so an empty list gives an empty extent.
Extent extentOf(const std::vector<LayoutObject>& list) {
  Extent e;
  for (const LayoutObject& o : list) {
    if (o.type == Kind::Circle) e.add(o.x, o.y, o.size1);
    for (PointF p : o.points) e.add(p.x, p.y, o.width / 2.0);
    for (const TextStroke& s : o.strokes)
      for (PointF p : s.points) e.add(p.x, p.y, s.width / 2.0);
  }
  return e;
}

}  // namespace

// Builds three tabs: polygon, spiral and frame. OK/Cancel sits below them and a 240 by 240 preview
// sits to the right. Every field is then wired to refresh(). header_ is stored as a reference, so
// the board header must outlive the dialog.
ShapeDialog::ShapeDialog(Language language, Prompts& prompts, const BoardHeader& header,
                                       std::int32_t clearance, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts), header_(header), clearance_(clearance) {
  setObjectName(QStringLiteral("TVielEckDlg"));
  setWindowTitle(uiText(TextId::ShapeCaption, language));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  left->addWidget(pages_);

  auto* polygon = new QWidget(pages_);
  polygon->setObjectName(QStringLiteral("TS_Polygon"));
  auto* pf = new QFormLayout(polygon);
  corners_ = new QSpinBox(polygon);
  corners_->setObjectName(QStringLiteral("SE_Ecken"));
  corners_->setRange(3, 99);
  corners_->setValue(6);
  pf->addRow(uiText(TextId::ShapeCorners, language), corners_);
  radius_ = lengthBox(polygon, "SE_Radius", 1, 249.9, 12);
  pf->addRow(uiText(TextId::ShapeRadius, language), radius_);
  offset_ = lengthBox(polygon, "SE_Winkeloffset", -180, 180, 0, 1);
  pf->addRow(uiText(TextId::ShapeAngleOffset, language), offset_);
  lineWidth_ = lengthBox(polygon, "SE_Linienbreite", 0, 99.99, 0.4);
  pf->addRow(uiText(TextId::ShapeLineWidth, language), lineWidth_);
  filled_ = new QCheckBox(uiText(TextId::ShapeFilled, language), polygon);
  filled_->setObjectName(QStringLiteral("CB_Gefuellt"));
  rays_ = new QCheckBox(uiText(TextId::ShapeRays, language), polygon);
  rays_->setObjectName(QStringLiteral("CB_Strahlen"));
  pf->addRow(filled_);
  pf->addRow(rays_);
  pages_->addTab(polygon, uiText(TextId::ShapePolygon, language));

  auto* spiral = new QWidget(pages_);
  spiral->setObjectName(QStringLiteral("TS_Spirale"));
  auto* sf = new QFormLayout(spiral);
  startRadius_ = lengthBox(spiral, "SE_Startradius", 0.1, 249.9, 2.0);
  sf->addRow(uiText(TextId::ShapeStartRadius, language), startRadius_);
  distance_ = lengthBox(spiral, "SE_Abstand", 0.1, 99.9, 2.0);
  sf->addRow(uiText(TextId::ShapeDistance, language), distance_);
  trackWidth_ = lengthBox(spiral, "SE_Bahnbreite", 0, 99.99, 0.4);
  sf->addRow(uiText(TextId::ShapeTrackWidth, language), trackWidth_);
  turns_ = lengthBox(spiral, "SE_Windungen", 1, 100, 6);
  turns_->setSingleStep(0.25);
  // When editing ends, the typed turn count is replaced by its roundedTurns value. settings()
  // rounds again, so the stored count is rounded even if this signal never fired.
  connect(turns_, &QDoubleSpinBox::editingFinished, this, [this] { turns_->setValue(roundedTurns(turns_->value())); });
  sf->addRow(uiText(TextId::ShapeTurns, language), turns_);
  round_ = new QRadioButton(uiText(TextId::ShapeRound, language), spiral);
  round_->setObjectName(QStringLiteral("RB_Rund"));
  round_->setChecked(true);
  square_ = new QRadioButton(uiText(TextId::ShapeSquare, language), spiral);
  square_->setObjectName(QStringLiteral("RB_Quadratisch"));
  sf->addRow(round_);
  sf->addRow(square_);
  diameter_ = new QLabel(spiral);
  diameter_->setObjectName(QStringLiteral("L_Spirale_DM"));
  sf->addRow(uiText(TextId::ShapeDiameter, language), diameter_);
  pages_->addTab(spiral, uiText(TextId::ShapeSpiral, language));

  auto* frame = new QWidget(pages_);
  frame->setObjectName(QStringLiteral("TS_Rahmen"));
  auto* ff = new QFormLayout(frame);
  frameWidth_ = lengthBox(frame, "SE_Breite", 10, 999, 90);
  ff->addRow(uiText(TextId::ShapeWidth, language), frameWidth_);
  frameHeight_ = lengthBox(frame, "SE_Hoehe", 10, 999, 50);
  ff->addRow(uiText(TextId::ShapeHeight, language), frameHeight_);
  auto* autosize = new QPushButton(uiText(TextId::ShapeAutosize, language), frame);
  autosize->setObjectName(QStringLiteral("B_Autosize"));
  autosize->setAutoDefault(false);
  connect(autosize, &QPushButton::clicked, this, [this] {
    // Autosize takes the board size less a margin of 50800 board units and converts it to mm with
    // kUnitsPerMm. The spin boxes then clamp the result to 10..999.
    frameWidth_->setValue((header_.width - 50800) / kUnitsPerMm);
    frameHeight_->setValue((header_.height - 50800) / kUnitsPerMm);
  });
  ff->addRow(autosize);
  const bool german = language == Language::German;
  // Builds one row of the frame page. The row has a count box (-99..99, default 8), a band combo
  // holding "---" and then first, second and both, and a letters/digits combo. The band default is
  // index 3 (both) in German and index 1 (first) in any other language.
  auto bandRow = [&](TextId label, const char* countName, const char* bandName, const char* charName,
                     TextId first, TextId second, TextId both, bool letters, QSpinBox*& count, QComboBox*& bands,
                     QComboBox*& chars) {
    auto* row = new QHBoxLayout;
    count = new QSpinBox(frame);
    count->setObjectName(QString::fromLatin1(countName));
    count->setRange(-99, 99);
    count->setValue(8);
    bands = new QComboBox(frame);
    bands->setObjectName(QString::fromLatin1(bandName));
    bands->addItems({QStringLiteral("---"), uiText(first, language), uiText(second, language), uiText(both, language)});
    bands->setCurrentIndex(german ? 3 : 1);
    chars = new QComboBox(frame);
    chars->setObjectName(QString::fromLatin1(charName));
    chars->addItems({QStringLiteral("A,B, ..."), QStringLiteral("1,2, ...")});
    chars->setCurrentIndex(letters ? 0 : 1);
    row->addWidget(count);
    row->addWidget(bands);
    row->addWidget(chars);
    ff->addRow(uiText(label, language), row);
  };
  // Columns default to letters and rows default to digits. The combo indices are read back as
  // FrameBands and as index 0 meaning letters.
  bandRow(TextId::ShapeColumns, "SE_Spalten", "CB_Spalten_Visible", "CB_Spalten_Char", TextId::ShapeBandTop,
          TextId::ShapeBandBottom, TextId::ShapeBandTopBottom, true, columns_, columnBands_, columnChars_);
  bandRow(TextId::ShapeRows, "SE_Zeilen", "CB_Zeilen_Visible", "CB_Zeilen_Char", TextId::ShapeBandLeft,
          TextId::ShapeBandRight, TextId::ShapeBandLeftRight, false, rows_, rowBands_, rowChars_);
  pages_->addTab(frame, uiText(TextId::ShapeFrame, language));

  left->addWidget(okCancelButtons(this, language));
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("PB_Vorschau"));
  preview_->setFixedSize(240, 240);
  preview_->setFrameShape(QFrame::Box);
  layout->addWidget(preview_);

  // Each field change and each tab change redraws the preview. Because of the tab change, the
  // spiral diameter is updated when its tab comes up.
  auto changed = [this] { refresh(); };
  for (QSpinBox* b : {corners_, columns_, rows_}) connect(b, &QSpinBox::valueChanged, this, changed);
  for (QDoubleSpinBox* b : {radius_, offset_, lineWidth_, startRadius_, distance_, trackWidth_, turns_, frameWidth_,
                            frameHeight_})
    connect(b, &QDoubleSpinBox::valueChanged, this, changed);
  for (QCheckBox* b : {filled_, rays_}) connect(b, &QCheckBox::toggled, this, changed);
  // Only round_ is connected. The two radio buttons share a parent and are auto-exclusive, so
  // checking square_ also toggles round_.
  connect(round_, &QRadioButton::toggled, this, changed);
  for (QComboBox* b : {columnBands_, columnChars_, rowBands_, rowChars_})
    connect(b, &QComboBox::currentIndexChanged, this, changed);
  connect(pages_, &QTabWidget::currentChanged, this, changed);
  // Draws the preview once for the default values.
  refresh();
}

void ShapeDialog::setSettings(const SpecialShapeSettings& s) {
  // While loading_ is set, the many value-changed signals from the setters below skip refresh().
  // One refresh at the end redraws the preview.
  loading_ = true;
  // The ShapePage value is used directly as the tab index, and settings() casts back the same way.
  // The ShapePage values must therefore follow the tab order polygon, spiral, frame.
  pages_->setCurrentIndex(int(s.page));
  corners_->setValue(s.polygon.corners);
  radius_->setValue(s.polygon.radiusMm);
  offset_->setValue(s.polygon.angleOffset);
  lineWidth_->setValue(s.polygon.lineWidthMm);
  filled_->setChecked(s.polygon.filled);
  rays_->setChecked(s.polygon.rays);
  startRadius_->setValue(s.spiral.startRadiusMm);
  distance_->setValue(s.spiral.distanceMm);
  trackWidth_->setValue(s.spiral.trackWidthMm);
  turns_->setValue(s.spiral.turns);
  (s.spiral.square ? square_ : round_)->setChecked(true);
  frameWidth_->setValue(s.frame.widthMm);
  frameHeight_->setValue(s.frame.heightMm);
  columns_->setValue(s.frame.columns);
  columnBands_->setCurrentIndex(int(s.frame.columnBands));
  columnChars_->setCurrentIndex(s.frame.columnLetters ? 0 : 1);
  rows_->setValue(s.frame.rows);
  rowBands_->setCurrentIndex(int(s.frame.rowBands));
  rowChars_->setCurrentIndex(s.frame.rowLetters ? 0 : 1);
  loading_ = false;
  refresh();
}

SpecialShapeSettings ShapeDialog::settings() const {
  SpecialShapeSettings s;
  s.page = ShapePage(pages_->currentIndex());
  s.polygon = {corners_->value(), radius_->value(), offset_->value(), lineWidth_->value(), filled_->isChecked(),
               rays_->isChecked()};
  s.spiral = {startRadius_->value(), distance_->value(), trackWidth_->value(), roundedTurns(turns_->value()),
              square_->isChecked()};
  s.frame.widthMm = frameWidth_->value();
  s.frame.heightMm = frameHeight_->value();
  s.frame.columns = columns_->value();
  // The band combo index is cast straight to FrameBands. The combo order ("---", first, second,
  // both) must therefore match that enum.
  s.frame.columnBands = FrameBands(columnBands_->currentIndex());
  s.frame.columnLetters = columnChars_->currentIndex() == 0;
  s.frame.rows = rows_->value();
  s.frame.rowBands = FrameBands(rowBands_->currentIndex());
  s.frame.rowLetters = rowChars_->currentIndex() == 0;
  return s;
}

std::vector<LayoutObject> ShapeDialog::shape() const {
  // Generates the shape anew from the current fields on each call. It uses the board's active
  // layer and the clearance passed to the constructor.
  return specialShape(settings(), header_.activeLayerCode(), clearance_);
}

void ShapeDialog::refresh() {
  // Skipped during setSettings, which refreshes once when it is done.
  if (loading_) return;
  // The preview works on its own list; the clipboard is only filled by the
  // caller after OK.
  const std::vector<LayoutObject> list = shape();
  ObjectList objects;
  for (const LayoutObject& o : list) objects.append(o);
  preview_->setPixmap(QPixmap::fromImage(drawListPreview(objects, preview_->size(), scheme_)));
  // The diameter label is only rewritten while the spiral tab is current. On the other tabs it
  // keeps its last text.
  if (pages_->currentIndex() == int(ShapePage::Spiral)) {
    const Extent e = extentOf(list);
    // The diameter is the larger side of the extent, shown in mm with two decimals. An extent of
    // 24 mm by 20 mm shows "24.00 mm", and an empty shape shows "0.00 mm".
    const double d = e.empty() ? 0 : std::max(e.maxX - e.minX, e.maxY - e.minY);
    diameter_->setText(QString::number(d / kUnitsPerMm, 'f', 2) + QStringLiteral(" mm"));
  }
}

void ShapeDialog::accept() {
  // The shape is generated again from the fields. If its extent is wider than the board or taller
  // than it, a warning is shown and the dialog stays open. An empty shape always passes.
  const Extent e = extentOf(shape());
  if (!e.empty() && (e.maxX - e.minX > header_.width || e.maxY - e.minY > header_.height)) {
    prompts_.message(MessageKind::Warning, uiText(TextId::MessageCaption, language_),
                     text(TextId::ObjectTooBig, language_), Buttons::Ok);
    return;
  }
  QDialog::accept();
}

}  // namespace tracora
