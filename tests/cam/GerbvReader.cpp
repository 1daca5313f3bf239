// SPDX-License-Identifier: GPL-3.0-or-later
#include "GerbvReader.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

namespace tracora::test {

// Keeps the lines that carry CRITICAL or WARNING as whole words, except gerbv's notes on X2
// attributes it skips.
QStringList gerbvComplaints(const QString& log) {
  // GLib's form: "** (gerbv:123): CRITICAL **: 12:00:00.000: Undefined code ...".
  static const QRegularExpression complaint(QStringLiteral("\\b(CRITICAL|WARNING)\\b"));
  // This gerbv predates the X2 attributes (%TF, %TA, %TD) and names each one
  // it skips; that is no fault of the file.
  static const QRegularExpression x2(QStringLiteral("Unknown RS-274X extension found %T[FAD]%"));
  QStringList found;
  for (const QString& line : log.split(QLatin1Char('\n')))
    if (complaint.match(line).hasMatch() && !x2.match(line).hasMatch()) found << line.trimmed();
  return found;
}

bool runGerbv(const QStringList& args, QString* log, GerbvComplaints complaints) {
  QProcess p;
  // Merging stdout and stderr puts gerbv's GLib messages into the same log.
  p.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Removing DISPLAY from the environment runs gerbv with no X display.
  env.remove("DISPLAY");
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("gerbv"), args);
  // After 120 s without finishing, the call fails and leaves the log unset.
  if (!p.waitForFinished(120000)) return false;
  const QString output = QString::fromLocal8Bit(p.readAll());
  if (log) *log = output;
  // With Fail, a complaint fails the run even when gerbv exited with code 0.
  if (complaints == GerbvComplaints::Fail && !gerbvComplaints(output).isEmpty()) return false;
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool gerbvAvailable() { return !QStandardPaths::findExecutable(QStringLiteral("gerbv")).isEmpty(); }

// Has gerbv export the file again as RS-274X and parses that export, so positions and sizes are
// those gerbv understood.
GerbvResult gerbvRead(const QString& path, GerbvComplaints complaints) {
  GerbvResult r;
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("read.gbr"));
  r.ran = runGerbv({QStringLiteral("-x"), QStringLiteral("rs274x"), QStringLiteral("-o"), out, path}, &r.log, complaints);
  QFile f(out);
  // A run that reported success but left no export is also marked as not ran.
  if (!r.ran || !f.open(QIODevice::ReadOnly)) {
    r.ran = false;
    return r;
  }
  r.exported = QString::fromLatin1(f.readAll());
  // Maps D codes to circle diameters, used for draws and flashes; standards holds the remaining
  // aperture fields.
  QMap<int, double> diameters;
  struct Standard {
    double outer = 0, hole = 0, holeHeight = 0, width = 0, height = 0;
  };
  QMap<int, Standard> standards;
  // gerbv writes a hole (round, or its two sides) after a circle's
  // diameter, or a rectangle's or obround's two sides.
  static const QRegularExpression standard(
      QStringLiteral("^%ADD(\\d+)([CRO]),([0-9.]+)(?:X([0-9.]+))?(?:X([0-9.]+))?(?:X([0-9.]+))?"));
  static const QRegularExpression ad(QStringLiteral("^%ADD(\\d+)C,([0-9.]+)"));
  static const QRegularExpression flash(QStringLiteral("X(-?\\d+)Y(-?\\d+)D03"));
  static const QRegularExpression select(QStringLiteral("^G54D(\\d+)\\*"));
  static const QRegularExpression move(QStringLiteral("X(-?\\d+)Y(-?\\d+)(?:I-?\\d+J-?\\d+)?D0([12])"));
  int current = -1;
  double atX = 0, atY = 0;
  bool clear = false;
  GerbvRegion* region = nullptr;
  for (const QString& line : r.exported.split('\n')) {
    // The clear flag follows the latest LPC or LPD and tags each draw and flash.
    if (line.startsWith(QLatin1String("%LPC"))) clear = true;
    if (line.startsWith(QLatin1String("%LPD"))) clear = false;
    if (line.startsWith(QLatin1String("G36"))) region = &r.regions.emplace_back();
    if (line.startsWith(QLatin1String("G37"))) region = nullptr;
    if (auto m = move.match(line); m.hasMatch()) {
      // The export's coordinates are millionths of an inch, turned into mm here; aperture sizes
      // below are inches times 25.4.
      const double x = m.captured(1).toDouble() / 1e6 * 25.4, y = m.captured(2).toDouble() / 1e6 * 25.4;
      // Inside G36 ... G37 every move, D02 or D01, becomes a region point. Outside, only D01 makes
      // a draw, starting from the previous point.
      if (region)
        region->pointsMm.emplace_back(x, y);
      else if (m.captured(3) == QLatin1String("1"))
        r.draws.push_back({atX, atY, x, y, diameters.value(current, -1), clear});
      // The previous point follows every move, in a region or not.
      atX = x;
      atY = y;
    }
    if (auto m = ad.match(line); m.hasMatch()) diameters[m.captured(1).toInt()] = m.captured(2).toDouble() * 25.4;
    if (auto m = standard.match(line); m.hasMatch()) {
      double v[4];
      for (int k = 0; k < 4; ++k) v[k] = m.captured(3 + k).toDouble() * 25.4;
      // A circle keeps its diameter, hole and hole height. A rectangle or obround keeps its
      // diagonal as outer, its sides as width and height, and its holes after them. Missing fields
      // read as 0.
      standards[m.captured(1).toInt()] =
          m.captured(2) == QLatin1String("C") ? Standard{v[0], v[1], v[2]} : Standard{std::hypot(v[0], v[1]), v[2], v[3], v[0], v[1]};
    }
    if (auto m = select.match(line); m.hasMatch()) current = m.captured(1).toInt();
    // A flash needs X, Y and D03 on one line. An aperture with no circle entry gives diameter -1,
    // and one with no standard entry gives zeros from a default Standard.
    if (auto m = flash.match(line); m.hasMatch())
      r.flashes.push_back({m.captured(1).toDouble() / 1e6 * 25.4, m.captured(2).toDouble() / 1e6 * 25.4,
                           diameters.value(current, -1), standards.value(current).hole,
                           standards.value(current).holeHeight, standards.value(current).outer,
                           standards.value(current).width, standards.value(current).height, clear});
  }
  return r;
}

// Renders at 200 dpi; success also requires a non-empty PNG file.
bool gerbvRenderPng(const QString& inputPath, const QString& pngPath, QString* log) {
  const bool ok = runGerbv({QStringLiteral("-x"), QStringLiteral("png"), QStringLiteral("-D"), QStringLiteral("200"),
                            QStringLiteral("-o"), pngPath, inputPath},
                           log);
  return ok && QFileInfo(pngPath).size() > 0;
}

}  // namespace tracora::test
