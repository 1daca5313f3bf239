// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/PhotoViewStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>
#include <algorithm>

#include "app/widgets/PanelWidgets.h"
#include "app/window/UiText.h"

namespace tracora {

namespace {

// Integers as the other sections keep them; anything else gives the fallback.
int readInt(QSettings& ini, const QString& key, int fallback) {
  bool ok = false;
  // The value is read as text and trimmed, so " 1 " parses as 1. Missing or non-numeric values
  // give the fallback.
  const int v = ini.value(key).toString().trimmed().toInt(&ok);
  return ok ? v : fallback;
}

}  // namespace

PhotoViewStrip::PhotoViewStrip(Language language, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RealAnsichtDlg"));
  auto t = [language](TextId id) { return uiText(id, language); };
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->addWidget(boldLabel(t(TextId::PhotoCaption), this));
  top_ = new QRadioButton(t(TextId::PhotoTopSide), this);
  top_->setObjectName(QStringLiteral("RB_K1"));
  bottom_ = new QRadioButton(t(TextId::PhotoBottomSide), this);
  bottom_->setObjectName(QStringLiteral("RB_K2"));
  // Defaults: top side, silkscreen and X-ray on, and the first board and finish entries.
  top_->setChecked(true);
  silkscreen_ = new QCheckBox(t(TextId::PhotoSilkscreen), this);
  silkscreen_->setObjectName(QStringLiteral("CB_Bestueckung"));
  silkscreen_->setChecked(true);
  xray_ = new QCheckBox(t(TextId::PhotoXRay), this);
  xray_->setObjectName(QStringLiteral("CB_XRay"));
  xray_->setChecked(true);
  board_ = new QComboBox(this);
  board_->setObjectName(QStringLiteral("CB_Platine"));
  // The item order must match the PhotoBoard values, because options() casts the index directly.
  // The same holds for finish_ and PhotoFinish.
  board_->addItems({t(TextId::PhotoGreen), t(TextId::PhotoBlue), t(TextId::PhotoCopper)});
  finish_ = new QComboBox(this);
  finish_->setObjectName(QStringLiteral("CB_LS"));
  finish_->addItems({t(TextId::PhotoGold), t(TextId::PhotoSilver), t(TextId::PhotoNoFinish)});
  auto* close = flatButton("B_Close", QStringLiteral("×"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{top_, bottom_, silkscreen_, xray_}) row->addWidget(w);
  row->addWidget(new QLabel(t(TextId::PhotoBoardLabel), this));
  row->addWidget(board_);
  row->addWidget(new QLabel(t(TextId::PhotoSolderMaskLabel), this));
  row->addWidget(finish_);
  row->addStretch(1);
  row->addWidget(close);

  // Guarded by setting_, so that the several widget changes in setOptions produce a single
  // optionsChanged instead of one per widget.
  auto changed = [this] {
    if (!setting_) emit optionsChanged();
  };
  // Only bottom_ is watched. Both radios share this parent and are auto-exclusive, so every change
  // of side also toggles bottom_.
  connect(bottom_, &QRadioButton::toggled, this, changed);
  connect(silkscreen_, &QCheckBox::toggled, this, changed);
  connect(xray_, &QCheckBox::toggled, this, changed);
  connect(board_, &QComboBox::currentIndexChanged, this, changed);
  connect(finish_, &QComboBox::currentIndexChanged, this, changed);
  connect(close, &QToolButton::clicked, this, &PhotoViewStrip::closeRequested);
}

PhotoOptions PhotoViewStrip::options() const {
  PhotoOptions o;
  o.bottom = bottom_->isChecked();
  o.silkscreen = silkscreen_->isChecked();
  o.xray = xray_->isChecked();
  // currentIndex is -1 when nothing is chosen; clamping to 0 maps that to the first entry.
  o.board = PhotoBoard(std::max(board_->currentIndex(), 0));
  o.finish = PhotoFinish(std::max(finish_->currentIndex(), 0));
  return o;
}

void PhotoViewStrip::setOptions(const PhotoOptions& o) {
  setting_ = true;
  (o.bottom ? bottom_ : top_)->setChecked(true);
  silkscreen_->setChecked(o.silkscreen);
  xray_->setChecked(o.xray);
  board_->setCurrentIndex(int(o.board));
  finish_->setCurrentIndex(int(o.finish));
  setting_ = false;
  // Emitted even when nothing changed, so listeners always pick up the options that were set.
  emit optionsChanged();
}

void PhotoViewStrip::readSettings(QSettings& ini) {
  // Starts from the current options so that the side, which is not stored, keeps its value.
  PhotoOptions o = options();
  ini.beginGroup(QStringLiteral("RealAnsicht"));
  // A missing key reads as 1, so silkscreen and X-ray default to on.
  o.silkscreen = readInt(ini, QStringLiteral("Best"), 1) != 0;
  o.xray = readInt(ini, QStringLiteral("XRay"), 1) != 0;
  // Out-of-range choices fall back to the first one.
  const int board = readInt(ini, QStringLiteral("PL_Color"), 0);
  const int finish = readInt(ini, QStringLiteral("LS_Color"), 0);
  // For example, PL_Color=5 or -1 gives Green, and LS_Color=7 gives Gold.
  o.board = board >= 0 && board <= 2 ? PhotoBoard(board) : PhotoBoard::Green;
  o.finish = finish >= 0 && finish <= 2 ? PhotoFinish(finish) : PhotoFinish::Gold;
  ini.endGroup();
  setOptions(o);
}

void PhotoViewStrip::writeSettings(QSettings& ini) const {
  const PhotoOptions o = options();
  ini.beginGroup(QStringLiteral("RealAnsicht"));
  // Booleans are written as 0 or 1, the integer form that readInt reads back.
  ini.setValue(QStringLiteral("Best"), o.silkscreen ? 1 : 0);
  ini.setValue(QStringLiteral("XRay"), o.xray ? 1 : 0);
  ini.setValue(QStringLiteral("PL_Color"), int(o.board));
  ini.setValue(QStringLiteral("LS_Color"), int(o.finish));
  ini.endGroup();
}

}  // namespace tracora
