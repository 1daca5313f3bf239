// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/MillingWriters.h"

#include <QDir>
#include <QFileInfo>

#include "io/AtomicFileWrite.h"
#include "model/Ansi.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// Turns a computed milling run into output bytes and writes them to disk: HPGL plotter files,
// G-code files and a tab-separated job list. It also reads and writes the milling settings in the
// INI group "Fraesen". millingFiles chooses the set of files from the settings: either one HPGL
// file (and one G-code file) holding every job, or one pair per job, optionally with the
// reference-hole job put in front. hpglJob converts each point to plotter units, while gcodeFile
// writes millimetres straight from output units. writeMillingFiles then writes the files in order
// and stops at the first failure.
const QByteArray kEol = QByteArrayLiteral("\r\n");

// PA is an absolute move to a point already in plotter units; every HPGL command ends with ";" and
// CR LF.
void pa(QByteArray& out, OutputPoint p) {
  out += "PA" + QByteArray::number(qlonglong(p.x)) + ',' + QByteArray::number(qlonglong(p.y)) + ';' + kEol;
}

void line(QByteArray& out, const char* s) { out += QByteArray(s) + kEol; }

// A drill hit moves to the point, lowers the pen and raises it again. With minimalFeed, a move of
// one plotter unit in x is made while the pen is down.
void drillHit(QByteArray& out, OutputPoint p, bool minimalFeed) {
  pa(out, p);
  line(out, "PD;");
  if (minimalFeed) pa(out, {p.x + 1, p.y});
  line(out, "PU;");
}

// Every HPGL file starts with this header, which ends with the pen raised.
QByteArray header() { return QByteArrayLiteral("IN;\r\nPT0;\r\nPU;\r\n"); }

// mm with up to four decimals: one output unit is 0.0001 mm, so this is exact.
QByteArray mm(std::int64_t units) {
  // Splits the magnitude into whole millimetres and a four-digit fraction with trailing zeros
  // dropped. For example, 12345 gives "1.2345", -500 gives "-0.05" and 30000 gives "3".
  const bool negative = units < 0;
  const std::uint64_t a = negative ? std::uint64_t(-units) : std::uint64_t(units);
  QByteArray s = QByteArray::number(qulonglong(a / 10000));
  const std::uint64_t frac = a % 10000;
  if (frac) {
    // Padding keeps the leading zeros of the fraction: 500 becomes "0500" and then "05", not "5".
    QByteArray f = QByteArray::number(qulonglong(frac)).rightJustified(4, '0');
    while (f.endsWith('0')) f.chop(1);
    s += '.' + f;
  }
  return (negative ? QByteArray("-") : QByteArray()) + s;
}

QByteArray num(double v) {
  // Prints four decimals, then trims trailing zeros and a bare point. For example, 2.0 gives "2"
  // and 0.1 gives "0.1". The loop stops once the point is gone, so 150 stays "150".
  QByteArray s = QByteArray::number(v, 'f', 4);
  while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
  return s;
}

QString baseOf(const QString& chosenPath) {
  // The chosen path without its last suffix, in the same directory: "out/a.b.plt" gives "out/a.b".
  const QFileInfo fi(chosenPath);
  return QDir(fi.path()).filePath(fi.completeBaseName());
}

QString widthText(std::int32_t units, bool showMil) {
  // Shows 254 units per mil or 10000 units per mm, with two decimals.
  return showMil ? QString::number(units / 254.0, 'f', 2) : QString::number(units / 10000.0, 'f', 2);
}

}  // namespace

QByteArray hpglJob(const MillingJobPaths& job, int scale, bool minimalFeed, bool withPenSelect) {
  QByteArray out;
  // The pen is selected only when asked. The single file selects a pen per job, while the separate
  // files hold their jobs without a pen select.
  if (withPenSelect) out += "SP" + QByteArray::number(job.job.pen) + ';' + kEol;
  for (const MillOp& op : job.ops) {
    switch (op.kind) {
      case MillOp::Kind::Plunge: drillHit(out, hpglPoint(op.points.front(), scale), minimalFeed); break;
      case MillOp::Kind::Circle: {
        const OutputPoint c = hpglPoint(op.points.front(), scale);
        // The radius is scaled by the same factor as the points and rounded. A radius that rounds
        // to zero plotter units becomes a drill hit at the centre, and a negative one writes
        // nothing.
        const std::int64_t r = roundToInt64(double(op.radius) * hpglFactor(scale));
        if (r > 0) {
          pa(out, c);
          out += "CI" + QByteArray::number(qlonglong(r)) + ';' + kEol;
        } else if (r == 0) {
          drillHit(out, c, minimalFeed);
        }
        break;
      }
      case MillOp::Kind::Path:
        // Paths with fewer than two points are skipped. A closed outline closes itself through its
        // repeated last point.
        if (op.points.size() < 2) break;
        pa(out, hpglPoint(op.points.front(), scale));
        line(out, "PD;");
        for (size_t i = 1; i < op.points.size(); ++i) pa(out, hpglPoint(op.points[i], scale));
        line(out, "PU;");
        break;
    }
  }
  return out;
}

