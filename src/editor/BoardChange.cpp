// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/BoardChange.h"

#include <algorithm>

#include "editor/Editor.h"
#include "model/GeometryBounds.h"

namespace tracora {

// Records one board edit into an undo step and collects the area to repaint, then hands itself
// back to the editor when it ends. Each object edit first clears the redo list and marks the
// project modified, then records the object's prior state in the step and adds its clearance
// bounds to the area. Header changes, and edits of more than 64 objects, switch to repainting
// everything. finish and cancel both detach from the editor before calling it back, so each runs
// once and the destructor's finish then does nothing. With no step given, a scratch step takes the
// records.
BoardChange::BoardChange(Editor& editor, Board& board, UndoStep* step, bool ownsStep)
    : editor_(&editor), board_(&board), step_(step), ownsStep_(ownsStep) {
  if (!step_) {
    scratch_.emplace(UndoBoardState::of(board), editor.project().modified);
    step_ = &*scratch_;
  }
}

// The editor keeps raw pointers to its changes, so a move must re-point step_ at the moved scratch
// step and swap this in for other as owner and in the held list.
BoardChange::BoardChange(BoardChange&& other) noexcept
    : editor_(other.editor_),
      board_(other.board_),
      step_(other.step_),
      ownsStep_(other.ownsStep_),
      scratch_(std::move(other.scratch_)),
      area_(other.area_),
      modified_(std::move(other.modified_)),
      everything_(other.everything_),
      resized_(other.resized_),
      held_(other.held_) {
  if (scratch_) step_ = &*scratch_;
  if (editor_ && editor_->owner_ == &other) editor_->owner_ = this;
  if (editor_ && held_) std::replace(editor_->heldChanges_.begin(), editor_->heldChanges_.end(), &other, this);
  // The moved-from change is inert: its destructor's finish returns at once.
  other.editor_ = nullptr;
}

BoardChange::~BoardChange() { finish(); }

void BoardChange::touch(const LayoutObject& object) {
  area_ = area_.united(clearanceBounds(object, GeometryContext::forBoard(board_->header)));
}

void BoardChange::recording() {
  // Redo steps describe the board as Undo left it; any change makes them stale.
  board_->history.redo.clear();
  editor_->project().modified = true;
}

void BoardChange::changing(const LayoutObject& object) {
  // Once everything is repainted, ids are no longer collected, which keeps modified_ at 65 entries
  // at most.
  if (everything_) return;
  touch(object);
  // The id is kept so finish can also repaint where the object ends up.
  modified_.push_back(object.id());
  // Beyond a few dozen objects the whole board is repainted anyway.
  if (modified_.size() > 64) everything_ = true;
}

LayoutObject& BoardChange::modify(LayoutObject& object) {
  recording();
  step_->recordModify(object);
  changing(object);
  return object;
}

LayoutObject& BoardChange::reposition(LayoutObject& object) {
  recording();
  step_->recordReposition(object);
  changing(object);
  return object;
}

LayoutObject& BoardChange::append(LayoutObject object) {
  recording();
  ObjectList& list = board_->objects;
  // An append is recorded as an insert at the old end of the list.
  step_->recordInsert({list.size()});
  LayoutObject& added = list.append(std::move(object));
  touch(added);
  return added;
}

LayoutObject& BoardChange::insert(size_t index, LayoutObject object) {
  recording();
  ObjectList& list = board_->objects;
  // A position past the end appends, and the clamped position is the one recorded.
  index = std::min(index, list.size());
  step_->recordInsert({index});
  LayoutObject& added = list.insert(index, std::move(object));
  touch(added);
  return added;
}

size_t BoardChange::removeAt(const std::vector<size_t>& positions) {
  // Removing nothing neither clears the redo list nor marks the project modified.
  if (positions.empty()) return 0;
  recording();
  auto taken = board_->objects.takeAt(positions);
  if (taken.size() > 64) {
    everything_ = true;
  } else {
    // The areas of the removed objects are taken before the objects move into the undo step.
    for (const auto& o : taken) touch(*o);
  }
  const size_t n = taken.size();
  step_->recordRemove(positions, std::move(taken));
  return n;
}

void BoardChange::name(UndoAction action, size_t count) {
  // A change that joined another change's step leaves that step's name alone.
  if (ownsStep_ && step_) step_->setLabel({action, count});
}

void BoardChange::setOrigin(std::int32_t x, std::int32_t y) {
  // An unchanged origin is no edit: the redo list and the modified flag stay as they were.
  if (board_->header.originX == x && board_->header.originY == y) return;
  recording();
  board_->header.originX = x;
  board_->header.originY = y;
  everything_ = true;
}

void BoardChange::setSize(std::int32_t width, std::int32_t height) {
  if (board_->header.width == width && board_->header.height == height) return;
  recording();
  board_->header.width = width;
  board_->header.height = height;
  everything_ = true;
  resized_ = true;
}

void BoardChange::setInnerLayers(bool on) {
  BoardHeader& h = board_->header;
  const std::uint8_t flag = on ? 1 : 0;
  const bool planesOn = h.groundPlane[Layer::I1 - 1] || h.groundPlane[Layer::I2 - 1];
  // This is a no-op only when every flag already matches and, when switching off, neither inner
  // layer has a plane left to clear.
  if (h.innerLayers == flag && h.layerVisible[Layer::I1 - 1] == flag && h.layerVisible[Layer::I2 - 1] == flag &&
      (on || !planesOn))
    return;
  recording();
  h.innerLayers = flag;
  h.layerVisible[Layer::I1 - 1] = flag;
  h.layerVisible[Layer::I2 - 1] = flag;
  if (!on) {
    h.groundPlane[Layer::I1 - 1] = 0;
    h.groundPlane[Layer::I2 - 1] = 0;
  }
  everything_ = true;
}

void BoardChange::setPlaneNet(int layer, const std::string& net) {
  // Non-copper layers and an unchanged net are ignored.
  if (!isCopperLayer(layer) || board_->header.planeNetOf(layer) == net) return;
  recording();
  board_->header.planeNet[size_t(layer - 1)] = net;
  // Which pads the plane joins changes all over the layer.
  everything_ = true;
}

void BoardChange::finish() {
  if (!editor_) return;
  // Modified objects are added again at their current place, so both their old and new bounds are
  // repainted.
  if (!everything_)
    for (ObjectId id : modified_)
      if (const LayoutObject* o = board_->objects.find(id)) touch(*o);
  Editor* editor = editor_;
  // Cleared before the callback, so a finish or cancel reached during it returns at once.
  editor_ = nullptr;
  editor->finished(*this, false);
}

void BoardChange::cancel() {
  if (!editor_) return;
  Editor* editor = editor_;
  editor_ = nullptr;
  // The flag tells the editor to take back the change and drop its step.
  editor->finished(*this, true);
}

}  // namespace tracora
