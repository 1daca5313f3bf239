// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/ConnectionPreview.h"

#include <QPainter>

#include "checks/ObjectBounds.h"
#include "editor/ConnectionTools.h"
#include "view/ColourScheme.h"
#include "view/DragOverlay.h"

namespace tracora {

namespace {

// An id that is not on the board draws nothing. The overlay draws a copy with the selected flag
// set, so the pad looks selected while the board's own object stays unchanged.
void markPad(QImage& picture, const Scene& scene, const ScreenTransform& t, const Board& board, ObjectId id) {
  const LayoutObject* pad = board.objects.find(id);
  if (!pad) return;
  // Drawn like a selection, but not selected.
  LayoutObject marked = *pad;
  marked.selected = 1;
  DragState drag;
  drag.objects.push_back(&marked);
  paintDragOverlay(picture, scene, t, drag);
}

}  // namespace

void paintMarkedPads(QImage& picture, const Scene& scene, const ScreenTransform& t, const Board& board,
                     const std::vector<ObjectId>& group) {
  for (ObjectId id : group) markPad(picture, scene, t, board, id);
}

void paintConnectionMarks(QImage& picture, const Scene& scene, const ScreenTransform& t, const Board& board,
                          const ConnectionTool& tool) {
  // The highlighted connection gets both pads marked, and a magenta line between their centres
  // only when both centres are known.
  if (const auto pair = tool.highlightedLine()) {
    markPad(picture, scene, t, board, pair->first);
    markPad(picture, scene, t, board, pair->second);
    const LayoutObject* a = board.objects.find(pair->first);
    const LayoutObject* b = board.objects.find(pair->second);
    const GeometryContext context = GeometryContext::forBoard(board.header);
    const auto ca = a ? centre(*a, context) : std::nullopt;
    const auto cb = b ? centre(*b, context) : std::nullopt;
    if (ca && cb) {
      QPainter p(&picture);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(QColor(255, 0, 255), 1.5));
      p.drawLine(t.map(PointF{float(ca->x), float(ca->y)}), t.map(PointF{float(cb->x), float(cb->y)}));
    }
  }
  // The pending line is drawn independently of the highlight, so both may appear in the same
  // paint; without a pending line nothing more is drawn.
  const auto line = tool.pendingLine();
  if (!line) return;
  markPad(picture, scene, t, board, tool.pendingFirst());
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(scene.scheme.colour(SchemeEntry::Rubberband), 1.5));
  p.drawLine(t.map(line->from), t.map(line->to));
}

}  // namespace tracora
