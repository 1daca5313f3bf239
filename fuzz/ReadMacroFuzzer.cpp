// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the macro file reader must survive any input, and
// whatever it accepts must survive a round trip: reading repairs a file
// once, so writing it, reading it again and writing again gives the same
// bytes.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "io/MacroFile.h"

namespace {

bool readAndWrite(const QByteArray& in, QByteArray& out) {
  tracora::MacroReadResult result = tracora::readMacro(in);
  if (!result.ok()) {
    if (result.error.isEmpty()) std::abort();  // a refusal needs a message
    return false;
  }
  out = tracora::writeMacro(result.macro->objects, result.macro->description1, result.macro->description2);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QByteArray first, second;
  if (!readAndWrite(bytes, first)) return 0;
  if (!readAndWrite(first, second)) std::abort();
  if (second != first) std::abort();
  return 0;
}
