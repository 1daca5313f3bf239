// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The undo and redo stacks of one board.
//
// A step restores the whole board state of the moment it was opened
// (objects in their order, origin, board size), but it stores only what
// changed since: a copy of every object before its first change, the
// objects that were removed (moved out, not copied) and where objects were
// inserted. Unchanged objects are never copied, so a step costs what it
// changed, not the size of the board. Reverting a step yields the step that
// goes forward again.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ObjectList.h"

namespace tracora {

class Board;

// The board header fields that a step restores along with the objects.
struct UndoBoardState {
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The inner layers: switching them off deletes their objects, and Undo
  // brings back the objects together with the layers that show them.
  std::uint8_t innerLayers = 0;
  std::array<std::uint8_t, 2> innerVisible{};
  std::array<std::uint8_t, 2> innerGroundPlane{};
  // The nets of the planes, per layer 1..7.
  std::array<std::string, 7> planeNet;
  friend bool operator==(const UndoBoardState&, const UndoBoardState&) = default;
  static UndoBoardState of(const Board& board);
  void applyTo(Board& board) const;
};

// What a step did, for the captions of Undo and Redo: the command's own
// name where it gave one, else what the record shows (objects added,
// deleted or changed), with the number of objects.
enum class UndoAction : std::uint8_t {
  Change, Add, Delete, Move, Rotate, Mirror, Paste, AlignToGrid, Align, ChangeSide, SetLayer, Rename
};
struct UndoLabel {
  UndoAction action = UndoAction::Change;
  size_t count = 0;
  friend bool operator==(const UndoLabel&, const UndoLabel&) = default;
};

class UndoStep {
 public:
  UndoStep(UndoBoardState before, bool projectModifiedBefore)
      : before_(before), projectModifiedBefore_(projectModifiedBefore) {}

  // Records an object before it changes.
  void recordModify(const LayoutObject& before);
  // Records an object before a change that keeps its shape: afterwards it
  // has as many points and strokes as before, and of its strokes only the
  // point coordinates differ (its own fields may change freely). Everything but the coordinates is copied as
  // with recordModify; the coordinates of the object and of its strokes go
  // into one array shared by the run, so turning a text costs no copy of
  // its strokes. A text whose strokes are not plain tracks is recorded as
  // with recordModify.
  void recordReposition(LayoutObject& before);
  // Room for this many further objects in the run of changes that the next
  // record adds to, so a large edit does not move the copies it holds.
  void expectModifies(size_t count) { expectedModifies_ = count; }
  // Records that objects were inserted at these ascending positions.
  void recordInsert(std::vector<size_t> positions);
  // Records removed objects with the ascending positions they had.
  void recordRemove(std::vector<size_t> positions, std::vector<ObjectList::Owned> objects);

  // Turns the board back to the state the step was opened on; returns the
  // step that turns it forward again.
  UndoStep revert(Board& board);

  bool empty(const Board& board) const { return ops_.empty() && before_ == UndoBoardState::of(board); }
  // Names the step; a step turned back and forth keeps its name.
  void setLabel(UndoLabel label) { label_ = label; }
  UndoLabel label() const;
  bool projectModifiedBefore() const { return projectModifiedBefore_; }
  // Rough heap size, for the benchmark's account.
  size_t objectCount() const;

 private:
  enum class OpKind { Modify, Reposition, Insert, Remove };
  struct Op {
    OpKind kind;
    std::vector<size_t> positions;             // Insert, Remove
    std::vector<ObjectList::Owned> objects;    // Remove
    // Modify: objects before their change, in the order they changed. One
    // op holds a whole run of changes, so turning ten thousand objects
    // costs their copies, not also an allocation per object.
    // Reposition: the same without points and strokes.
    std::vector<LayoutObject> before;
    // Reposition: the coordinates of before[k] and its strokes start at
    // coordinates[starts[k]].
    std::vector<size_t> starts;
    std::vector<PointF> coordinates;
  };
  Op& runOf(OpKind kind);
  static void addReposition(Op& op, LayoutObject& object);
  static void restoreReposition(LayoutObject& live, LayoutObject& head, const Op& op, size_t k);

  UndoBoardState before_;
  bool projectModifiedBefore_ = false;
  std::optional<UndoLabel> label_;
  std::vector<Op> ops_;
  // The object recorded last: a drag changes one object many times. Any
  // other repeat is recorded again, which reverts correctly in reverse order.
  ObjectId lastRecorded_;
  bool lastRecordedWhole_ = false;  // by recordModify
  size_t expectedModifies_ = 0;
};

class UndoHistory {
 public:
  UndoHistory() = default;
  // A copied board starts with empty stacks.
  UndoHistory(const UndoHistory&) {}
  UndoHistory& operator=(const UndoHistory&) {
    clear();
    return *this;
  }
  UndoHistory(UndoHistory&&) noexcept = default;
  UndoHistory& operator=(UndoHistory&&) noexcept = default;

  std::vector<std::unique_ptr<UndoStep>> undo;  // newest last
  std::vector<std::unique_ptr<UndoStep>> redo;  // newest last

  // Drops the oldest undo steps until at most `maxSteps` remain.
  void trimTo(size_t maxSteps);
  void clear() {
    undo.clear();
    redo.clear();
  }
};

}  // namespace tracora
