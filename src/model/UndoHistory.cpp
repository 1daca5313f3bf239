#include "UndoHistory.h"

#include <utility>

#include "Board.h"

namespace tracora {

UndoBoardState UndoBoardState::of(const Board& board) {
  const BoardHeader& h = board.header;
  return {h.originX,
          h.originY,
          h.width,
          h.height,
          h.innerLayers,
          {h.layerVisible[Layer::I1 - 1], h.layerVisible[Layer::I2 - 1]},
          {h.groundPlane[Layer::I1 - 1], h.groundPlane[Layer::I2 - 1]}};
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
}

void UndoStep::recordModify(const LayoutObject& before) {
  if (before.id() == lastRecorded_) return;
  lastRecorded_ = before.id();
  if (ops_.empty() || ops_.back().kind != OpKind::Modify) ops_.push_back(Op{OpKind::Modify, {}, {}, {}});
  std::vector<LayoutObject>& run = ops_.back().before;
  if (expectedModifies_ != 0) {
    run.reserve(run.size() + expectedModifies_);
    expectedModifies_ = 0;
  }
  run.push_back(before);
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
  ops_.push_back(Op{OpKind::Insert, std::move(positions), {}, {}});
}

void UndoStep::recordRemove(std::vector<size_t> positions, std::vector<ObjectList::Owned> objects) {
  if (positions.empty()) return;
  ops_.push_back(Op{OpKind::Remove, std::move(positions), std::move(objects), {}});
}

UndoStep UndoStep::revert(Board& board) {
  UndoStep forward(UndoBoardState::of(board), true);
  ObjectList& list = board.objects;
  for (auto op = ops_.rbegin(); op != ops_.rend(); ++op) {
    switch (op->kind) {
      case OpKind::Modify: {
        Op turned{OpKind::Modify, {}, {}, {}};
        turned.before.reserve(op->before.size());
        for (auto b = op->before.rbegin(); b != op->before.rend(); ++b) {
          if (LayoutObject* live = list.find(b->id())) {
            std::swap(*live, *b);
            turned.before.push_back(std::move(*b));
          }
        }
        if (!turned.before.empty()) forward.ops_.push_back(std::move(turned));
        break;
      }
      case OpKind::Insert: {
        auto taken = list.takeAt(op->positions);
        forward.ops_.push_back(Op{OpKind::Remove, std::move(op->positions), std::move(taken), {}});
        break;
      }
      case OpKind::Remove:
        list.putAt(op->positions, std::move(op->objects));
        forward.ops_.push_back(Op{OpKind::Insert, std::move(op->positions), {}, {}});
        break;
    }
  }
  before_.applyTo(board);
  ops_.clear();
  lastRecorded_ = {};
  return forward;
}

size_t UndoStep::objectCount() const {
  size_t n = 0;
  for (const Op& op : ops_) n += op.objects.size() + op.before.size();
  return n;
}

void UndoHistory::trimTo(size_t maxSteps) {
  if (undo.size() <= maxSteps) return;
  undo.erase(undo.begin(), undo.begin() + static_cast<std::ptrdiff_t>(undo.size() - maxSteps));
}

}  // namespace tracora
