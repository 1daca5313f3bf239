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
};

struct GerbvResult {
  bool ran = false;
  QString log;  // gerbv's standard error and output
  QString exported;
  std::vector<GerbvFlash> flashes;  // D03 with the diameter of their circle aperture
};

bool gerbvAvailable();
// Runs gerbv (without a display) with the arguments; true when it ended well.
bool runGerbv(const QStringList& args, QString* log);
// Reads the file with gerbv and returns the flashes it saw.
GerbvResult gerbvRead(const QString& path);
// Renders the file to a PNG; true when gerbv succeeded and the PNG exists.
bool gerbvRenderPng(const QString& inputPath, const QString& pngPath, QString* log);

}  // namespace tracora::test
