// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open document: ordered boards, the active one and the project info.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "Board.h"

namespace tracora {

struct ProjectInfo {
  std::string title;    // ANSI bytes, at most 100
  std::string author;   // at most 100
  std::string company;  // at most 100
  std::string comment;  // at most 2000, line breaks CR LF
  friend bool operator==(const ProjectInfo&, const ProjectInfo&) = default;
};

inline constexpr size_t kMaxInfoFieldBytes = 100;
inline constexpr size_t kMaxCommentBytes = 2000;

class Project {
 public:
  Project() = default;
  Project(Project&&) noexcept = default;
  Project& operator=(Project&&) noexcept = default;

  std::vector<std::unique_ptr<Board>> boards;
  int activeBoard = -1;
  ProjectInfo info;
  QString fileName;
  bool modified = false;

  size_t boardCount() const { return boards.size(); }
  Board& board(size_t i) { return *boards[i]; }
  const Board& board(size_t i) const { return *boards[i]; }
  Board* active() { return validIndex(activeBoard) ? boards[size_t(activeBoard)].get() : nullptr; }
  const Board* active() const { return validIndex(activeBoard) ? boards[size_t(activeBoard)].get() : nullptr; }
  bool validIndex(int i) const { return i >= 0 && size_t(i) < boards.size(); }

  // Removes every board and empties the project info.
  void clear();
};

}  // namespace tracora
