// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportIntoBoard.h"

#include "editor/Editor.h"

namespace tracora {

bool replaceActiveBoardObjects(Editor& editor, ImportedArtwork&& artwork) {
  if (!editor.board()) return false;
  BoardChange change = editor.change();
  change.removeIf([](const LayoutObject&) { return true; });
  change.setSize(artwork.width, artwork.height);
  // Any one object on I1 or I2 turns inner layers on. This scan must run before the loop below
  // moves the objects out of the artwork.
  for (const LayoutObject& o : artwork.objects)
    if (o.layer == Layer::I1 || o.layer == Layer::I2) {
      change.setInnerLayers(true);
      break;
    }
  for (LayoutObject& o : artwork.objects) change.append(std::move(o));
  change.finish();
  return true;
}

}  // namespace tracora
