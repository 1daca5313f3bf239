// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One edit of the active board's objects, carried from start to finish.
//
// Every change of a board's objects goes through a BoardChange: it records
// the undo step while the edit applies, marks the project modified, and when
// it finishes runs the refresh chain once. Open one with Editor::change();
// the destructor finishes it. A mouse mode may keep one open across events
// and finish or cancel it at the end.

#include <functional>
#include <optional>

#include "model/Board.h"
#include "model/Rect.h"

namespace tracora {

class Editor;

class BoardChange {
 public:
  BoardChange(BoardChange&& other) noexcept;
  BoardChange& operator=(BoardChange&&) = delete;
  BoardChange(const BoardChange&) = delete;
  ~BoardChange();

  Board& board() const { return *board_; }
  const ObjectList& objects() const { return board_->objects; }

  // The object, ready to be changed (its state before is recorded once).
  LayoutObject& modify(LayoutObject& object);
  LayoutObject& modify(size_t index) { return modify(board_->objects[index]); }
  // The object, ready to be moved, turned or mirrored: the caller may change
  // any field of the object and its point coordinates, but keeps the number
  // of its points and strokes and changes nothing of a stroke but its point
  // coordinates. Recorded more cheaply than by modify (see
  // UndoStep::recordReposition).
  LayoutObject& reposition(LayoutObject& object);
  LayoutObject& reposition(size_t index) { return reposition(board_->objects[index]); }
  // Announces that about this many objects are modified next (a hint that
  // spares a large edit the regrowing of its undo record).
  void expectModifies(size_t count) { step_->expectModifies(count); }
  // Appends an object and returns it in the list.
  LayoutObject& append(LayoutObject object);
  // Inserts an object at a position of the list.
  LayoutObject& insert(size_t index, LayoutObject object);
  // Removes the objects at these ascending positions; returns how many.
  size_t removeAt(const std::vector<size_t>& positions);
  // Removes every object for which pred holds.
  template <class Pred>
  size_t removeIf(Pred pred) {
    return removeAt(board_->objects.positionsWhere(pred));
  }

  // Names the undo step this change opened (a change that joins another
  // one's step leaves that step's name alone).
  void name(UndoAction action, size_t count);

  void setOrigin(std::int32_t x, std::int32_t y);
  void setSize(std::int32_t width, std::int32_t height);
  // Switches the inner layers I1 and I2 (their visibility follows; switched
  // off, their ground planes go too). Their objects are the caller's.
  void setInnerLayers(bool on);

  // Names the net of a copper layer's ground plane (empty: none).
  void setPlaneNet(int layer, const std::string& net);

  // Ends the change: the refresh chain runs once (for the outermost change).
  void finish();
  // Takes back everything this change did and ends it without a trace: the
  // undo step it opened is dropped and the modified flag is as it was.
  void cancel();
  bool active() const { return editor_ != nullptr; }

 private:
  friend class Editor;
  BoardChange(Editor& editor, Board& board, UndoStep* step, bool ownsStep);
  void touch(const LayoutObject& object);
  void recording();
  void changing(const LayoutObject& object);

  Editor* editor_;
  Board* board_;
  UndoStep* step_;          // where the change is recorded
  bool ownsStep_;           // this change opened the step
  std::optional<UndoStep> scratch_;  // when nothing is recorded (no step to add to)
  Rect area_ = Rect::noOutline();
  std::vector<ObjectId> modified_;  // their new place is repainted too
  bool everything_ = false;
  bool resized_ = false;
  bool held_ = false;  // by the interaction in progress (Editor::holdChange)
};

}  // namespace tracora
