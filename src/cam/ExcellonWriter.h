// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Excellon drill file: a tool table sorted by diameter, then the holes
// tool by tool in drilling order.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cam/DrillCollection.h"
#include "cam/DrillNumberFormat.h"
#include "model/Texts.h"

namespace tracora {

enum class DrillSide {
  Top,           // no mirroring
  BottomGerber,  // mirrored as the Gerber export mirrors
  BottomHpgl,    // mirrored about the extent of all objects
};

struct ExcellonOptions {
  bool simpleHoles = true;
  bool vias = true;
  DrillSide side = DrillSide::Top;
  bool sortDrillings = true;  // kept for the dialog; holes are always in nearest-neighbour order
  DrillNumberFormat format;   // default: inch 2.4 with leading zeros
  bool m71Units = false;      // "M71"/"M72" instead of "METRIC"/"INCH"
  bool suppressG90 = false;
  bool suppressComments = false;
  DrillPlating plating = DrillPlating::Any;
  bool drilledSlots = false;  // bare oblong pads as G85 slots
  // Lines written right after M48 ("; #@! TF.FileFunction,Plated,1,2,PTH").
  std::vector<std::string> attributeComments;
};

// Left and right edge (board units) of all objects; needed for BottomHpgl.
struct ObjectSpan {
  std::int64_t left = 0;
  std::int64_t right = 0;
};

struct ExcellonOutput {
  QByteArray text;  // empty on failure
  // The failure: a hole (output mm) that the number format cannot hold.
  std::optional<std::pair<double, double>> holeOutOfRange;
  bool ok() const { return !holeOutOfRange; }
  QString error(Language language) const;
};

ExcellonOutput excellonText(const Board& board, const ExcellonOptions& options, bool useOrigin,
                            ObjectSpan objectSpan = {});

// Builds and writes the file; false with *error on failure.
bool writeDrillFile(const QString& path, const Board& board, const ExcellonOptions& options, bool useOrigin,
                    ObjectSpan objectSpan, QString* error, Language language = Language::English);

}  // namespace tracora
