// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The option strip of the photo view (TRealAnsichtDlg): side, silkscreen,
// X-Ray, board material and surface finish. It is docked above the drawing
// area while the photo view is on; its options live in [RealAnsicht].

#include <QWidget>

#include "model/Texts.h"
#include "view/PhotoOptions.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSettings;

namespace tracora {

class PhotoViewStrip : public QWidget {
  Q_OBJECT

 public:
  explicit PhotoViewStrip(Language language, QWidget* parent = nullptr);

  PhotoOptions options() const;
  void setOptions(const PhotoOptions& options);

  // [RealAnsicht] Best, XRay, PL_Color, LS_Color; the side is not kept.
  void readSettings(QSettings& ini);
  void writeSettings(QSettings& ini) const;

 signals:
  void optionsChanged();
  // The strip's close button: the window leaves the photo view.
  void closeRequested();

 private:
  QRadioButton* top_;
  QRadioButton* bottom_;
  QCheckBox* silkscreen_;
  QCheckBox* xray_;
  QComboBox* board_;
  QComboBox* finish_;
  bool setting_ = false;
};

}  // namespace tracora
