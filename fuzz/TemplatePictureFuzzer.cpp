// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the template picture reader through a file, as
// the program reads them. The reader must refuse or accept without a crash,
// and an accepted picture must stay within the pixel limit and carry a
// resolution in the dialog's range.
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "view/ScannedTemplate.h"

using namespace tracora;

namespace {

const QString& inputPath() {
  static QTemporaryDir dir;
  static const QString path = dir.filePath(QStringLiteral("input"));
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    QFile f(inputPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  const TemplateLoad load = loadTemplatePicture(inputPath(), {});
  if (load.ok()) {
    if (load.picture.isNull()) std::abort();
    if (qint64(load.picture.width()) * load.picture.height() > kTemplateMaxPixels) std::abort();
    if (load.resolution < kTemplateMinDpi || load.resolution > kTemplateMaxDpi) std::abort();
  } else if (!load.picture.isNull()) {
    std::abort();
  }
  return 0;
}
