// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the Excellon reader must survive any input under any
// number format. A refused file leaves the objects as they were; an
// accepted one gives holes of finite size within the coordinate limit.
#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "import/ExcellonReader.h"
#include "import/GerberReader.h"

namespace {

bool sane(float v) { return std::isfinite(v) && std::fabs(v) <= 2 * tracora::kMaxImportCoordinate; }

std::vector<tracora::LayoutObject> board() {
  using tracora::LayoutObject;
  std::vector<LayoutObject> b;
  b.push_back(LayoutObject::makePad({254000, 254000}, 1, 1, 0, 10000));
  b.push_back(LayoutObject::makePad({254000, 254000}, 3, 1, 0, 10000));
  LayoutObject t = LayoutObject::makeTrack(10000, 1);
  t.points = {{500000, 0}, {510000, 0}};
  b.push_back(t);
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the number format the dialog would give.
  tracora::DrillImportOptions options;
  options.numbers.metric = data[0] & 1;
  options.numbers.suppression = tracora::ZeroSuppression((data[0] >> 1) & 3);
  options.numbers.integerDigits = (data[0] >> 3) % 10;
  options.numbers.decimalDigits = (data[0] >> 5) % 8 + 2;
  options.createVias = data[0] & 0x80;
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  (void)tracora::detectDrillNumbers(bytes);
  std::vector<tracora::LayoutObject> objects = board();
  const QString error = tracora::applyExcellon(bytes, options, objects);
  if (!error.isEmpty()) {
    const std::vector<tracora::LayoutObject> before = board();
    if (objects.size() != before.size()) std::abort();
    for (size_t k = 0; k < objects.size(); ++k)
      if (objects[k].size2 != before[k].size2 || objects[k].type != before[k].type) std::abort();
    return 0;
  }
  for (const tracora::LayoutObject& o : objects) {
    if (!sane(o.x) || !sane(o.y) || !sane(o.size1) || !sane(o.size2)) std::abort();
    if (o.type == 2 && o.size2 > o.size1) std::abort();
  }
  return 0;
}
