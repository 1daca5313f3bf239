// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns layout objects into Gerber geometry: flashes, strokes and regions,
// optionally grown by an offset (clearance, mask offset). The objects are
// only read; every grown shape is computed beside them.

#include <cstdint>
#include <vector>

#include "cam/GerberFile.h"
#include "checks/PlaneArea.h"
#include "model/LayoutObject.h"

namespace tracora {

class GerberObjectWriter {
 public:
  explicit GerberObjectWriter(GerberFile& file) : file_(file) {}

  // On copper: every object tells its aperture function (pads, via pads,
  // SMD pads, conductors) as it is written.
  void markCopperFunctions(bool on) { copperFunctions_ = on; }

  // The object grown by offset on every side. solid: areas that are
  // normally hatched or left open (bare holes) are written whole, as the
  // clearance pass needs them.
  void writeObject(const LayoutObject& object, std::int32_t offset, bool solid);
  // The switched-on thermal spokes of a pad on a copper layer, as regions,
  // cut to the plane's area when one is given.
  void writePadThermal(const LayoutObject& pad, int layer, const PlaneArea* area = nullptr);
  void writeSmdThermal(const LayoutObject& smd, const PlaneArea* area = nullptr);
  // A solder-mask-only zone: its polygon, without outline and offset.
  void writeMaskZone(const LayoutObject& zone);

 private:
  void writeThtPad(const LayoutObject& pad, std::int32_t offset);
  void writeSmdPad(const LayoutObject& smd, std::int32_t offset);
  void writeZone(const LayoutObject& zone, std::int32_t offset, bool solid);
  void writeCircle(const LayoutObject& circle, std::int32_t offset);
  void writeTrack(const ObjectRecord& track, std::int32_t offset);
  void writeSpokes(const LayoutObject& pad, std::uint8_t mask, double rotation, const PlaneArea* area);
  void writeFlatEnd(PointF end, PointF inner, std::int32_t pen);

  OutputPoint out(double x, double y) const { return file_.frame().unmirrored(x, y); }
  OutputPoint out(PointF p) const { return out(p.x, p.y); }
  const std::vector<OutputPoint>& outPoints(const std::vector<PointF>& points);

  GerberFile& file_;
  std::vector<OutputPoint> buffer_;
  bool copperFunctions_ = false;
};

}  // namespace tracora
