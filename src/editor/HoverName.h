// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name of the element under the pointer, for the label that follows it.
// Picking on every mouse move over a large board is costly, and most
// elements have no name: the named elements' bounds are collected once per
// state of the board, and the pick runs only where one of them lies.

#include <string>
#include <vector>

#include "editor/PickElement.h"
#include "model/Board.h"
#include "model/Rect.h"

namespace tracora {

class NamedElements {
 public:
  explicit NamedElements(const Board& board);
  // Still describes the board (same board, same number of elements).
  bool fits(const Board& board) const { return &board == board_ && board.objects.size() == count_; }
  bool empty() const { return bounds_.empty(); }
  // The name of the element picked at p (zoom: pixels per unit), or empty
  // when that element has none.
  std::string nameAt(const Board& board, PointF p, double zoom, const PickIndex* index = nullptr) const;
  // Whether a named element lies near p, so that nameAt needs a pick.
  bool near(PointF p, double zoom) const;

 private:
  const Board* board_;
  size_t count_;
  std::vector<Rect> bounds_;
};

}  // namespace tracora
