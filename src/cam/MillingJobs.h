// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The jobs of the isolation-milling export: which jobs a board offers with
// the chosen settings, their tool paths in output coordinates, and the
// outlines kept for the milling preview. The file formats (HPGL, G-code)
// live in MillingWriters.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "cam/MillingOutlines.h"
#include "cam/OutputFrame.h"
#include "model/Board.h"
#include "model/Texts.h"

namespace tracora {

enum class MillMirror { None = 0, Horizontal = 1, Vertical = 2 };
enum class MillDrillMode { CircleCut = 0, OneTool = 1, ToolPerDiameter = 2 };
enum class MillSide { None = 0, Top = 1, Bottom = 2 };

// Feeds and heights of the G-code output, mm and mm/min. The defaults suit
// a 0.2 mm V-bit engraving FR-4.
struct GcodeSettings {
  double safeHeight = 2.0;
  double cutDepth = 0.1;
  double drillDepth = 1.8;
  double feed = 150;
  double plungeFeed = 50;
  int spindle = 12000;  // rpm, 0 = no spindle command
};

struct MillingSettings {
  std::int32_t width = 0;                      // milling width, units
  std::array<bool, 2> isolate{};               // C1, C2
  std::array<MillMirror, 2> mirror{MillMirror::None, MillMirror::Horizontal};
  std::array<bool, 2> centrePunch{};
  int passes = 1;
  int overlap = 25;
  MillSide drillSide = MillSide::None;
  MillDrillMode drillMode = MillDrillMode::OneTool;
  std::int32_t circleCutWidth = 0;             // units
  MillSide contourSide = MillSide::None;
  std::array<bool, 8> referenceHoles{};        // positions 1 .. 8
  std::int32_t referenceDistance = 0;          // units, from the content rectangle
  bool singleLineTexts = false;                // unselected texts milled as strokes
  bool singleLineSelectedTexts = false;
  bool selectedOnly = false;
  int scale = 1;                               // 0: 1 mil, 1: 1/40 mm per plotter unit
  bool minimalFeed = false;
  bool jobList = false;
  bool separateFiles = false;
  bool referenceHolesInEveryFile = false;
  GcodeSettings gcode;
};

// What the board offers under the settings (only selected objects when
// selectedOnly).
struct MillingAvailability {
  bool anySelectable = false;            // "mill only selected" can be offered
  bool holes = false;
  bool contour = false;
  std::array<bool, 2> sideWork{};        // C1, C2
  std::array<bool, 2> unselectedText{};  // an unselected text on C1 / C2
  std::array<bool, 2> selectedText{};
};
MillingAvailability millingAvailability(const Board& board, bool selectedOnly);

enum class MillJobKind { ReferenceHoles, Isolation, HolesOneTool, Contour, HolesOfDiameter };

struct MillingJob {
  int pen = 0;
  MillJobKind kind = MillJobKind::Isolation;
  MillSide side = MillSide::None;  // the side the job works from
  int tool = -1;                   // index of the diameter for HolesOfDiameter
  std::int32_t diameter = 0;       // units, HolesOfDiameter
  int count = 0;                   // holes (or reference holes) of the job
  int total = 0;                   // every hole, for circle-cut holes
  bool circleCut = false;          // HolesOneTool: cut as circles with the cutter
};

// The jobs in their default order. Settings that the board cannot serve
// (a side without work, holes without holes) give no job.
std::vector<MillingJob> buildMillingJobs(const Board& board, const MillingSettings& settings);

QString millingSideWord(MillSide side, Language language);
QString millingJobText(const MillingJob& job, Language language, bool showMil);

// One piece of work in output units, mirrored as the job asks.
struct MillOp {
  enum class Kind { Path, Plunge, Circle };
  Kind kind = Kind::Path;
  std::vector<OutputPoint> points;  // a path (closed: first point repeated last), or the one position
  std::int64_t radius = 0;          // Circle: units, > 0
};

struct MillingJobPaths {
  MillingJob job;
  std::vector<MillOp> ops;
};

struct MillingRun {
  std::vector<MillingJobPaths> jobs;
  // The isolation outlines of every side, in board coordinates, and the
  // width they were made for: the milling preview.
  std::vector<MillingOutline> preview;
  std::int32_t previewWidth = 0;
  size_t droppedSlivers = 0;
  bool cancelled = false;
};

// Plotter units per board unit for the scale index.
double hpglFactor(int scale);
// A point in output units in plotter units (rounded, ties to even).
OutputPoint hpglPoint(OutputPoint p, int scale);

// Computes the tool paths of the jobs. The board is only read.
MillingRun computeMillingJobs(const Board& board, const MillingSettings& settings, bool camOrigin,
                              const std::vector<MillingJob>& jobs, MillingProgress* progress = nullptr);

// The objects the isolation job of a copper side mills around.
std::vector<const LayoutObject*> isolationObjects(const Board& board, const MillingSettings& settings, int layer);

// Orders closed outlines (given in plotter units, with their output points)
// for short travel from plotter point (0, 0): each next outline is the one
// with the vertex nearest to the current point, rotated to start there.
void sortOutlinesForTravel(std::vector<std::vector<OutputPoint>>& plotter,
                           std::vector<std::vector<OutputPoint>>& output);
// Removes vertices that continue the direction of the previous edge (to
// 0.0001 radian) and repeated points, judged on the plotter points.
void dropCollinear(std::vector<OutputPoint>& plotter, std::vector<OutputPoint>& output);

}  // namespace tracora
