// libFuzzer target: the project file reader must survive any input.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "io/ProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  tracora::ReadResult result = tracora::readProject(bytes, QStringLiteral("fuzz.trc6"));
  if (result.ok()) {
    // Whatever was read must be writable again.
    tracora::Project project;
    tracora::applyLoadedProject(project, std::move(*result.project), false);
    (void)tracora::writeProject(project);
  }
  return 0;
}
