// SPDX-License-Identifier: GPL-3.0-or-later
#include "GerbvPicture.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "GerbvReader.h"

namespace tracora::test {
namespace {

// gerbv takes at most 20 characters for a pair of inch values.
QString inches(double units) { return QString::number(units / 254000.0, 'f', 5); }
// gerbv cuts a fraction of a pixel off the picture size: the size is
// rounded up to the next digit.
QString inchesUp(double units) { return QString::number(std::ceil(units / 254000.0 * 1e5) / 1e5, 'f', 5); }

}  // namespace

QImage gerbvPicture(const QString& gerberPath, const PictureWindow& window, QString* log,
                    GerbvComplaints complaints) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("layer.png"));
  const double unitsPerPx = window.unitsPerPx();
  const bool ok = runGerbv({"-x", "png", "-B", "0", "-D", QString::number(window.pxPerMm * 25.4, 'f', 4), "-O",
                            inches(double(window.left)) + "x" + inches(double(window.bottom)), "-W",
                            inchesUp(window.widthPx * unitsPerPx) + "x" + inchesUp(window.heightPx * unitsPerPx),
                            "-b", "#000000", "-f", "#FFFFFFFF", "-o", png, gerberPath},
                           log, complaints);
  return ok ? QImage(png).convertToFormat(QImage::Format_RGB32) : QImage();
}

}  // namespace tracora::test
