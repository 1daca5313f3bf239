// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outline polygons handed to GEOS, the independent geometry library: each
// contour becomes a polygon and the contours are united, in board units.

#include <geos_c.h>

#include <memory>
#include <stdexcept>

#include "checks/FixedPolygon.h"

namespace tracora::test {

class Geos {
 public:
  Geos() : h_(GEOS_init_r()) {
    if (!h_) throw std::runtime_error("GEOS did not start");
  }
  ~Geos() { GEOS_finish_r(h_); }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  struct Deleter {
    GEOSContextHandle_t h;
    void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(h, g); }
  };
  using Geometry = std::unique_ptr<GEOSGeometry, Deleter>;

  // The union of the contours of p; an empty polygon for none.
  Geometry polygon(const FixedPolygon& p) const {
    std::vector<GEOSGeometry*> parts;
    for (size_t c = 0; c < p.contourCount(); ++c) {
      const auto contour = p.contour(c);
      if (contour.size() < 3) continue;
      GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h_, unsigned(contour.size() + 1), 2);
      for (size_t k = 0; k <= contour.size(); ++k) {
        const FixedPoint q = contour[k % contour.size()];
        GEOSCoordSeq_setXY_r(h_, seq, unsigned(k), units(q.x), units(q.y));
      }
      GEOSGeometry* ring = GEOSGeom_createLinearRing_r(h_, seq);
      GEOSGeometry* poly = GEOSGeom_createPolygon_r(h_, ring, nullptr, 0);
      GEOSGeometry* valid = GEOSMakeValid_r(h_, poly);
      GEOSGeom_destroy_r(h_, poly);
      parts.push_back(valid);
    }
    if (parts.empty()) return Geometry(GEOSGeom_createEmptyPolygon_r(h_), Deleter{h_});
    GEOSGeometry* collection =
        GEOSGeom_createCollection_r(h_, GEOS_GEOMETRYCOLLECTION, parts.data(), unsigned(parts.size()));
    GEOSGeometry* united = GEOSUnaryUnion_r(h_, collection);
    GEOSGeom_destroy_r(h_, collection);
    return Geometry(united, Deleter{h_});
  }

  double distance(const Geometry& a, const Geometry& b) const {
    double d = -1;
    GEOSDistance_r(h_, a.get(), b.get(), &d);
    return d;
  }
  bool intersects(const Geometry& a, const Geometry& b) const { return GEOSIntersects_r(h_, a.get(), b.get()) == 1; }
  bool within(const Geometry& a, const Geometry& b) const { return GEOSWithin_r(h_, a.get(), b.get()) == 1; }

  static double units(std::int32_t fixed) { return double(fixed) / 65536.0 * 10000.0; }

 private:
  GEOSContextHandle_t h_;
};

}  // namespace tracora::test
