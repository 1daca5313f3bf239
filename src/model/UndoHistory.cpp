// SPDX-License-Identifier: GPL-3.0-or-later
#include "UndoHistory.h"

#include <algorithm>
#include <utility>

#include "Board.h"

namespace tracora {

// Copies the header fields that a step restores. Layer codes start at 1, so Layer::I1 - 1 and
// Layer::I2 - 1 are the inner layers' array indices.
UndoBoardState UndoBoardState::of(const Board& board) {
  const BoardHeader& h = board.header;
  return {h.originX,
          h.originY,
          h.width,
          h.height,
          h.innerLayers,
          {h.layerVisible[Layer::I1 - 1], h.layerVisible[Layer::I2 - 1]},
          {h.groundPlane[Layer::I1 - 1], h.groundPlane[Layer::I2 - 1]},
          h.planeNet};
}

void UndoBoardState::applyTo(Board& board) const {
  BoardHeader& h = board.header;
  h.originX = originX;
  h.originY = originY;
  h.width = width;
  h.height = height;
  h.innerLayers = innerLayers;
  h.layerVisible[Layer::I1 - 1] = innerVisible[0];
  h.layerVisible[Layer::I2 - 1] = innerVisible[1];
  h.groundPlane[Layer::I1 - 1] = innerGroundPlane[0];
  h.groundPlane[Layer::I2 - 1] = innerGroundPlane[1];
  h.planeNet = planeNet;
}

// Consecutive records of one kind share the last op, while a different kind starts a new op. A
// pending expectModifies count is reserved once, on this first use, and then cleared.
UndoStep::Op& UndoStep::runOf(OpKind kind) {
  if (ops_.empty() || ops_.back().kind != kind) ops_.push_back(Op{kind, {}, {}, {}, {}, {}});
  Op& op = ops_.back();
  if (expectedModifies_ != 0) {
    op.before.reserve(op.before.size() + expectedModifies_);
    if (kind == OpKind::Reposition) op.starts.reserve(op.starts.size() + expectedModifies_);
    expectedModifies_ = 0;
  }
  return op;
}

// A repeat of the object just recorded whole is skipped, because the first copy already holds its
// state from before the step. After a position-only record, the whole copy is still taken.
void UndoStep::recordModify(const LayoutObject& before) {
  // A position-only record of the same object does not cover other changes.
  if (before.id() == lastRecorded_ && lastRecordedWhole_) return;
  lastRecorded_ = before.id();
  lastRecordedWhole_ = true;
  runOf(OpKind::Modify).before.push_back(before);
}

void UndoStep::recordReposition(LayoutObject& before) {
  // Any repeat of the last object is skipped here, whether it was recorded whole or by position,
  // because either record already restores its coordinates.
  if (before.id() == lastRecorded_) return;
  for (const TextStroke& s : before.strokes)
    if (s.type != Kind::Track) {
      recordModify(before);
      return;
    }
  lastRecorded_ = before.id();
  lastRecordedWhole_ = false;
  addReposition(runOf(OpKind::Reposition), before);
}

void UndoStep::addReposition(Op& op, LayoutObject& object) {
  // The object's own points come first, then each stroke's points in stroke order;
  // restoreReposition reads them back in the same order.
  op.starts.push_back(op.coordinates.size());
  op.coordinates.insert(op.coordinates.end(), object.points.begin(), object.points.end());
  for (const TextStroke& s : object.strokes)
    op.coordinates.insert(op.coordinates.end(), s.points.begin(), s.points.end());
  // Everything else is copied with the object; its point list and strokes
  // step aside meanwhile, so they are not.
  std::vector<PointF> points = std::move(object.points);
  std::vector<TextStroke> strokes = std::move(object.strokes);
  op.before.push_back(object);
  object.points = std::move(points);
  object.strokes = std::move(strokes);
}

void UndoStep::restoreReposition(LayoutObject& live, LayoutObject& head, const Op& op, size_t k) {
  std::vector<PointF> points = std::move(live.points);
  std::vector<TextStroke> strokes = std::move(live.strokes);
  // Keeps the live object's point and stroke vectors, whose sizes recordReposition requires to be
  // unchanged, and takes every other field from the stored copy.
  live = std::move(head);
  live.points = std::move(points);
  live.strokes = std::move(strokes);
  // The span runs to the next object's start, or to the array's end for the last object: with
  // starts {0, 5} and 12 coordinates, object 1 owns coordinates 5 to 11.
  const size_t end = k + 1 < op.starts.size() ? op.starts[k + 1] : op.coordinates.size();
  auto from = op.coordinates.begin() + static_cast<std::ptrdiff_t>(op.starts[k]);
  const auto last = op.coordinates.begin() + static_cast<std::ptrdiff_t>(end);
  auto fill = [&](std::vector<PointF>& to) {
    const auto n = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(to.size()), last - from);
    std::copy(from, from + n, to.begin());
    from += n;
  };
  fill(live.points);
  for (TextStroke& s : live.strokes) fill(s.points);
}

