// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The starter library's footprints: one table of nominal dimensions (mm),
// after the package outlines of JEDEC, the nominal land patterns of
// IPC-7351 and the makers' drawings of connectors, and the families that
// turn a row into pads, a silkscreen outline, polarity marks and labels.

#include <span>
#include <string>

namespace tracora::footprints {

enum class Family {
  Chip,            // two SMD pads, centres `pitch` apart along x, pin 1 left
  SmdElectrolytic, // two SMD pads, a square body chamfered on the + side
  DualSmd,         // two rows of SMD pads (SO, TSSOP, DFN), pin 1 bottom left, optional exposed pad
  QuadSmd,         // four rows of SMD pads (QFP, QFN), optional exposed pad
  Sot23,           // three SMD pads: 1 and 2 below, 3 above in the middle
  Sot23_5,         // 1 2 3 below, 5 and 4 above at the outer places
  Sot89,           // 1 2 3 below, pin 2 running into the tab above
  PowerTab,        // `pins` small pads below (a missing middle pin for two), the tab above
  Crystal4,        // four SMD pads on a grid `pitch` x `span`
  AxialTh,         // two through-hole pads `pitch` apart, a body between them
  RadialTh,        // two through-hole pads, a round body of diameter bodyX
  InlineTh,        // one row of through-hole pads (headers, terminals, TO-220 standing)
  To92,            // three pads in a row under the half-round TO-92 body
  LyingTo,         // TO-220 / TO-247 lying: pads in a row, the body above, a screw hole
  DualTh,          // two rows of through-hole pads numbered round (DIP)
  Header2,         // two rows of through-hole pads numbered across (2 x N headers)
  Grid4Th,         // four through-hole pads on a grid (tactile switches, fuse clips)
  Trimmer,         // pins 1 and 3 `pitch` apart, pin 2 `span` above the middle
  BarrelJack,      // DC jack: tip, sleeve and switch contacts
  UsbB,            // four contacts on a 2 x 2 grid and two shield legs
  MicroUsb,        // five SMD contacts and two shield pads
  UsbC,            // sixteen SMD contacts, four shield legs, two locating pegs
  MountingHole,    // one hole, plated (padX > 0) or bare
};

enum class Polarity {
  None,
  Cathode,  // bar at pin 1, the cathode (diodes, LEDs)
  Plus,     // "+" at pin 1 (electrolytic and tantalum capacitors, buzzers)
};

struct FootprintRow {
  std::string folder;
  std::string name;
  std::string idPrefix;  // the ID label: "R?", "U?", ...
  std::string value;     // the value label
  Family family;
  int pins;          // signal pins, without exposed, tab, shield or mounting pads
  double pitch;      // between neighbouring pins of a row
  double span;       // between the centres of opposite rows (0: one row)
  double padX;       // SMD: pad size along x of pin 1's row; through-hole: pad diameter (or width)
  double padY;       // SMD: pad size across the row; through-hole: > 0 for oblong (rounded, vertical) pads
  double drill;      // through-hole drill diameter, 0 for SMD
  double bodyX;      // silkscreen body outline
  double bodyY;
  double bodyDY;     // centre of the body outline above the pin row (connectors, lying packages)
  double extra;      // exposed pad or tab size along x, screw hole drill, knob diameter
  double extraY;     // exposed pad or tab size along y, screw hole height above the pins
  Polarity polarity;
  std::string description;
  double clearance = 0.4;  // distance the ground plane keeps from each pad (less where it would leave slivers)
};

std::span<const FootprintRow> footprintTable();

}  // namespace tracora::footprints
