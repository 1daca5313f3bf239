// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/PrimitiveMatch.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "checks/ClipperPaths.h"

namespace tracora {
namespace {

// Cells are 2000 units wide against a tolerance of 10, so the search square p ± 10 spans at most
// two cells each way: for x = 1995 it covers cells 0 and 1.
constexpr double kCell = 2000;  // units of the index cells: 0.2 mm
// How far the side-by-side walk looks ahead in the file for the next
// expected primitive: past the plane's own regions, or a few put in between.
constexpr size_t kLookAhead = 64;

using Key = std::uint64_t;

// floor rather than truncation gives negative coordinates their own cells: x = -1 lies in cell -1,
// not in cell 0 with x = 1.
std::int64_t cellOf(double v) { return std::int64_t(std::floor(v / kCell)); }
// Packs the two cell numbers into one sortable key, x in the high 32 bits and y in the low 32.
Key keyOf(std::int64_t cx, std::int64_t cy) { return (Key(std::uint32_t(cx)) << 32) | std::uint32_t(cy); }

// Starts inverted so that the first point added sets both ends; a box given no points stays
// inverted and overlaps nothing.
struct Box {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  void add(PointD p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  PointD centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
  bool overlaps(const Box& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
};

Box boxOf(const GerberPrimitive& p) {
  Box b;
  for (PointD q : p.contour) b.add(q);
  return b;
}

// The point a primitive is found by.
PointD anchor(const GerberPrimitive& p) {
  // Two primitives that same() accepts have anchors within the tolerance of each other: a draw's
  // midpoint does not change when its ends are swapped, and regions pass only with boxes, and so
  // box centres, within the tolerance.
  switch (p.kind) {
    case PrimitiveKind::Flash: return p.a;
    case PrimitiveKind::Draw: return {(p.a.x + p.b.x) / 2, (p.a.y + p.b.y) / 2};
    case PrimitiveKind::Arc: return p.c;
    case PrimitiveKind::Region: return boxOf(p).centre();
  }
  return p.a;
}

bool near(PointD a, PointD b) {
  return std::fabs(a.x - b.x) <= kMatchTolerance && std::fabs(a.y - b.y) <= kMatchTolerance;
}
bool near(double a, double b) { return std::fabs(a - b) <= kMatchTolerance; }


// Signed areas are summed before the magnitude is taken, so paths of opposite orientation cancel
// each other in part.
double areaOf(const ClipperLib::Paths& paths) {
  double a = 0;
  for (const ClipperLib::Path& p : paths) a += ClipperLib::Area(p);
  return std::fabs(a);
}

// Area covered by exactly one of the two outlines, in units²; it is zero when both cover the same
// ground, even with different vertices.
double symmetricDifference(const std::vector<PointD>& a, const std::vector<PointD>& b) {
  ClipperLib::Clipper c;
  c.AddPath(toClipperPath(a), ClipperLib::ptSubject, true);
  c.AddPath(toClipperPath(b), ClipperLib::ptClip, true);
  ClipperLib::Paths out;
  c.Execute(ClipperLib::ctXor, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return areaOf(out);
}

double contourArea(const std::vector<PointD>& points) {
  return std::fabs(ClipperLib::Area(toClipperPath(points)));
}

// Includes the closing edge from the last point back to the first; when the last point repeats the
// first, that edge adds nothing.
double perimeter(const std::vector<PointD>& c) {
  double s = 0;
  for (size_t k = 0; k < c.size(); ++k) {
    const PointD a = c[k], b = c[(k + 1) % c.size()];
    s += std::hypot(a.x - b.x, a.y - b.y);
  }
  return s;
}

// Corners of a closed contour: a last point on the first one closes it and
// is no corner of its own.
size_t cornerCount(const std::vector<PointD>& c) {
  // A contour A, B, C, A counts three corners; a single point counts one.
  return c.size() > 1 && near(c.back(), c.front()) ? c.size() - 1 : c.size();
}

// The same vertices, from any start, in either direction.
bool sameVertices(const std::vector<PointD>& a, const std::vector<PointD>& b) {
  // Each start in b that matches a[0] is tried, and a is walked against b forward and backward at
  // once, each direction dropping out at its first mismatch. Example: a = A, B, C and b = C, B, A
  // match backward from start 2.
  const size_t n = cornerCount(a);
  if (n != cornerCount(b) || n == 0) return false;
  for (size_t start = 0; start < n; ++start) {
    if (!near(a[0], b[start])) continue;
    bool forward = true, backward = true;
    for (size_t k = 0; k < n && (forward || backward); ++k) {
      forward = forward && near(a[k], b[(start + k) % n]);
      backward = backward && near(a[k], b[(start + n - k) % n]);
    }
    if (forward || backward) return true;
  }
  return false;
}

// Same corners pass at once; otherwise the boxes must agree before the costlier clip, and the XOR
// area may be at most a 1 µm band along e's outline: a 10 mm square, 400000 units around, may
// differ by 4000000 units², 0.04 mm².
bool sameRegion(const GerberPrimitive& e, const GerberPrimitive& r) {
  if (sameVertices(e.contour, r.contour)) return true;
  const Box be = boxOf(e), br = boxOf(r);
  if (!near(be.minX, br.minX) || !near(be.maxX, br.maxX) || !near(be.minY, br.minY) || !near(be.maxY, br.maxY))
    return false;
  return symmetricDifference(e.contour, r.contour) <= kMatchTolerance * perimeter(e.contour);
}

bool same(const GerberPrimitive& e, const GerberPrimitive& r) {
  // Kind and clear flag must agree for every kind.
  if (e.kind != r.kind || e.clear != r.clear) return false;
  switch (e.kind) {
    case PrimitiveKind::Flash:
      if (e.shape != r.shape || !near(e.a, r.a) || !near(e.sizeX, r.sizeX)) return false;
      // sizeY is compared only for shapes other than Circle, so a circle flash matches whatever
      // its sizeY holds.
      return e.shape == ApertureShape::Circle || near(e.sizeY, r.sizeY);
    case PrimitiveKind::Draw:
      // A draw matches with its ends in either order; an arc's ends must match in the order given.
      return near(e.sizeX, r.sizeX) && ((near(e.a, r.a) && near(e.b, r.b)) || (near(e.a, r.b) && near(e.b, r.a)));
    case PrimitiveKind::Arc: return near(e.sizeX, r.sizeX) && near(e.c, r.c) && near(e.a, r.a) && near(e.b, r.b);
    case PrimitiveKind::Region: return sameRegion(e, r);
  }
  return false;
}

// Output units are 10000 per mm: 12340 gives "1.234".
QString mm(double units) { return QString::number(units / 10000.0, 'f', 3); }

// Unused read primitives sorted by the cell of their anchor, so a lookup binary-searches the few
// cells near a point instead of scanning every primitive. It is built once and does not follow
// later changes to used, so callers recheck used.
class Index {
 public:
  // The primitives of `read` not used yet.
  Index(const std::vector<GerberPrimitive>& read, const std::vector<char>& used) {
    for (size_t k = 0; k < read.size(); ++k) {
      if (used[k]) continue;
      const PointD p = anchor(read[k]);
      entries_.push_back({keyOf(cellOf(p.x), cellOf(p.y)), std::uint32_t(k)});
    }
    std::sort(entries_.begin(), entries_.end());
  }

  // Calls fn(index) for every primitive anchored within the tolerance of p
  // until it returns true.
  template <class Fn>
  bool find(PointD p, Fn fn) const {
    // Every cell the square p ± kMatchTolerance touches; entries there may still lie farther off
    // than the tolerance, and the callback decides.
    const std::int64_t x0 = cellOf(p.x - kMatchTolerance), x1 = cellOf(p.x + kMatchTolerance);
    const std::int64_t y0 = cellOf(p.y - kMatchTolerance), y1 = cellOf(p.y + kMatchTolerance);
    for (std::int64_t cx = x0; cx <= x1; ++cx)
      for (std::int64_t cy = y0; cy <= y1; ++cy) {
        const Key key = keyOf(cx, cy);
        // Entry{key, 0} sorts before every entry of that key, so the walk starts at the cell's
        // first entry.
        for (auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{key, 0});
             it != entries_.end() && it->key == key; ++it)
          if (fn(size_t(it->index))) return true;
      }
    return false;
  }

 private:
  struct Entry {
    Key key;
    std::uint32_t index;
    // Within a cell, entries go by read position, so the earliest read primitive is offered first.
    bool operator<(const Entry& o) const { return key != o.key ? key < o.key : index < o.index; }
  };
  std::vector<Entry> entries_;
};

}  // namespace

QString placeText(PointD p) { return QStringLiteral("(%1, %2)").arg(mm(p.x), mm(p.y)); }

QString describePrimitive(const GerberPrimitive& p) {
  const QString clear = p.clear ? QStringLiteral("clear ") : QString();
  switch (p.kind) {
    case PrimitiveKind::Flash: {
      const char* shape[] = {"C", "R", "O", "P", "macro"};
      QString size = mm(p.sizeX);
      if (p.shape == ApertureShape::Rectangle || p.shape == ApertureShape::Obround) size += " x " + mm(p.sizeY);
      return clear + QStringLiteral("flash %1 %2 mm at %3").arg(shape[int(p.shape)], size, placeText(p.a));
    }
    case PrimitiveKind::Draw:
      return clear + QStringLiteral("draw %1 mm wide from %2 to %3").arg(mm(p.sizeX), placeText(p.a), placeText(p.b));
    case PrimitiveKind::Arc:
      return clear + QStringLiteral("arc %1 mm wide about %2 from %3 to %4")
                         .arg(mm(p.sizeX), placeText(p.c), placeText(p.a), placeText(p.b));
    case PrimitiveKind::Region:
      // Plane areas are named island or hole by their clear flag; units² become mm² by dividing by
      // 1e8.
      return clear + QStringLiteral("%1 of %2 mm² around %3")
                         .arg(p.area ? (p.clear ? "plane hole" : "plane island") : "region")
                         .arg(QString::number(contourArea(p.contour) / 1e8, 'f', 3), placeText(boxOf(p).centre()));
  }
  return {};
}

// Nothing is used at first; read_ is kept by reference, so the vector passed in must outlive the
// matcher.
PrimitiveMatcher::PrimitiveMatcher(const std::vector<GerberPrimitive>& read) : read_(read), used_(read.size(), 0) {}

// A file written from the same objects holds them in the same order: walked
// side by side, most pairs meet at once; a primitive left out or a few put
// in between cost a short look ahead. The rest is found through the index.
void PrimitiveMatcher::expect(GerberPrimitive&& e) {
  // Plane areas are not matched in file order; finish compares them by area after every other
  // primitive has been placed.
  if (e.area) {
    areas_.push_back(std::move(e));
    return;
  }
  // Looks at no more than kLookAhead read primitives from next_. A match moves next_ past it,
  // leaving any skipped read primitives unused for finish; a miss leaves next_ where it was, so
  // one missing expectation does not derail the walk.
  for (size_t k = next_; k < std::min(next_ + kLookAhead, read_.size()); ++k) {
    if (!used_[k] && same(e, read_[k])) {
      used_[k] = 1;
      next_ = k + 1;
      return;
    }
  }
  // Left for the index search in finish.
  left_.push_back(std::move(e));
}

PrimitiveMismatch matchPrimitives(const std::vector<GerberPrimitive>& expected,
                                  const std::vector<GerberPrimitive>& read) {
  PrimitiveMatcher m(read);
  // Each expected primitive is copied, then moved into the matcher.
  for (GerberPrimitive e : expected) m.expect(std::move(e));
  return m.finish();
}

PrimitiveMismatch PrimitiveMatcher::finish() {
  const std::vector<GerberPrimitive>& read = read_;
  std::vector<char>& used = used_;
  std::vector<const GerberPrimitive*> missing;
  // Built after the walk, so it holds only read primitives the walk left unused.
  const Index index(read, used);
  for (const GerberPrimitive& e : left_) {
    const bool found = index.find(anchor(e), [&](size_t k) {
      // A candidate already claimed by an earlier leftover is passed over, so each read primitive
      // answers at most one expectation.
      if (used[k] || !same(e, read[k])) return false;
      used[k] = 1;
      return true;
    });
    if (!found) missing.push_back(&e);
  }
  // Plane areas: by the area of the difference with the closest region left.
  std::vector<size_t> regionsLeft;
  // Collected once; regions taken by earlier areas are skipped through used.
  for (size_t k = 0; k < read.size(); ++k)
    if (!used[k] && read[k].kind == PrimitiveKind::Region) regionsLeft.push_back(k);
  PrimitiveMismatch m;
  for (const GerberPrimitive& area : areas_) {
    const GerberPrimitive* e = &area;
    const Box be = boxOf(*e);
    // read.size() stands for no candidate found yet.
    size_t best = read.size();
    double bestDifference = 1e300;
    for (size_t k : regionsLeft) {
      // Only regions with the same clear flag whose box overlaps the area's compete; the smallest
      // difference wins, the earliest on a tie.
      if (used[k] || read[k].clear != e->clear || !be.overlaps(boxOf(read[k]))) continue;
      // Written vertex for vertex as expected: no difference to clip out.
      const double d = sameVertices(e->contour, read[k].contour) ? 0 : symmetricDifference(e->contour, read[k].contour);
      if (d < bestDifference) bestDifference = d, best = k;
    }
    // Within kAreaTolerance the region is taken silently. Otherwise it is still taken, so it is
    // reported once as this area's difference and not again as extra: 2500000 units² reads
    // "differs by 0.025 mm²". With no candidate the area is missing.
    if (best < read.size() && bestDifference < kAreaTolerance) {
      used[best] = 1;
    } else if (best < read.size()) {
      used[best] = 1;
      m.missing << describePrimitive(*e) + QStringLiteral(": differs by %1 mm²").arg(bestDifference / 1e8, 0, 'f', 3);
    } else {
      missing.push_back(e);
    }
  }
  for (const GerberPrimitive* e : missing) m.missing << describePrimitive(*e);
  // Every read primitive that no pass used is extra, in read order.
  for (size_t k = 0; k < read.size(); ++k)
    if (!used[k]) m.extra << describePrimitive(read[k]);
  return m;
}

}  // namespace tracora
