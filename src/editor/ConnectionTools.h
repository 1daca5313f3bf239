// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Test mode (a click shows everything joined to an element as the
// selection) and the Connection mode (rubberbands between pads).

#include <optional>
#include <utility>
#include <vector>

#include "editor/Editor.h"
#include "editor/ModeOptions.h"
#include "editor/MouseTool.h"

namespace tracora {

class TestTool : public MouseTool {
 public:
  TestTool(Editor& editor, const ModeOptions& options) : editor_(editor), options_(options) {}
  // Left press: the element under the point (shift adds to the selection).
  ToolResponse press(const PointerEvent& event) override;
  ToolResponse move(const PointerEvent&) override { return ToolResponse::Nothing; }

 private:
  Editor& editor_;
  const ModeOptions& options_;
};

// The connection line under a board point at a zoom (pixels per unit):
// the tolerance is round(zoom * 60) pixels, within 3..10; within it of
// either end the point means the pad there, not the line. The first pair in
// list order wins.
std::optional<std::pair<ObjectId, ObjectId>> connectionAt(const Board& board, PointF p, double zoom);

// The pad under a board point and the pads it is connected to, when it has
// connections (the Track and Zone modes show where they lead); else none.
std::vector<ObjectId> connectedPadsAt(const Board& board, PointF p, double zoom);

class ConnectionTool : public MouseTool {
 public:
  // selectsLine: the pads of the connection under the pointer are selected
  // (as the autorouter's hover shows them); otherwise, as in the Connection
  // mode, they are only marked and the selection stays as it is.
  explicit ConnectionTool(Editor& editor, bool selectsLine = true) : editor_(editor), selectsLine_(selectsLine) {}
  ToolResponse press(const PointerEvent& event) override;
  ToolResponse move(const PointerEvent& event) override;
  ToolResponse finish() override;

  ObjectId pendingFirst() const { return first_; }
  ObjectId hovered() const { return hovered_; }
  // The connection under the pointer, which a press removes (marked, not
  // selected).
  std::optional<std::pair<ObjectId, ObjectId>> highlightedLine() const { return highlighted_; }
  // The pad a press would take: marked like a selection, never selected.
  ObjectId highlighted() const override { return highlighted_ ? ObjectId{} : hovered_; }
  // While a first pad is pending: the line from its centre to the pointer.
  struct Line {
    PointF from, to;
  };
  std::optional<Line> pendingLine() const;

 private:
  void highlight(std::optional<std::pair<ObjectId, ObjectId>> pair);

  Editor& editor_;
  bool selectsLine_;
  ObjectId first_;
  ObjectId hovered_;
  PointF pointer_;
  std::optional<std::pair<ObjectId, ObjectId>> highlighted_;
};

}  // namespace tracora
