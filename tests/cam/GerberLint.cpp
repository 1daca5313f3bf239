// SPDX-License-Identifier: GPL-3.0-or-later
#include "GerberLint.h"

#include <QRegularExpression>
#include <QSet>

namespace tracora::test {

// Walks the lines keeping only the format's digit count, the defined D codes, the selected
// aperture and the region and contour state. Lines that no pattern matches, such as polarity or
// attribute lines, are passed over.
QStringList lintGerber(const QByteArray& bytes) {
  QStringList problems;
  if (!bytes.endsWith("M02*\r\n")) problems << "file does not end with M02*";
  const QString text = QString::fromLatin1(bytes);
  // Every LF must belong to a CR LF; a lone LF makes the two counts differ.
  if (text.count('\n') != text.count(QStringLiteral("\r\n"))) problems << "line without CR LF";
  const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);

  // For "%FSLAX34Y34*%", maxDigits becomes 3 + 4 = 7; only the X digits are kept and are used for
  // both axes.
  static const QRegularExpression fs(QStringLiteral("^%FSLAX(\\d)(\\d)Y(\\d)(\\d)\\*%$"));
  static const QRegularExpression ad(QStringLiteral("^%ADD(\\d+)([CR]),([-0-9.]+)(?:X([-0-9.]+))?\\*%$"));
  static const QRegularExpression sel(QStringLiteral("^G54D(\\d+)\\*$"));
  static const QRegularExpression op(QStringLiteral("^(G03)?X(-?\\d+)Y(-?\\d+)(?:I(-?\\d+)J(-?\\d+))?D0([123])\\*$"));

  int maxDigits = 0;
  QSet<int> defined;
  int selected = -1;
  bool inRegion = false, contourOpen = false;
  qint64 startX = 0, startY = 0, curX = 0, curY = 0;
  int lineNo = 0;
  // A contour counts as closed when the last point reached equals its D02 start.
  auto closeContour = [&] {
    if (contourOpen && (curX != startX || curY != startY))
      problems << QStringLiteral("line %1: region contour not closed").arg(lineNo);
    contourOpen = false;
  };
  for (const QString& l : lines) {
    ++lineNo;
    if (auto m = fs.match(l); m.hasMatch()) {
      maxDigits = m.captured(1).toInt() + m.captured(2).toInt();
      continue;
    }
    if (auto m = ad.match(l); m.hasMatch()) {
      const int d = m.captured(1).toInt();
      if (defined.contains(d)) problems << QStringLiteral("D%1 defined twice").arg(d);
      defined.insert(d);
      // Only a circle's diameter and a rectangle's two sides are checked. Any value that reads as
      // zero or less is reported.
      for (int g : {3, 4})
        if (!m.captured(g).isEmpty() && m.captured(g).toDouble() <= 0)
          problems << QStringLiteral("D%1 has a zero or negative size").arg(d);
      continue;
    }
    // Any other %AD line, such as a type other than C or R, is reported as unreadable.
    if (l.startsWith(QStringLiteral("%AD"))) {
      problems << "unreadable aperture " + l;
      continue;
    }
    if (auto m = sel.match(l); m.hasMatch()) {
      selected = m.captured(1).toInt();
      if (!defined.contains(selected)) problems << QStringLiteral("D%1 used before it is defined").arg(selected);
      continue;
    }
    if (l == "G36*") {
      if (inRegion) problems << "nested G36";
      inRegion = true;
      continue;
    }
    if (l == "G37*") {
      if (!inRegion) problems << "G37 without G36";
      closeContour();
      inRegion = false;
      continue;
    }
    if (l == "D03*") {
      if (selected < 0) problems << "flash without aperture";
      if (inRegion) problems << "flash in a region";
      continue;
    }
    if (auto m = op.match(l); m.hasMatch()) {
      for (int g : {2, 3})
        if (m.captured(g).remove('-').size() > maxDigits)
          problems << QStringLiteral("line %1: coordinate wider than the format").arg(lineNo);
      const qint64 x = m.captured(2).toLongLong(), y = m.captured(3).toLongLong();
      const int code = m.captured(6).toInt();
      // Inside a region, a D02 first closes the previous contour and then opens a new one at its
      // point.
      if (code == 2) {
        if (inRegion) {
          closeContour();
          contourOpen = true;
          startX = x;
          startY = y;
        }
      } else if (code == 1) {
        if (!inRegion && selected < 0) problems << "draw without aperture";
        if (inRegion && !contourOpen) problems << "region draw without start";
      } else if (code == 3) {
        if (selected < 0) problems << "flash without aperture";
      }
      // Every operation moves the current point, whatever its code, so closeContour compares
      // against the last point reached.
      curX = x;
      curY = y;
      continue;
    }
  }
  if (inRegion) problems << "G36 without G37";
  // Without a format statement maxDigits stays 0, which also flags every coordinate as too wide.
  if (maxDigits == 0) problems << "no format statement";
  return problems;
}

}  // namespace tracora::test
