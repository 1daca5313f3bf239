// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/JoinedConnections.h"

#include <unordered_map>

#include "app/window/MainWindow.h"
#include "app/canvas/DrawingArea.h"
#include "checks/Connectivity.h"
#include "editor/ConnectionCommands.h"

namespace tracora {
namespace {

class JoinedConnections : public QObject {
 public:
  JoinedConnections(MainWindow& window, DrawingArea& area) : QObject(&area), window_(window) {
    // Worked out again on the first picture after any change.
    auto stale = [this] { stale_ = true; };
    connect(&window, &MainWindow::elementsChanged, this, stale);
    connect(&window, &MainWindow::boardEntered, this, stale);
    area.canvas().addSceneDecorator([this](Scene& scene) { decorate(scene); });
  }

 private:
  void decorate(Scene& scene) {
    const Board* board = window_.project().active();
    // Leaves the scene untouched, with no hideConnection, unless the setting is on, the picture is
    // for the screen, Connection mode is off, and the scene draws the active board's objects.
    if (!window_.settings().hideJoinedRubberbands || scene.target != RenderTarget::Screen ||
        window_.editor().mode == MouseMode::Connection || !board || scene.objects != &board->objects)
      return;
    // Group numbers belong to one board, so switching boards also rebuilds them.
    if (stale_ || board != board_) {
      group_ = joinedGroups(*board);
      board_ = board;
      stale_ = false;
    }
    if (group_.empty()) return;
    // A rubberband is hidden only when both ends are pads in the map with the same group. An end
    // missing from the map keeps it shown.
    scene.hideConnection = [this](ObjectId a, ObjectId b) {
      const auto ga = group_.find(a), gb = group_.find(b);
      return ga != group_.end() && gb != group_.end() && ga->second == gb->second;
    };
  }

  // The copper group of every pad that has a connection; one flood per group.
  static std::unordered_map<ObjectId, std::int32_t> joinedGroups(const Board& board) {
    std::unordered_map<ObjectId, std::int32_t> groups;
    // A board without connections yields an empty map, and decorate then returns early.
    if (!hasConnections(board)) return groups;
    const ObjectList& list = board.objects;
    Connectivity connectivity(board);
    // -1 means not yet reached by any flood.
    std::vector<std::int32_t> grouped(list.size(), -1);
    std::int32_t next = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const LayoutObject& o = list[i];
      if (!o.isPadLike() || o.connections.empty() || !Connectivity::conducts(o)) continue;
      if (grouped[i] < 0) {
        // Every index the flood returns gets the current group number. If pads 2 and 5 are joined,
        // the flood at i=2 gives 5 group 0, so at i=5 the check above skips a second flood.
        for (std::uint32_t k : connectivity.flood(i, {}, &grouped)) grouped[k] = next;
        // The starting pad is set explicitly, whether or not the flood's result includes it.
        grouped[i] = next++;
      }
      groups[o.id()] = grouped[i];
    }
    return groups;
  }

  MainWindow& window_;
  const Board* board_ = nullptr;
  bool stale_ = true;
  std::unordered_map<ObjectId, std::int32_t> group_;
};

}  // namespace

void installJoinedConnections(MainWindow& window, DrawingArea& area) { new JoinedConnections(window, area); }

}  // namespace tracora
