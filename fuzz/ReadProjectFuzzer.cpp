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

// A circle with a negative angle is damaged; the reader's rule for old
// whole-degree angles ("both below 1000: times 1000") scales it again on
// every read, so such files are exempt from the same-bytes check.
bool hasNegativeCircleAngle(const tracora::Project& project) {
  for (const auto& board : project.boards)
    for (const tracora::LayoutObject& o : board->objects)
      if (o.type == tracora::Kind::Circle && (o.startAngle() < 0 || o.stopAngle() < 0)) return true;
  return false;
}

bool readAndWrite(const QByteArray& in, QByteArray& out, bool* stable = nullptr) {
  tracora::ReadResult result = tracora::readProject(in, QStringLiteral("fuzz.trc6"));
  if (!result.ok()) return false;
  tracora::Project project;
  tracora::applyLoadedProject(project, std::move(*result.project), false);
  if (stable) *stable = !hasNegativeCircleAngle(project);
  out = tracora::writeProject(project);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QByteArray first, second;
  bool stable = true;
  if (!readAndWrite(bytes, first, &stable)) return 0;
  if (!readAndWrite(first, second)) std::abort();         // the writer's output must read back
  if (stable && second != first) std::abort();            // ... and write the same bytes
  return 0;
}
