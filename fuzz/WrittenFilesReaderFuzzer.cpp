// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the readers of the fabrication self-check must survive
// any input. The first byte chooses Gerber primitives or drill hits; what
// they give is finite, and an error leaves a reason. Gerber files read in
// pieces give what one reader gives.
#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fab/DrillHits.h"
#include "fab/GerberPrimitives.h"

namespace {

bool finite(tracora::PointD p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  if (data[0] & 1) {
    const tracora::DrillHits h = tracora::readDrillHits(bytes);
    if (!h.ok() && h.error.isEmpty()) std::abort();
    for (const tracora::DrillHit& k : h.hits)
      if (!finite(k.start) || !finite(k.end) || !std::isfinite(k.diameter)) std::abort();
    return 0;
  }
  const tracora::GerberPrimitives g = tracora::readGerberPrimitives(bytes);
  for (const tracora::GerberPrimitive& p : g.primitives) {
    if (!std::isfinite(p.sizeX) || !std::isfinite(p.sizeY)) std::abort();
    for (tracora::PointD q : p.contour)
      if (!finite(q)) std::abort();
  }
  // Read in pieces, the same primitives and the same error.
  const tracora::GerberPrimitives pieces = tracora::readGerberPrimitivesInPieces(bytes, 3, 1);
  if (pieces.error != g.error || pieces.primitives.size() != g.primitives.size()) std::abort();
  for (std::size_t k = 0; k < g.primitives.size(); ++k) {
    const tracora::GerberPrimitive &a = g.primitives[k], &b = pieces.primitives[k];
    if (a.kind != b.kind || a.clear != b.clear || !(a.a == b.a) || !(a.b == b.b) || !(a.c == b.c) ||
        a.contour != b.contour)
      std::abort();
  }
  return 0;
}