QByteArray hpglSingleFile(const MillingRun& run, int scale, bool minimalFeed) {
  QByteArray out = header();
  for (const MillingJobPaths& j : run.jobs) out += hpglJob(j, scale, minimalFeed, true);
  return out;
}

QByteArray hpglSeparateFile(const MillingJobPaths& job, const MillingJobPaths* referenceJob, int scale,
                            bool minimalFeed) {
  QByteArray out = header();
  // The reference holes come first, so that the file starts with them.
  if (referenceJob) out += hpglJob(*referenceJob, scale, minimalFeed, false);
  out += hpglJob(job, scale, minimalFeed, false);
  return out;
}

QByteArray gcodeFile(const std::vector<const MillingJobPaths*>& jobs, const GcodeSettings& g, Language language,
                     bool showMil) {
  QByteArray out;
  // G-code lines end with LF only, unlike the CR LF used for HPGL.
  auto ln = [&](const QByteArray& s) { out += s + '\n'; };
  // Depths are written negated, so cuts and drills go below Z 0 while the safe height stays above
  // it.
  const QByteArray safe = num(g.safeHeight), cut = num(-g.cutDepth), drill = num(-g.drillDepth);
  const QByteArray feed = num(g.feed), plunge = num(g.plungeFeed);
  auto xy = [](OutputPoint p) { return "X" + mm(p.x) + " Y" + mm(p.y); };
  ln("(Tracora isolation milling)");
  ln("G21 G90 G94 G17");
  ln("G0 Z" + safe);
  for (const MillingJobPaths* job : jobs) {
    const QString title = QStringLiteral("Pen %1: %2 %3")
                              .arg(job->job.pen)
                              .arg(millingJobText(job->job, language, showMil), millingSideWord(job->job.side, language));
    // Comments must not hold parentheses.
    QString clean = title;
    clean.replace(QLatin1Char('('), QLatin1Char('[')).replace(QLatin1Char(')'), QLatin1Char(']'));
    // Each job stops the spindle, rises to the safe height and names the tool in a comment. It
    // then pauses with M0 for the change and restarts the spindle. With spindle 0, no M3 or M5 is
    // written anywhere.
    if (g.spindle > 0) ln("M5");
    ln("G0 Z" + safe);
    ln("(Tool change: " + clean.toUtf8() + ")");
    ln("M0");
    if (g.spindle > 0) ln("M3 S" + QByteArray::number(g.spindle));
    for (const MillOp& op : job->ops) {
      const OutputPoint p0 = op.points.front();
      switch (op.kind) {
        case MillOp::Kind::Plunge:
          ln("G0 " + xy(p0));
          ln("G1 Z" + drill + " F" + plunge);
          ln("G0 Z" + safe);
          break;
        case MillOp::Kind::Circle: {
          // A Circle starts at its rightmost point and makes one full clockwise G2 turn back to
          // that point, with the centre at I = -radius, J 0. For example, a centre at x 10000 with
          // radius 5000 starts at X1.5 and writes I-0.5.
          const OutputPoint start{p0.x + op.radius, p0.y};
          ln("G0 " + xy(start));
          ln("G1 Z" + drill + " F" + plunge);
          ln("G2 " + xy(start) + " I" + mm(-op.radius) + " J0 F" + feed);
          ln("G0 Z" + safe);
          break;
        }
        case MillOp::Kind::Path:
          if (op.points.size() < 2) break;
          ln("G0 " + xy(p0));
          // A path plunges to the cut depth at the plunge feed. The cutting feed is given on the
          // first cutting move only and then stays in effect for the following G1 moves.
          ln("G1 Z" + cut + " F" + plunge);
          for (size_t i = 1; i < op.points.size(); ++i) {
            if (i == 1)
              ln("G1 " + xy(op.points[i]) + " F" + feed);
            else
              ln("G1 " + xy(op.points[i]));
          }
          ln("G0 Z" + safe);
          break;
      }
    }
  }
  if (g.spindle > 0) ln("M5");
  ln("G0 Z" + safe);
  ln("M2");
  return out;
}

