// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The starter library's footprints: one table of nominal dimensions (mm),
// after the package outlines of JEDEC and the nominal land patterns of
// IPC-7351, and the families that turn a row into pads and a silkscreen
// outline.

#include <span>
#include <string>

namespace tracora::footprints {

enum class Family {
  Chip,        // two SMD pads, centres `pitch` apart along x
  DualSmd,     // two rows of SMD pads (SO, TSSOP, SOT-23-6), pin 1 bottom left
  QuadSmd,     // four rows of SMD pads (QFP, QFN), optional exposed pad
  Sot23,       // three SMD pads: 1 and 2 below, 3 above in the middle
  Sot23_5,     // 1 2 3 below, 5 and 4 above at the outer places
  Sot223,      // three small pads below, the tab above
  Crystal4,    // four SMD pads on a grid `pitch` x `span`
  AxialTh,     // two through-hole pads `pitch` apart, a body between them
  RadialTh,    // two through-hole pads, a round body of diameter bodyX
  InlineTh,    // one row of through-hole pads (headers, TO-92, TO-220, terminals)
  DualTh,      // two rows of through-hole pads numbered round (DIP)
  Header2,     // two rows numbered across (2 x N headers)
  UsbB,        // four contacts on a 2 x 2 grid and two mounting holes
  MicroUsb,    // five SMD contacts and two shield pads
};

struct FootprintRow {
  const char* folder;
  const char* name;
  const char* idPrefix;  // the ID label: "R?", "U?", ...
  Family family;
  int pins;          // signal pins, without exposed or mounting pads
  double pitch;      // between neighbouring pins of a row
  double span;       // between the centres of opposite rows (0: one row)
  double padX;       // SMD: pad size along x of pin 1's row; through-hole: pad diameter
  double padY;       // SMD: pad size across the row; through-hole: unused
  double drill;      // through-hole drill diameter, 0 for SMD
  double bodyX;      // silkscreen body outline
  double bodyY;
  double extra;      // exposed pad side, tab width, or mounting-hole drill
  const char* description;
};

std::span<const FootprintRow> footprintTable();

}  // namespace tracora::footprints
