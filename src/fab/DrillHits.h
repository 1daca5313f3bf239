// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The holes of a drill file as hits and slots with their tool diameter, read
// from an Excellon file and expected from the pads' fields, and the one to
// one comparison of both. Expected holes come from the pads themselves,
// never from the hole collection the drill writer uses.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "cam/ExcellonWriter.h"
#include "model/Board.h"
#include "model/GeometryPoints.h"

namespace tracora {

struct DrillHit {
  PointD start, end;     // output units; a round hole has start == end
  double diameter = 0;   // units
  bool slot = false;
};

struct DrillHits {
  std::vector<DrillHit> hits;
  QString error;
  bool ok() const { return error.isEmpty(); }
};

// Hits and G85 slots of an Excellon file, in output units.
DrillHits readDrillHits(const QByteArray& bytes);

// The holes the file written with `options` must drill, every pad that has
// one, before holes inside bigger ones are left out.
std::vector<DrillHit> expectedDrillHits(const Board& board, const ExcellonOptions& options, bool useOrigin);

struct DrillMismatch {
  QStringList missing, extra;
  bool empty() const { return missing.isEmpty() && extra.isEmpty(); }
};

// One to one within `tolerance` units; an expected hole that a bigger hole
// of the file covers (within 0.05 mm) is drilled by that one.
DrillMismatch matchDrillHits(const std::vector<DrillHit>& expected, const std::vector<DrillHit>& read,
                             double tolerance);

// The place tolerance of a drill file's number format: 1 µm beyond half
// its step (0.01 mm, or 0.001 inch).
double drillTolerance(const DrillNumberFormat& format);

QString describeHit(const DrillHit& h);

}  // namespace tracora