QByteArray millingJobList(const std::vector<MillingJob>& jobs, const MillingSettings& s, Language language,
                          bool showMil) {
  QByteArray out;
  const QString unit = showMil ? QStringLiteral(" mil)") : QStringLiteral(" mm)");
  for (const MillingJob& j : jobs) {
    QString l = QStringLiteral("Pen %1\t%2\t%3").arg(j.pen).arg(millingSideWord(j.side, language),
                                                              millingJobText(j, language, showMil));
    // Only isolation jobs and circle-cut hole jobs add the width they are milled with.
    if (j.kind == MillJobKind::Isolation)
      l += QLatin1Char(' ') + text(TextId::MillWidthNote, language) + widthText(s.width, showMil) + unit;
    if (j.kind == MillJobKind::HolesOneTool && j.circleCut)
      l += QLatin1Char(' ') + text(TextId::MillWidthNote, language) + widthText(s.circleCutWidth, showMil) + unit;
    // In the program's 8-bit character set, like every text file it writes.
    out += QByteArray::fromStdString(toAnsi(l)) + kEol;
  }
  return out;
}

std::vector<MillingFile> millingFiles(const MillingRun& run, const MillingSettings& s, const QString& chosenPath,
                                      bool gcode, Language language, bool showMil) {
  std::vector<MillingFile> files;
  const QString base = baseOf(chosenPath);
  const MillingJobPaths* reference = nullptr;
  // If several jobs are reference-hole jobs, the last one is used.
  for (const MillingJobPaths& j : run.jobs)
    if (j.job.kind == MillJobKind::ReferenceHoles) reference = &j;
  if (s.separateFiles) {
    const MillingJobPaths* every = s.referenceHolesInEveryFile ? reference : nullptr;
    for (const MillingJobPaths& j : run.jobs) {
      // Each job gets base plus "_Pen" and its pen number, with ".plt" and, for G-code, ".nc".
      const QString stem = base + QStringLiteral("_Pen%1").arg(j.job.pen);
      files.push_back({stem + QStringLiteral(".plt"), hpglSeparateFile(j, every, s.scale, s.minimalFeed)});
      if (gcode) {
        std::vector<const MillingJobPaths*> list;
        // The G-code list puts the reference-hole job in front of every other job, but does not
        // list it a second time in its own file.
        if (every && every != &j) list.push_back(every);
        list.push_back(&j);
        files.push_back({stem + QStringLiteral(".nc"), gcodeFile(list, s.gcode, language, showMil)});
      }
    }
  } else {
    QString plt = chosenPath;
    // The chosen path is used as given, with ".plt" added only when it has no suffix. The G-code
    // file and the job list take the base name.
    if (QFileInfo(plt).suffix().isEmpty()) plt += QStringLiteral(".plt");
    files.push_back({plt, hpglSingleFile(run, s.scale, s.minimalFeed)});
    if (gcode) {
      std::vector<const MillingJobPaths*> list;
      for (const MillingJobPaths& j : run.jobs) list.push_back(&j);
      files.push_back({base + QStringLiteral(".nc"), gcodeFile(list, s.gcode, language, showMil)});
    }
  }
  if (s.jobList) {
    std::vector<MillingJob> jobs;
    for (const MillingJobPaths& j : run.jobs) jobs.push_back(j.job);
    files.push_back({base + QStringLiteral("_joblist.txt"), millingJobList(jobs, s, language, showMil)});
  }
  return files;
}

MillingWriteReport writeMillingFiles(const std::vector<MillingFile>& files,
                                     const std::function<bool(const QString&)>& askOverwrite, Language language) {
  MillingWriteReport report;
  for (const MillingFile& f : files) {
    if (QFileInfo::exists(f.path) && askOverwrite && !askOverwrite(f.path)) {
      report.skipped << f.path;
      continue;
    }
    QString why;
    if (!writeFileAtomically(f.path, f.bytes, &why)) {
      QStringList shown;
      for (const QString& w : report.written) shown << QDir::toNativeSeparators(w);
      report.error = text(TextId::MillWriteFailed, language)
                         .arg(QDir::toNativeSeparators(f.path), why,
                              shown.isEmpty() ? QStringLiteral("-") : shown.join(QStringLiteral(", ")));
      return report;
    }
    report.written << f.path;
  }
  return report;
}

