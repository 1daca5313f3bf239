// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the custom-colour file reader. It must not
// crash, and every colour it accepts must be a 24-bit value that the writer
// gives back unchanged.
#include <cstdlib>

#include "io/CustomColourFile.h"

using namespace tracora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CustomColours c = parseCustomColours(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  std::array<std::uint32_t, kCustomColourCount> values{};
  for (int i = 0; i < kCustomColourCount; ++i) {
    if (c[size_t(i)] && *c[size_t(i)] > 0xffffff) std::abort();
    values[size_t(i)] = c[size_t(i)].value_or(0);
  }
  const CustomColours back = parseCustomColours(formatCustomColours(values));
  for (int i = 0; i < kCustomColourCount; ++i)
    if (!back[size_t(i)] || *back[size_t(i)] != values[size_t(i)]) std::abort();
  return 0;
}
