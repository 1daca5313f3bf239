// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Board commands on a project, without any user interface: the shell asks
// its questions first and then calls these.

#include <optional>
#include <string>

#include "Project.h"
#include "Texts.h"

namespace tracora {

// Appends a board with default header and makes it active. Returns its index.
int addBoard(Project& project, std::string name, std::int32_t width, std::int32_t height, bool originAtTop = false);
// The board a cleared project gets: "Board 1" in the language, 160 x 100 mm.
int addDefaultBoard(Project& project, Language language, bool originAtTop = false);

// Copies board `index` (header and deep copies of its objects, references
// rewired among the copies, pads in their nets) into a new board
// "Copy of <name>", made active.
int copyBoard(Project& project, int index, Language language);

// Removes board `index`; refuses (returns false) when it is the only board.
bool deleteBoard(Project& project, int index);

enum class BoardMove { ToFarRight, OneRight, ToFarLeft, OneLeft };
// Moves the active board; false (and nothing changes) when it cannot move.
bool moveActiveBoard(Project& project, BoardMove move);

// Objects on the inner layers I1 and I2.
bool hasInnerLayerObjects(const Board& board);
// Group numbers made dense from 1 keeping their order; component numbers
// renumbered 1, 2, 3 ... in ascending order of the old numbers.
void compactGroupNumbers(ObjectList& list);
void renumberComponents(ObjectList& list);

// The computations of the New board dialog.
enum class NewBoardKind { Empty, Rectangle, Round };
struct NewBoardInput {
  NewBoardKind kind = NewBoardKind::Empty;
  double widthMm = 160;
  double heightMm = 100;
  double distanceMm = 20;
  double diameterMm = 100;
};
struct NewBoardPlan {
  std::int32_t width = 0;  // workspace, units
  std::int32_t height = 0;
  std::optional<LayoutObject> outline;  // on layer O, kNewBoardOutlineWidth wide, clearance 0
  std::optional<std::pair<std::int32_t, std::int32_t>> origin;
  bool tooBig() const;  // either side over 500 mm
};
inline constexpr std::int32_t kMaxWorkspaceUnits = 5000000;
// The planned outline's line width: 0.001 mm, the thinnest line the Gerber
// export writes as it is (a width of 0 would be raised to it with a warning).
inline constexpr std::int32_t kNewBoardOutlineWidth = 10;
NewBoardPlan planNewBoard(const NewBoardInput& input, bool originAtTop);
// Adds the planned board (unless it is too big) and its outline object.
int addPlannedBoard(Project& project, const std::string& name, const NewBoardPlan& plan, bool originAtTop);

}  // namespace tracora
