// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The special views of the main window: the photo view with its option
// strip docked above the drawing area, the scanned templates under the
// layout with their dialog and hide / show-alone buttons, and the layer
// info window.

#include <QObject>
#include <QSet>

#include "app/window/TemplateSource.h"
#include "app/canvas/PhotoViewStrip.h"
#include "editor/MouseMode.h"
#include "model/Board.h"
#include "view/ColourScheme.h"
#include "view/ScannedTemplate.h"

class QAction;
class QSettings;
class QToolButton;

namespace tracora {

class DrawingArea;
class MainWindow;

class PhotoViewControl : public QObject {
  Q_OBJECT

 public:
  PhotoViewControl(MainWindow& window, DrawingArea& area);

  bool active() const { return active_; }
  // Docks the strip and paints in the photo colours; the editor's mode
  // becomes PhotoView.
  void enter();
  // Undocks the strip, writes the options, paints normally again; the mode
  // becomes Standard unless another mode was chosen already.
  void leave();
  // A switch of the mouse mode: PhotoView enters, every other mode leaves.
  void followMode(MouseMode mode);
  PhotoViewStrip& strip() { return *strip_; }
  // The scheme in force: the photo scheme while the view is on.
  ColourScheme currentScheme() const;

 signals:
  void activeChanged(bool on);

 protected:
  // While the view is on, clicks zoom: the left button in on the point,
  // the right one out.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MainWindow& window_;
  DrawingArea& area_;
  PhotoViewStrip* strip_;
  bool active_ = false;
};

class TemplateControl : public QObject, public TemplateSource {
  Q_OBJECT

 public:
  TemplateControl(MainWindow& window, DrawingArea& area, const PhotoViewControl& photo);

  TemplatePictures& pictures() { return pictures_; }
  QImage templatePicture(int side) const override { return pictures_.picture(side); }
  // Reads the two pictures of a board that became current. Files that are
  // missing or unreadable leave their slot empty; each is reported once.
  // Resolutions and offsets from the file are clamped into the dialog's
  // ranges first.
  void reload(Board& board);
  // The "Scanned copy" dialog, on the page of the active layer's side.
  void openDialog();
  // While held: no template / the template alone.
  void setHidden(bool hidden);
  void setExclusive(bool exclusive);

 private:
  QString projectFolder() const;

  MainWindow& window_;
  DrawingArea& area_;
  const PhotoViewControl& photo_;
  TemplatePictures pictures_;
  bool hidden_ = false;
  bool exclusive_ = false;
  BoardHeader exclusiveHeader_;
  QSet<QString> reported_;
};

// Creates both controls, their tool buttons (SB_RealAnsicht, SB_Vorlage,
// SB_HideVorlage, SB_NurVorlage, SB_LayerInfo) and the menu entry.
void installBoardViews(MainWindow& window, DrawingArea& area);

}  // namespace tracora
