// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs gerbv, an independent reader, over our output: it reads a Gerber or
// Excellon file and exports what it understood as RS-274X, which is parsed
// back here (inch, format 3.6).

#include <QString>
#include <QStringList>
#include <vector>

namespace tracora::test {

struct GerbvFlash {
  double xMm = 0, yMm = 0, diameterMm = 0;
  // Of any standard aperture (circle, rectangle, obround): the diameter of
  // its hole (its width when square), the height of a square hole (0 for a
  // round one), and the diameter of the circle around its outline (0 for
  // macros).
  double holeMm = 0, holeHeightMm = 0, outerMm = 0;
  double widthMm = 0, heightMm = 0;  // of a rectangle or obround
  bool clear = false;  // under %LPC*%
};

struct GerbvDraw {
  double fromXMm = 0, fromYMm = 0, toXMm = 0, toYMm = 0, diameterMm = 0;
  bool clear = false;
};

struct GerbvRegion {
  std::vector<std::pair<double, double>> pointsMm;  // its outline's corners (arcs by their ends)
};

struct GerbvResult {
  bool ran = false;
  QString log;  // gerbv's standard error and output
  QString exported;
  std::vector<GerbvFlash> flashes;  // D03 with the diameter of their circle aperture
  std::vector<GerbvDraw> draws;     // D01 from the point before, likewise
  std::vector<GerbvRegion> regions;  // G36 to G37
};

bool gerbvAvailable();

// Whether gerbv's critical messages and warnings fail the run. Our own files
// must read without any; files of other programs may draw complaints.
enum class GerbvComplaints { Fail, Allow };

// gerbv's critical messages and warnings in its output.
QStringList gerbvComplaints(const QString& log);

// Runs gerbv (without a display) with the arguments; true when it ended well
// and, unless allowed, complained about nothing. `log` gets its output.
bool runGerbv(const QStringList& args, QString* log, GerbvComplaints complaints = GerbvComplaints::Fail);
// Reads the file with gerbv and returns the flashes it saw (drill hits of a
// drill file); `complaints` as for runGerbv.
GerbvResult gerbvRead(const QString& path, GerbvComplaints complaints = GerbvComplaints::Fail);
// Renders the file to a PNG; true when gerbv succeeded and the PNG exists.
bool gerbvRenderPng(const QString& inputPath, const QString& pngPath, QString* log);

}  // namespace tracora::test
