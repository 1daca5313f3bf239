// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the KiCad footprint reader must survive any input; a
// refusal carries a message and no objects, an accepted footprint holds
// finite coordinates only and makes a macro that reads back.
#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "import/KicadFootprint.h"
#include "io/MacroFile.h"

namespace {

bool finiteRecord(const tracora::ObjectRecord& o) {
  if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.size1) || !std::isfinite(o.size2)) return false;
  for (const tracora::PointF& p : o.points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

bool finite(const tracora::LayoutObject& o) {
  if (!finiteRecord(o)) return false;
  for (const tracora::TextStroke& s : o.strokes)
    if (!finiteRecord(s)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const tracora::FootprintImport fp = tracora::readKicadFootprint(bytes);
  if (!fp.ok()) {
    if (!fp.objects.empty()) std::abort();
    return 0;
  }
  for (const tracora::LayoutObject& o : fp.objects)
    if (!finite(o)) std::abort();
  const QByteArray macro = tracora::writeMacro(fp.objects, {}, {});
  if (!tracora::readMacro(macro).ok()) std::abort();
  return 0;
}
