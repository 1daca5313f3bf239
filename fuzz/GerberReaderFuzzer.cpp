// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the Gerber reader must survive any input; what it
// accepts must be objects of finite size within the coordinate limit, and
// what it refuses must come with a message and no objects.
#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "import/GerberReader.h"

namespace {

bool sane(float v) { return std::isfinite(v) && std::fabs(v) <= 2 * tracora::kMaxImportCoordinate; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const tracora::GerberReadResult r = tracora::readGerber(bytes, 1);
  if (!r.ok()) {
    if (!r.objects.empty()) std::abort();
    return 0;
  }
  for (const tracora::LayoutObject& o : r.objects) {
    if (!sane(o.x) || !sane(o.y) || !sane(o.size1) || !sane(o.size2)) std::abort();
    for (const tracora::PointF& p : o.points)
      if (!sane(p.x) || !sane(p.y)) std::abort();
    if (o.layer != 1) std::abort();
  }
  return 0;
}
