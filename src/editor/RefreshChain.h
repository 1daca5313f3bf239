// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What runs after every change of a board's objects or of the selection, in
// this order: command states, tool values, properties panel, component list,
// element browser, then the repaint of the changed area. The window and the
// panels plug their listeners in; the editor core only calls them.

#include <functional>
#include <vector>

#include "model/Rect.h"

namespace tracora {

struct ChangedArea {
  bool everything = false;  // repaint the whole board
  Rect board;               // else this board rectangle (units)
};

class RefreshChain {
 public:
  using Listener = std::function<void()>;
  std::vector<Listener> commandStates;
  std::vector<Listener> toolValues;
  std::vector<Listener> properties;
  std::vector<Listener> componentList;
  std::vector<Listener> elementBrowser;
  std::vector<std::function<void(const ChangedArea&)>> repaint;
  // The board size changed (Undo, Redo, resize): the canvas resizes.
  std::vector<Listener> boardResized;

  void run(const ChangedArea& area) const {
    for (auto* group : {&commandStates, &toolValues, &properties, &componentList, &elementBrowser})
      for (const auto& listener : *group) listener();
    for (const auto& listener : repaint) listener(area);
  }
  void resized() const {
    for (const auto& listener : boardResized) listener();
  }
};

}  // namespace tracora
