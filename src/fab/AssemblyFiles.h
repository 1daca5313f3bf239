// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part list and the placement file of the fabrication package, in the
// column names assembly houses read:
//   bom.csv        Comment,Designator,Footprint,Quantity  (Comment = value)
//   positions.csv  Designator,Val,Package,Mid X,Mid Y,Rotation,Layer
// Positions are in mm from the bottom-left board corner, seen from the top
// for both sides. A bottom part's rotation is counted as seen from below
// (the board turned over about its vertical axis), counter-clockwise, in
// [0, 360).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "cam/ComponentExport.h"

namespace tracora {

struct Placement {
  QString id, value, package;
  double xMm = 0, yMm = 0;
  double rotation = 0;  // degrees, [0, 360)
  bool top = true;
};

// The placement of a component that has pick-and-place data; `boardHeight`
// in units moves y from the board frame (y <= 0) to the bottom edge.
Placement placementOf(const ExportedComponent& component, std::int32_t boardHeight);

// Angle in degrees to [0, 360), rounded to thousandths.
double normalisedDegrees(double degrees);

// Each part's package as its own data name it, with or without
// pick-and-place data (the component list shows "---" without them).
void fillPackages(const Board& board, std::vector<ExportedComponent>& components);

QByteArray bomCsv(const std::vector<ExportedComponent>& components);
// The parts an assembly house places: SMD parts, and through-hole parts as
// well when asked.
bool placedPart(const ExportedComponent& component, bool throughHole);
// The placed parts that have pick-and-place data; the others cannot be
// placed (see partsWithoutPlacement).
QByteArray positionsCsv(const std::vector<ExportedComponent>& components, std::int32_t boardHeight,
                        bool throughHole = false);
// "R3 has no placement data: left out of positions.csv", one per placed
// part without it.
QStringList partsWithoutPlacement(const std::vector<ExportedComponent>& components, bool throughHole);

}  // namespace tracora
