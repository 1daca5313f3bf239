// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/TextDoubleClick.h"

#include <QMouseEvent>

#include "app/window/MainWindow.h"
#include "app/canvas/DrawingArea.h"
#include "app/text/TextCommands.h"
#include "editor/PickElement.h"

namespace tracora {

namespace {

// Watches the canvas viewport for double clicks. It is parented to the drawing area, so it lives
// exactly as long as the area.
class TextDoubleClick : public QObject {
 public:
  TextDoubleClick(MainWindow& window, DrawingArea& area, TextCommands& texts)
      : QObject(&area), window_(window), area_(area), texts_(texts) {
    area.canvas().QAbstractScrollArea::viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every other event goes to the default handler untouched.
    if (event->type() != QEvent::MouseButtonDblClick) return QObject::eventFilter(watched, event);
    auto* e = static_cast<QMouseEvent*>(event);
    const Editor& editor = window_.editor();
    const Board* board = editor.board();
    // Only a left double click in Standard mode with a board loaded is considered; anything else
    // goes on to the canvas.
    if (!board || e->button() != Qt::LeftButton || editor.mode != MouseMode::Standard) return false;
    const PointF p = area_.canvas().viewport().screenToBoard(e->position(), false);
    // A negative index means no element lies at the point at the board's zoom.
    const long i = pickElement(*board, p, board->header.zoom);
    if (i < 0) return false;
    const LayoutObject& o = board->objects[size_t(i)];
    // A component's own text opens the component dialog, unless ALT is held.
    if (o.type != Kind::Text || (o.component != 0 && !(e->modifiers() & Qt::AltModifier))) return false;
    // editText takes the element's id, not its index in objects.
    texts_.editText(o.id());
    // Consuming the event keeps the canvas from also handling this double click.
    return true;
  }

 private:
  MainWindow& window_;
  DrawingArea& area_;
  TextCommands& texts_;
};

}  // namespace

void installTextDoubleClick(MainWindow& window, DrawingArea& area, TextCommands& texts) {
  // The QObject parent owns the filter, so no pointer is kept.
  new TextDoubleClick(window, area, texts);
}

}  // namespace tracora
