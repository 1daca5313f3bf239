// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardCleanup.h"

#include <unordered_map>

#include "ObjectBounds.h"

namespace tracora {

namespace {

// Objects sharing the component number or the outermost group of object i.
std::vector<size_t> unitOf(const ObjectList& list, size_t i, const std::unordered_map<std::uint16_t, std::vector<size_t>>& byComponent,
                           const std::unordered_map<std::int32_t, std::vector<size_t>>& byGroup) {
  // Component partners come first, then outermost-group partners, so an object with both can
  // appear twice; this does no harm because the caller only sets flags per position.
  const LayoutObject& o = list[i];
  std::vector<size_t> unit;
  if (o.component != 0) unit = byComponent.at(o.component);
  if (!o.groups.empty())
    for (size_t j : byGroup.at(o.groups.back())) unit.push_back(j);
  if (unit.empty()) unit.push_back(i);
  return unit;
}

}  // namespace

OutsideBoard findObjectsOutsideBoard(const Board& board, const GeometryContext& ctx) {
  const ObjectList& list = board.objects;
  // With y pointing up the board lies below the x axis: width 100 and height 50 give (0,
  // -50)-(100, 0).
  const Rect boardRect = Rect{0, -board.header.height, board.header.width, 0}.normalised();
  std::unordered_map<std::uint16_t, std::vector<size_t>> byComponent;
  std::unordered_map<std::int32_t, std::vector<size_t>> byGroup;
  // The maps are built once so each unit is a direct lookup; the at() calls in unitOf rely on
  // every nonzero component and non-empty group being keyed here.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].component != 0) byComponent[list[i].component].push_back(i);
    if (!list[i].groups.empty()) byGroup[list[i].groups.back()].push_back(i);
  }
  std::vector<Rect> rects(list.size());
  for (size_t i = 0; i < list.size(); ++i) rects[i] = bounds(list[i], ctx);

  std::vector<bool> handled(list.size(), false), doomed(list.size(), false);
  bool unitsInvolved = false;
  for (size_t i = 0; i < list.size(); ++i) {
    // Objects already taken into an earlier unit do not start another one.
    if (handled[i]) continue;
    const std::vector<size_t> unit = unitOf(list, i, byComponent, byGroup);
    Rect common;
    bool first = true;
    for (size_t j : unit) {
      handled[j] = true;
      // The first rectangle seeds the union instead of a default Rect.
      common = first ? rects[j] : common.united(rects[j]);
      first = false;
    }
    // A unit touching the board anywhere is kept whole.
    if (common.intersects(boardRect)) continue;
    for (size_t j : unit) doomed[j] = true;
    if (unit.size() > 1 || list[i].component != 0 || !list[i].groups.empty()) unitsInvolved = true;
  }

  OutsideBoard result;
  result.unitsInvolved = unitsInvolved;
  // Scanning in index order keeps the positions ascending.
  for (size_t i = 0; i < list.size(); ++i)
    if (doomed[i]) result.positions.push_back(i);
  return result;
}

}  // namespace tracora