void UndoStep::recordInsert(std::vector<size_t> positions) {
  if (positions.empty()) return;
  // Objects appended one after another make one insert, so that taking
  // them out again is one pass over the list, not one pass per object.
  if (!ops_.empty() && ops_.back().kind == OpKind::Insert && positions.front() > ops_.back().positions.back()) {
    auto& last = ops_.back().positions;
    last.insert(last.end(), positions.begin(), positions.end());
    return;
  }
  ops_.push_back(Op{OpKind::Insert, std::move(positions), {}, {}, {}, {}});
}

void UndoStep::recordRemove(std::vector<size_t> positions, std::vector<ObjectList::Owned> objects) {
  if (positions.empty()) return;
  ops_.push_back(Op{OpKind::Remove, std::move(positions), std::move(objects), {}, {}, {}});
}

UndoStep UndoStep::revert(Board& board) {
  // Walking ops_ backwards and appending each inverse means that reverting the forward step
  // replays the ops in their original order.
  UndoStep forward(UndoBoardState::of(board), true);
  // Named before the record is taken apart: the forward step is the same action.
  forward.label_ = label();
  ObjectList& list = board.objects;
  for (auto op = ops_.rbegin(); op != ops_.rend(); ++op) {
    switch (op->kind) {
      case OpKind::Modify: {
        Op turned{OpKind::Modify, {}, {}, {}, {}, {}};
        turned.before.reserve(op->before.size());
        // Copies are taken back newest first, so the oldest copy of a repeated object is swapped
        // in last; the state swapped out becomes the forward record. Objects no longer found by id
        // are skipped.
        for (auto b = op->before.rbegin(); b != op->before.rend(); ++b) {
          if (LayoutObject* live = list.find(b->id())) {
            std::swap(*live, *b);
            turned.before.push_back(std::move(*b));
          }
        }
        if (!turned.before.empty()) forward.ops_.push_back(std::move(turned));
        break;
      }
      case OpKind::Reposition: {
        Op turned{OpKind::Reposition, {}, {}, {}, {}, {}};
        turned.before.reserve(op->before.size());
        turned.starts.reserve(op->before.size());
        turned.coordinates.reserve(op->coordinates.size());
        // Each live object is first recorded into the forward op, then overwritten from the stored
        // copy and coordinates.
        for (size_t k = op->before.size(); k-- > 0;) {
          LayoutObject& head = op->before[k];
          if (LayoutObject* live = list.find(head.id())) {
            addReposition(turned, *live);
            restoreReposition(*live, head, *op, k);
          }
        }
        if (!turned.before.empty()) forward.ops_.push_back(std::move(turned));
        break;
      }
      case OpKind::Insert: {
        auto taken = list.takeAt(op->positions);
        forward.ops_.push_back(Op{OpKind::Remove, std::move(op->positions), std::move(taken), {}, {}, {}});
        break;
      }
      case OpKind::Remove:
        list.putAt(op->positions, std::move(op->objects));
        forward.ops_.push_back(Op{OpKind::Insert, std::move(op->positions), {}, {}, {}, {}});
        break;
    }
  }
  // The header is restored after the objects. ops_ is cleared because its copies and removed
  // objects have been moved into the board or into the forward step.
  before_.applyTo(board);
  ops_.clear();
  lastRecorded_ = {};
  lastRecordedWhole_ = false;
  return forward;
}

UndoLabel UndoStep::label() const {
  if (label_) return *label_;
  // Without a name, the counts decide: 3 added and 2 changed give Add with count 3, 2 removed
  // alone give Delete with 2, and any other mix gives Change with the sum.
  size_t added = 0, removed = 0, changed = 0;
  for (const Op& op : ops_) {
    if (op.kind == OpKind::Insert) added += op.positions.size();
    else if (op.kind == OpKind::Remove) removed += op.positions.size();
    else changed += op.before.size();
  }
  // Drawing adds an object and then shapes it: that is still adding.
  if (added && !removed) return {UndoAction::Add, added};
  if (removed && !added && !changed) return {UndoAction::Delete, removed};
  return {UndoAction::Change, added + removed + changed};
}

size_t UndoStep::objectCount() const {
  size_t n = 0;
  for (const Op& op : ops_) n += op.objects.size() + op.before.size();
  return n;
}

void UndoHistory::trimTo(size_t maxSteps) {
  if (undo.size() <= maxSteps) return;
  // Erases from the front, where the oldest steps are: with 105 steps and maxSteps 100, the first
  // 5 are dropped.
  undo.erase(undo.begin(), undo.begin() + static_cast<std::ptrdiff_t>(undo.size() - maxSteps));
}

}  // namespace tracora