void readMillingSettings(QSettings& ini, MillingSettings& s) {
  // A value is taken only if it converts and lies within lo..hi; otherwise the target keeps its
  // current value. The cast lets one lambda fill both int and int32 fields.
  auto readInt = [&](const char* key, auto& target, int lo, int hi) {
    bool ok = false;
    const int v = ini.value(QStringLiteral("Fraesen/") + QLatin1String(key)).toInt(&ok);
    if (ok && v >= lo && v <= hi) target = static_cast<std::remove_reference_t<decltype(target)>>(v);
  };
  readInt("Breite", s.width, 0, 50000);
  // The enum goes through an int, so the range check 0..2 runs before the value becomes a
  // MillDrillMode again.
  int mode = int(s.drillMode);
  readInt("BohrenArt", mode, 0, 2);
  s.drillMode = MillDrillMode(mode);
  readInt("CI_Breite", s.circleCutWidth, 0, 50000);
  for (int i = 0; i < 8; ++i) {
    int on = s.referenceHoles[size_t(i)] ? 1 : 0;
    // Reads the keys Passbohrung1 to Passbohrung8, one per reference-hole position.
    readInt(QStringLiteral("Passbohrung%1").arg(i + 1).toLatin1().constData(), on, 0, 1);
    s.referenceHoles[size_t(i)] = on != 0;
  }
  readInt("PassbohrungenAbstand", s.referenceDistance, 0, 300000);
  readInt("Skalierung", s.scale, 0, 1);
  // A flag is read as an integer 0 or 1; any other value leaves the flag unchanged.
  auto readBool = [&](const char* key, bool& target) {
    int v = target ? 1 : 0;
    readInt(key, v, 0, 1);
    target = v != 0;
  };
  readBool("Vorschub", s.minimalFeed);
  readBool("Jobliste", s.jobList);
  readBool("GetrennteDateien", s.separateFiles);
  readBool("K1", s.isolate[0]);
  readBool("K2", s.isolate[1]);
  auto readMm = [&](const char* key, double& target, double lo, double hi) {
    bool ok = false;
    const double v = ini.value(QStringLiteral("Fraesen/") + QLatin1String(key)).toDouble(&ok);
    if (ok && v >= lo && v <= hi) target = v;
  };
  readMm("GCode_Sicherheitshoehe", s.gcode.safeHeight, 0, 100);
  readMm("GCode_Fraestiefe", s.gcode.cutDepth, 0, 10);
  readMm("GCode_Bohrtiefe", s.gcode.drillDepth, 0, 20);
  readMm("GCode_Vorschub", s.gcode.feed, 1, 100000);
  readMm("GCode_Eintauchvorschub", s.gcode.plungeFeed, 1, 100000);
  readInt("GCode_Drehzahl", s.gcode.spindle, 0, 200000);
}

void writeMillingSettings(QSettings& ini, const MillingSettings& s) {
  // Only these fields are stored. Others, such as mirror, passes and overlap, are not written here
  // and are not read back by readMillingSettings either.
  ini.beginGroup(QStringLiteral("Fraesen"));
  ini.setValue(QStringLiteral("Breite"), s.width);
  ini.setValue(QStringLiteral("BohrenArt"), int(s.drillMode));
  ini.setValue(QStringLiteral("CI_Breite"), s.circleCutWidth);
  for (int i = 0; i < 8; ++i) ini.setValue(QStringLiteral("Passbohrung%1").arg(i + 1), s.referenceHoles[size_t(i)] ? 1 : 0);
  ini.setValue(QStringLiteral("PassbohrungenAbstand"), s.referenceDistance);
  ini.setValue(QStringLiteral("Skalierung"), s.scale);
  ini.setValue(QStringLiteral("Vorschub"), s.minimalFeed ? 1 : 0);
  ini.setValue(QStringLiteral("Jobliste"), s.jobList ? 1 : 0);
  ini.setValue(QStringLiteral("GetrennteDateien"), s.separateFiles ? 1 : 0);
  ini.setValue(QStringLiteral("K1"), s.isolate[0] ? 1 : 0);
  ini.setValue(QStringLiteral("K2"), s.isolate[1] ? 1 : 0);
  ini.setValue(QStringLiteral("GCode_Sicherheitshoehe"), s.gcode.safeHeight);
  ini.setValue(QStringLiteral("GCode_Fraestiefe"), s.gcode.cutDepth);
  ini.setValue(QStringLiteral("GCode_Bohrtiefe"), s.gcode.drillDepth);
  ini.setValue(QStringLiteral("GCode_Vorschub"), s.gcode.feed);
  ini.setValue(QStringLiteral("GCode_Eintauchvorschub"), s.gcode.plungeFeed);
  ini.setValue(QStringLiteral("GCode_Drehzahl"), s.gcode.spindle);
  ini.endGroup();
}

}  // namespace tracora
