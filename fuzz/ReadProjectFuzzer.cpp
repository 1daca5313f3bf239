// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the project file reader must survive any input, and
// whatever it accepts must survive a round trip. Reading repairs a file
// once (orphaned texts, one-sided connections, old versions); writing that
// and reading it again must then give the very same bytes.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "io/ProjectFile.h"

namespace {

bool readAndWrite(const QByteArray& in, QByteArray& out) {
  tracora::ReadResult result = tracora::readProject(in, QStringLiteral("fuzz.trc6"));
  if (!result.ok()) return false;
  tracora::Project project;
  tracora::applyLoadedProject(project, std::move(*result.project), false);
  out = tracora::writeProject(project);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QByteArray first, second;
  if (!readAndWrite(bytes, first)) return 0;
  if (!readAndWrite(first, second)) std::abort();         // the writer's output must read back
  if (second != first) std::abort();                      // ... and write the same bytes
  return 0;
}
