// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The element browser's grouping: the pads, vias, SMD pads, tracks or texts
// of a board grouped by one size, each group listing its elements by id.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "model/ObjectList.h"
#include "model/Texts.h"

namespace tracora {

enum class BrowserType { AllPads, Vias, SmdPads, Tracks, Texts };
enum class BrowserLayers { Copper, SilkscreenAndOutline, All };

struct BrowserGroup {
  QString caption;  // with "   x " and the count
  std::vector<ObjectId> members;  // in board order
};

// The name of a pad shape (form 1 … 9) in the lists and menus.
QString padShapeName(int form, Language language);
QStringList browserTypeNames(Language language);
QStringList browserSortingNames(BrowserType type, Language language);
QStringList browserLayerNames(Language language);

// Groups the elements of `type` on the layers of the filter by sorting
// `sorting` (an index into browserSortingNames). Keys are rounded to 10
// units with the mil display and to 100 units with mm; groups come in
// ascending key order (texts by string, ignoring case).
std::vector<BrowserGroup> browseElements(const ObjectList& list, BrowserType type, int sorting,
                                         BrowserLayers layers, bool mil, Language language);

// "3 Elements"
QString browserCount(size_t count, Language language);
// The share of the view the selection fills for an auto-zoom position 1..10.
int autoZoomPercent(int position);

}  // namespace tracora
