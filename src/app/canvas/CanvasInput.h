// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the mouse and the keys do on the board canvas, and what the mouse
// mode draws over the picture of the board (previews, rubber rectangle).
// The canvas hands its events to one of these; without one it only zooms.

#include <QImage>

#include "view/SceneInput.h"

class QKeyEvent;
class QMouseEvent;

namespace tracora {

class CanvasInput {
 public:
  virtual ~CanvasInput() = default;
  virtual void mousePressed(QMouseEvent& event) = 0;
  virtual void mouseMoved(QMouseEvent& event) = 0;
  virtual void mouseReleased(QMouseEvent& event) = 0;
  // True when the key was used.
  virtual bool keyPressed(QKeyEvent& event) = 0;
  // A key let go (SPACE ends the temporary zoom); true when used.
  virtual bool keyReleased(QKeyEvent&) { return false; }
  // Draws over `picture`, which holds the board as the scene shows it;
  // `t` maps board units to its pixels.
  virtual void paintOverlay(QImage& picture, const Scene& scene, const ScreenTransform& t) = 0;
};

}  // namespace tracora
