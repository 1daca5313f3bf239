// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Editor.h"

namespace tracora {

BoardChange Editor::change() {
  // Not nested in another command's change: the interaction goes first.
  if (!heldChanges_.empty() && size_t(openChanges_) == heldChanges_.size()) endInteraction();
  Board& b = *board();
  auto& undo = b.history.undo;
  ++openChanges_;
  // A nested or suppressed change never owns a step, so cancelling it reverts nothing.
  if (openChanges_ > 1 || suppressed_) {
    // Adds to the newest step; without one the change cannot be taken back.
    return BoardChange(*this, b, undo.empty() ? nullptr : undo.back().get(), false);
  }
  // The step records the board state and the modified flag as they were, so a cancel or an empty
  // step can restore both.
  undo.push_back(std::make_unique<UndoStep>(UndoBoardState::of(b), project_.modified));
  project_.modified = true;
  BoardChange change(*this, b, undo.back().get(), true);
  owner_ = &change;  // the move out of this function re-points it
  return change;
}

// Going through change() means an earlier held interaction is ended first, when all open changes
// belong to it.
BoardChange Editor::holdChange() {
  BoardChange change = this->change();
  change.held_ = true;
  heldChanges_.push_back(&change);  // the move out of this function re-points it
  return change;
}

void Editor::endInteraction() {
  // ending_ stops re-entry from the end hook, or from a cancel that reaches finished and opens
  // further changes.
  if (ending_) return;
  ending_ = true;
  if (interaction.end) interaction.end();
  if (!heldChanges_.empty()) {
    while (!heldChanges_.empty()) heldChanges_.back()->cancel();
    busy = false;
  }
  ending_ = false;
}

void Editor::finished(BoardChange& change, bool cancelled) {
  --openChanges_;
  if (change.held_) std::erase(heldChanges_, &change);
  Board& b = *change.board_;
  auto& undo = b.history.undo;
  // Taken before any revert, so a cancel that changes the board's size still triggers the resize
  // refresh.
  const UndoBoardState sizeBefore = UndoBoardState::of(b);
  bool changed = !cancelled;
  if (cancelled && change.ownsStep_) {
    // A change that joined another one's step cannot be taken back alone; it
    // simply ends, and the outer change decides.
    const bool modifiedBefore = change.step_->projectModifiedBefore();
    UndoStep forward = change.step_->revert(b);
    (void)forward;
    // The step is popped only if it is still the newest one; otherwise it stays reverted in place.
    if (!undo.empty() && undo.back().get() == change.step_) {
      undo.pop_back();
      project_.modified = modifiedBefore;
    }
    change.everything_ = true;
  } else if (change.ownsStep_ && !undo.empty() && undo.back().get() == change.step_) {
    // A change that altered nothing leaves no step and is not counted in edits.
    if (change.step_->empty(b)) {
      changed = false;
      project_.modified = change.step_->projectModifiedBefore();
      undo.pop_back();
    } else {
      // Limit L keeps L + 1 steps.
      b.history.trimTo(size_t(limit_) + 1);
    }
  }
  if (owner_ == &change) owner_ = nullptr;
  if (changed) ++edits_;
  pending_.everything = pending_.everything || change.everything_;
  pending_.board = pending_.board.united(change.area_);
  pendingResize_ = pendingResize_ || change.resized_ || !(sizeBefore == UndoBoardState::of(b));
  // Areas from nested changes accumulate, and the refresh runs once, when the outermost change
  // closes.
  if (openChanges_ == 0) flushRefresh();
}

void Editor::flushRefresh() {
  ChangedArea area = pending_;
  const bool resized = pendingResize_;
  pending_ = {false, Rect::noOutline()};
  pendingResize_ = false;
  if (resized) refresh.resized();
  refresh.run(area);
}

void Editor::dropSnapshot() {
  if (owner_) {
    // Cancelling the open owner reverts and pops its step through finished.
    owner_->cancel();
    return;
  }
  Board* b = board();
  // While any change is open, a step that nothing owns is left untouched.
  if (!b || b->history.undo.empty() || openChanges_ > 0) return;
  std::unique_ptr<UndoStep> step = std::move(b->history.undo.back());
  b->history.undo.pop_back();
  const UndoBoardState before = UndoBoardState::of(*b);
  step->revert(*b);
  project_.modified = step->projectModifiedBefore();
  ++edits_;
  pendingResize_ = !(before == UndoBoardState::of(*b));
  pending_.everything = true;
  flushRefresh();
}

void Editor::setUndoLimit(int limit) {
  // A negative limit becomes 0, which still keeps one step.
  limit_ = std::max(0, limit);
  for (auto& b : project_.boards) b->history.trimTo(size_t(limit_) + 1);
  if (!project_.boards.empty()) refresh.run({false, Rect::noOutline()});
}

bool Editor::canUndo() const {
  const Board* b = board();
  return b && !b->history.undo.empty();
}

bool Editor::canRedo() const {
  const Board* b = board();
  return b && !b->history.redo.empty();
}

bool Editor::undoRefused() const {
  return busy || openChanges_ > 0 || mode == MouseMode::Text || mode == MouseMode::Place;
}

bool Editor::undo() { return step(false); }
bool Editor::redo() { return step(true); }

bool Editor::step(bool forward) {
  Board* b = board();
  if (!b || undoRefused()) return false;
  auto& from = forward ? b->history.redo : b->history.undo;
  auto& to = forward ? b->history.undo : b->history.redo;
  if (from.empty()) return false;
  std::unique_ptr<UndoStep> step = std::move(from.back());
  from.pop_back();
  const UndoBoardState before = UndoBoardState::of(*b);
  // revert returns the opposite step, which goes onto the other stack.
  to.push_back(std::make_unique<UndoStep>(step->revert(*b)));
  // Nothing is selected after Undo and Redo.
  // Strokes follow their text's flag; writing only what is set keeps the
  // pass from dirtying every object of a large board.
  for (LayoutObject& o : b->objects) {
    if (!o.selected) continue;
    o.selected = 0;
    for (TextStroke& s : o.strokes) s.selected = 0;
  }
  // The project is marked modified even when undoing back to the saved state.
  project_.modified = true;
  ++edits_;
  pendingResize_ = !(before == UndoBoardState::of(*b));
  pending_.everything = true;
  flushRefresh();
  return true;
}

void Editor::selectionChanged(const ChangedArea& area) {
  // While changes are open, the selection area joins the pending refresh and is shown when the
  // last change closes.
  if (openChanges_ > 0) {
    pending_.everything = pending_.everything || area.everything;
    pending_.board = pending_.board.united(area.board);
    return;
  }
  refresh.run(area);
}

}  // namespace tracora
