#include "app/canvas/ConnectionPreview.h"

#include <QPainter>

#include "editor/ConnectionTools.h"
#include "view/ColourScheme.h"
#include "view/DragOverlay.h"

namespace tracora {

void paintPendingConnection(QImage& picture, const Scene& scene, const ScreenTransform& t, const Board& board,
                            const ConnectionTool& tool) {
  const auto line = tool.pendingLine();
  if (!line) return;
  if (const LayoutObject* first = board.objects.find(tool.pendingFirst())) {
    // Marked like a selection, but not selected.
    LayoutObject marked = *first;
    marked.selected = 1;
    DragState drag;
    drag.objects.push_back(&marked);
    paintDragOverlay(picture, scene, t, drag);
  }
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(scene.scheme.colour(SchemeEntry::Rubberband), 1.5));
  p.drawLine(t.map(line->from), t.map(line->to));
}

}  // namespace tracora
