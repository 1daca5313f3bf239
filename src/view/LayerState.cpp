// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/LayerState.h"

namespace tracora {

void setActiveLayer(BoardHeader& header, int layer) {
  if (!isValidLayer(layer)) return;
  // The active layer is always made visible; an invalid code changes nothing.
  header.layerVisible[size_t(layer - 1)] = 1;
  header.activeLayer = std::uint32_t(layer);
}

bool setLayerVisible(Board& board, int layer, bool visible) {
  if (!isValidLayer(layer)) return false;
  board.header.layerVisible[size_t(layer - 1)] = visible ? 1 : 0;
  // Showing never touches the selection; the hidden flag is stored even when nothing gets
  // deselected.
  if (visible) return false;
  bool changed = false;
  for (LayoutObject& o : board.objects) {
    if (o.layer != layer || !o.selected) continue;
    o.selected = 0;
    // A text's strokes are deselected together with the object.
    for (TextStroke& s : o.strokes) s.selected = 0;
    changed = true;
  }
  return changed;
}

}  // namespace tracora
