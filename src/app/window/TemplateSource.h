// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What printing needs of the scanned templates: the picture of a side.
// The canvas library owns the templates and implements this; the menu
// commands, which cannot link against the canvas, find it as a child of the
// main window.

#include <QImage>

namespace tracora {

class TemplateSource {
 public:
  // Side 0 is the top, 1 the bottom; an empty picture when none is loaded.
  virtual QImage templatePicture(int side) const = 0;

 protected:
  ~TemplateSource() = default;
};

}  // namespace tracora
