// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Matching a netlist to a board: which pads each net joins (by component ID
// and pad name, nothing guessed), which connections (rubberbands) make each
// net a shortest spanning tree over its pads, and what does not match.
//
// planNetlistImport only looks at the board; applyNetlistImport carries the
// plan out through the editor's change path as one undo step.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "import/FootprintLookup.h"
#include "import/Netlist.h"
#include "model/Board.h"
#include "model/Texts.h"

namespace tracora {

class Editor;

// A component of the netlist that was to be placed from the library but
// could not be.
struct UnplacedComponent {
  std::string id;
  std::string footprint;  // the netlist's field
  PlacementProblem problem = PlacementProblem::None;
  QString detail;
};

struct NetlistReport {
  std::vector<std::string> missingComponents;    // netlist IDs no component of the board carries
  std::vector<std::string> ambiguousComponents;  // IDs that several components of the board carry
  std::vector<NetlistNode> missingPads;          // pads the footprint on the board lacks
  std::vector<std::string> unlistedComponents;   // board IDs the netlist lacks
  size_t nets = 0;       // nets of the netlist
  size_t pads = 0;       // pads of the board given a net
  size_t added = 0;      // connections added
  size_t removed = 0;    // connections that joined pads of no common net
  size_t kept = 0;       // connections already there and still in a net
  // With placing: the IDs placed from the library (then matched like any
  // other component), and those not placed, which stay missing.
  std::vector<std::string> placedComponents;
  std::vector<UnplacedComponent> unplacedComponents;
  // The ground-like net the planes take (empty: the netlist has none), the
  // copper layers whose plane takes it, and those whose plane keeps the net
  // the user chose.
  std::string groundNet;
  std::vector<int> planesGiven;
  std::vector<std::pair<int, std::string>> planesKept;
  bool allMatched() const {
    return missingComponents.empty() && ambiguousComponents.empty() && missingPads.empty() &&
           unlistedComponents.empty();
  }
};

// The report as lines for the user.
QStringList netlistReportLines(const NetlistReport& report, Language language);

struct NetlistPlan {
  NetlistReport report;
  std::vector<std::string> netNames;
  std::vector<std::int32_t> netOf;                 // per object: index into netNames, or -1
  std::vector<std::pair<size_t, size_t>> add;      // object positions
  std::vector<std::pair<size_t, size_t>> remove;   // object positions
};

NetlistPlan planNetlistImport(const Board& board, const Netlist& netlist);

// The first net named like a ground net: "GND", "0V", "VSS", "AGND", "DGND"
// in that order, letters of any case; empty when there is none.
std::string groundLikeNet(const std::vector<std::string>& netNames);

// Applies the plan made for the editor's active board, unchanged since: one
// undo step, none when nothing changes. Returns whether anything changed.
bool applyNetlistImport(Editor& editor, const NetlistPlan& plan);

}  // namespace tracora
