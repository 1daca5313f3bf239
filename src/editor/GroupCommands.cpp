// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/GroupCommands.h"

#include <map>
#include <set>
#include <unordered_set>

namespace tracora {

namespace {

// The outermost-group number of every unit of the selection: elements with
// groups count by their outermost group, elements with a component only by
// their component, the rest one each.
size_t selectedUnitCount(const ObjectList& list) {
  std::unordered_set<std::int32_t> groups;
  std::unordered_set<std::uint16_t> components;
  size_t single = 0;
  for (const LayoutObject& o : list) {
    if (!o.selected) continue;
    if (!o.groups.empty())
      groups.insert(o.groups.back());
    else if (o.component != 0)
      components.insert(o.component);
    else
      ++single;
  }
  return groups.size() + components.size() + single;
}

}  // namespace

void compactNumbers(BoardChange& change, bool renumberComponents) {
  const ObjectList& list = change.objects();
  std::set<std::int32_t> groupsUsed;
  std::set<std::uint16_t> componentsUsed;
  for (const LayoutObject& o : list) {
    groupsUsed.insert(o.groups.begin(), o.groups.end());
    if (o.component) componentsUsed.insert(o.component);
  }
  // The smallest number >= i becomes i, for i = 1, 2, ...; numbers below 1
  // are left alone.
  std::map<std::int32_t, std::int32_t> groupMap;
  std::int32_t nextGroup = 1;
  for (std::int32_t n : groupsUsed)
    if (n >= 1) groupMap[n] = nextGroup++;
  // Component numbers are 16 bits here, so they never pass the 100000 that
  // forces a renumbering elsewhere; only a request renumbers them.
  const bool components = renumberComponents;
  std::map<std::uint16_t, std::uint16_t> componentMap;
  std::uint16_t nextComponent = 1;
  if (components)
    for (std::uint16_t n : componentsUsed) componentMap[n] = nextComponent++;

  auto newGroup = [&](std::int32_t g) {
    auto it = groupMap.find(g);
    return it == groupMap.end() ? g : it->second;
  };
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    bool changes = o.component && components && componentMap[o.component] != o.component;
    for (std::int32_t g : o.groups) changes = changes || newGroup(g) != g;
    if (!changes) continue;
    LayoutObject& m = change.modify(i);
    for (std::int32_t& g : m.groups) g = newGroup(g);
    if (m.component && components) m.component = componentMap[m.component];
  }
}

void groupSelection(Editor& editor) {
  Board* board = editor.board();
  if (!board || selectedUnitCount(board->objects) <= 1) return;
  std::int32_t highest = 0;
  for (const LayoutObject& o : board->objects)
    if (!o.groups.empty()) highest = std::max(highest, o.groups.back());
  BoardChange change = editor.change();
  for (size_t i = 0; i < board->objects.size(); ++i)
    if (board->objects[i].selected) change.modify(i).groups.push_back(highest + 1);
}

void ungroupSelection(Editor& editor) {
  Board* board = editor.board();
  if (!board) return;
  BoardChange change = editor.change();
  for (size_t i = 0; i < board->objects.size(); ++i) {
    const LayoutObject& o = board->objects[i];
    if (o.selected && !o.groups.empty()) change.modify(i).groups.pop_back();
  }
  compactNumbers(change, true);
}

}  // namespace tracora
