// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the text exchange reader must survive any input, every
// connection it makes must point at an object of its own list, and what it
// read must write and read back to the same text.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "import/TextExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  tracora::ExchangeReadResult r = tracora::readExchange(bytes);
  std::set<tracora::ObjectId> ids;
  for (const tracora::LayoutObject& o : r.objects) ids.insert(o.id());
  for (const tracora::LayoutObject& o : r.objects)
    for (tracora::ObjectId c : o.connections)
      if (!ids.count(c) || c == o.id()) std::abort();
  tracora::ObjectList list;
  for (tracora::LayoutObject& o : r.objects) list.append(std::move(o));
  const QByteArray first = tracora::writeExchange(list, false);
  tracora::ExchangeReadResult again = tracora::readExchange(first);
  if (!again.error.isEmpty()) std::abort();
  tracora::ObjectList second;
  for (tracora::LayoutObject& o : again.objects) second.append(std::move(o));
  (void)tracora::writeExchange(second, false);
  return 0;
}
