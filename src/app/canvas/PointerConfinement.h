// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the pointer on the visible canvas while something follows it (a
// track, zone, circle or rectangle being drawn, a text or a clipboard being
// placed): a pointer that leaves the canvas is put back at the nearest
// point of its edge, where the edge scrolling takes over. Nothing is
// grabbed, so there is nothing to release: once the operation ends, is
// cancelled or the mode changes, the pointer goes where it likes again.

#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>

class QWidget;

namespace tracora {

class BoardCanvas;

class PointerConfinement : public QObject {
  Q_OBJECT

 public:
  // `confines` says whether the pointer is kept on the canvas now.
  PointerConfinement(BoardCanvas& canvas, std::function<bool()> confines);

  // Where the pointer is and how it is moved, in global coordinates; the
  // system's pointer unless replaced.
  std::function<QPoint()> pointerPosition;
  std::function<void(QPoint)> movePointer;

  // The pixel of a visible canvas of this size nearest to `local`.
  static QPoint nearestInside(QPoint local, QSize size);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool active() const;
  void keepInside(QPoint local);

  QWidget* surface_;
  std::function<bool()> confines_;
};

}  // namespace tracora
