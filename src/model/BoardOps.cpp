// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardOps.h"

#include <algorithm>
#include <map>
#include <set>

#include "Ansi.h"
#include "Rounding.h"

namespace tracora {

int addBoard(Project& project, std::string name, std::int32_t width, std::int32_t height, bool originAtTop) {
  project.boards.push_back(std::make_unique<Board>(std::move(name), BoardHeader::forSize(width, height, originAtTop)));
  project.activeBoard = static_cast<int>(project.boards.size()) - 1;
  return project.activeBoard;
}

int addDefaultBoard(Project& project, Language language, bool originAtTop) {
  // 1600000 by 1000000 units is 160 by 100 mm at 10000 units per mm, the same scale planNewBoard
  // uses.
  return addBoard(project, toAnsi(text(TextId::DefaultBoardName, language)), 1600000, 1000000, originAtTop);
}

namespace {

// The name without surrounding blanks (and control characters).
std::string trimmedName(const std::string& name) {
  // Any byte up to the space code counts as blank; the unsigned cast keeps bytes from 0x80 upwards
  // out of that. For an all-blank name, first is end and last is begin, so the test below yields
  // an empty string. "  A " yields "A".
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  const auto first = std::find_if_not(name.begin(), name.end(), blank);
  const auto last = std::find_if_not(name.rbegin(), name.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

int copyBoard(Project& project, int index, Language language) {
  if (!project.validIndex(index)) return -1;
  const Board& source = project.board(size_t(index));
  // The whole name: only the file keeps no more than 30 characters of it.
  auto copy = std::make_unique<Board>(toAnsi(text(TextId::CopyOfPrefix, language)) + trimmedName(source.name),
                                      source.header);
  // oldToNew and copies together let rewireCopies point references among the copies at their new
  // ids. The reserve sizes the list for all copies up front, because pointers into it are
  // collected while appending.
  std::unordered_map<ObjectId, ObjectId> oldToNew;
  std::vector<LayoutObject*> copies;
  copy->objects.reserve(source.objects.size());
  for (const LayoutObject& o : source.objects) {
    LayoutObject c = LayoutObject(o).copyAsNew();  // the source stays untouched
    c.net = o.net;  // the same circuit on a board of its own
    oldToNew.emplace(o.id(), c.id());
    copies.push_back(&copy->objects.append(std::move(c)));
  }
  rewireCopies(copies, oldToNew);
  project.boards.push_back(std::move(copy));
  project.activeBoard = static_cast<int>(project.boards.size()) - 1;
  project.modified = true;
  return project.activeBoard;
}

bool deleteBoard(Project& project, int index) {
  if (project.boards.size() <= 1 || !project.validIndex(index)) return false;
  // With three boards, deleting index 2 leaves two and makes index 1 active. Deleting index 0
  // keeps index 0 active, which is now the former second board.
  project.boards.erase(project.boards.begin() + index);
  // The tab strip shows the neighbour that slid into place, or the new last tab.
  project.activeBoard = std::min(index, static_cast<int>(project.boards.size()) - 1);
  project.modified = true;
  return true;
}

bool moveActiveBoard(Project& project, BoardMove move) {
  const int from = project.activeBoard;
  const int last = static_cast<int>(project.boards.size()) - 1;
  if (!project.validIndex(from)) return false;
  int to = from;
  switch (move) {
    case BoardMove::ToFarRight: to = last; break;
    case BoardMove::OneRight: to = std::min(from + 1, last); break;
    case BoardMove::ToFarLeft: to = 0; break;
    case BoardMove::OneLeft: to = std::max(from - 1, 0); break;
  }
  if (to == from) return false;
  // The board is erased, then inserted. With four boards and index 1 active, ToFarRight gives to
  // 3: the board is removed and reinserted at 3, the end of the three that remain.
  auto board = std::move(project.boards[size_t(from)]);
  project.boards.erase(project.boards.begin() + from);
  project.boards.insert(project.boards.begin() + to, std::move(board));
  project.activeBoard = to;
  project.modified = true;
  return true;
}

bool hasInnerLayerObjects(const Board& board) {
  return std::any_of(board.objects.begin(), board.objects.end(),
                     [](const LayoutObject& o) { return o.layer == Layer::I1 || o.layer == Layer::I2; });
}

void compactGroupNumbers(ObjectList& list) {
  std::vector<std::int32_t> used;
  for (const LayoutObject& o : list) used.insert(used.end(), o.groups.begin(), o.groups.end());
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  // The smallest number >= i becomes i, for i = 1, 2, ...; numbers below 1
  // are never touched.
  used.erase(used.begin(), std::lower_bound(used.begin(), used.end(), 1));
  // used is sorted, unique and positive, so if its last value equals its count it holds exactly
  // 1..n.
  if (used.empty() || used.back() == std::int32_t(used.size())) return;  // already 1 .. n
  // Groups {0, 3, 7, 3} give used {3, 7}, so 3 becomes 1, 7 becomes 2 and 0 stays as it is.
  for (LayoutObject& o : list)
    for (std::int32_t& g : o.groups)
      if (g >= 1) g = std::int32_t(std::lower_bound(used.begin(), used.end(), g) - used.begin()) + 1;
}

void renumberComponents(ObjectList& list) {
  // Component numbers have 16 bits: a table of them all.
  std::vector<std::uint16_t> renumber(std::size_t(UINT16_MAX) + 1, 0);
  // Index 0 is never marked, since 0 means no component, so numbering starts at 1 and 0 stays 0.
  // Walking the table in index order keeps the old order: components 5, 9, 5 become 1, 2, 1.
  for (const LayoutObject& o : list)
    if (o.component) renumber[o.component] = 1;
  std::uint16_t next = 1;
  for (std::uint16_t& n : renumber)
    if (n) n = next++;
  for (LayoutObject& o : list)
    if (o.component) o.component = renumber[o.component];
}

bool NewBoardPlan::tooBig() const { return width > kMaxWorkspaceUnits || height > kMaxWorkspaceUnits; }

NewBoardPlan planNewBoard(const NewBoardInput& in, bool originAtTop) {
  // One millimetre is 10000 units, rounded to int32, so 160 mm gives 1600000.
  auto units = [](double mm) { return roundToInt32(mm * 10000.0); };
  NewBoardPlan plan;
  switch (in.kind) {
    case NewBoardKind::Empty:
      plan.width = units(in.widthMm);
      plan.height = units(in.heightMm);
      break;
    case NewBoardKind::Rectangle: {
      const std::int32_t w = units(in.widthMm), h = units(in.heightMm), d = units(in.distanceMm);
      // For 100 by 80 mm with a distance of 20 mm, w is 1000000, h is 800000 and d is 200000,
      // giving a workspace of 1400000 by 1200000.
      plan.width = w + 2 * d;
      plan.height = h + 2 * d;
      LayoutObject t = LayoutObject::makeTrack(kNewBoardOutlineWidth, Layer::O);
      t.clearance = 0;
      const float fd = float(d), fw = float(w), fh = float(h);
      // Board y runs negative downwards here. The five points close the rectangle, running from
      // its top-left corner (d, -d) to (d + w, -d - h) and back.
      t.points = {{fd, -fd}, {fd + fw, -fd}, {fd + fw, -fd - fh}, {fd, -fd - fh}, {fd, -fd}};
      plan.outline = std::move(t);
      // The origin goes to the outline's top-left corner when originAtTop is set, otherwise to its
      // bottom-left corner at -d - h.
      plan.origin = originAtTop ? std::pair{d, -d} : std::pair{d, -d - h};
      break;
    }
    case NewBoardKind::Round: {
      const std::int32_t dia = units(in.diameterMm), d = units(in.distanceMm);
      const double r = dia / 2.0;
      plan.width = plan.height = dia + 2 * d;
      // The line runs along the diameter asked for.
      const double half = kNewBoardOutlineWidth / 2.0;
      // The outer and inner radii sit half a line width either side of r. A 100 mm diameter gives
      // r 500000, outer 500005 and inner 499995, with the centre d + r in from the top-left.
      LayoutObject c =
          LayoutObject::makeCircle({float(d + r), float(-(d + r))}, float(r + half), Layer::O, float(r - half));
      c.clearance = 0;
      plan.outline = std::move(c);
      plan.origin = originAtTop ? std::pair{d, -d} : std::pair{d, -d - dia};
      break;
    }
  }
  return plan;
}

int addPlannedBoard(Project& project, const std::string& name, const NewBoardPlan& plan, bool originAtTop) {
  if (plan.tooBig()) return -1;
  const int index = addBoard(project, name, plan.width, plan.height, originAtTop);
  Board& board = project.board(size_t(index));
  // The outline is appended as a copy made new, leaving the plan's own object unchanged. The Empty
  // kind plans no outline.
  if (plan.outline) board.objects.append(LayoutObject(*plan.outline).copyAsNew());
  // A planned origin replaces the one forSize set. Without one, the header keeps the forSize
  // origin.
  if (plan.origin) {
    board.header.originX = plan.origin->first;
    board.header.originY = plan.origin->second;
  }
  return index;
}

}  // namespace tracora
