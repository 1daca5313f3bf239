// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/FlashShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "import/ObjectArea.h"
#include "model/GeometryTransform.h"

namespace tracora {
namespace {

// How much a pad's area may differ from the flash's and still stand for it:
// well below what separates a circle, an octagon and a square of one width
// (5 % and more), and below the corners of the usual rounded rectangles.
constexpr double kPadMismatch = 0.01;

// Two lengths count as equal when they differ by at most 2 units or by half a percent of the
// larger, whichever is more: 1000 and 1004 match (tolerance 5), while 100 and 103 do not
// (tolerance 2).
bool sameSize(double a, double b) { return std::fabs(a - b) <= std::max(2.0, 0.005 * std::max(a, b)); }

// Pads centred in the outline's bounding box as seen turned by `angle`
// degrees, each turned back.
std::vector<LayoutObject> candidates(const ClipperLib::Path& outline, double angle, std::uint8_t layer) {
  // A point (x, y) is seen in the turned frame as (x·c + y·s, −x·s + y·c), so the box below is
  // taken along the turned axes rather than the board's.
  const double a = angle * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const ClipperLib::IntPoint& p : outline) {
    const double x = double(p.X) * c + double(p.Y) * s, y = -double(p.X) * s + double(p.Y) * c;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  const double w = maxX - minX, h = maxY - minY, mx = (minX + maxX) / 2, my = (minY + maxY) / 2;
  // The box centre is mapped back to board coordinates by the inverse of the turn above.
  const PointF centre{float(mx * c - my * s), float(mx * s + my * c)};
  std::vector<LayoutObject> out;
  // With equal sides, size1 is the mean half side: w 1000 and h 1004 give 501.
  if (sameSize(w, h)) {
    // Round, octagonal and square pads, as a flash of equal sides gives.
    for (const std::uint8_t form : {1, 2, 3}) out.push_back(LayoutObject::makePad(centre, layer, form, 0, float((w + h) / 4)));
  } else {
    const double shorter = std::min(w, h), longer = std::max(w, h);
    // An oblong pad is offered only when the box is about twice as long as it is wide: w 2000 and
    // h 1000 give form 4 with size1 500, while a taller box gives form 7. The SMD rectangle of the
    // full w and h is always offered as well.
    if (sameSize(longer, 2 * shorter))
      out.push_back(LayoutObject::makePad(centre, layer, w > h ? 4 : 7, 0, float(shorter / 2)));
    out.push_back(LayoutObject::makeSmd(centre, float(w), layer, float(h)));
  }
  // Every candidate gets the default clearance, and those found in a turned frame are turned back
  // about the centre.
  for (LayoutObject& pad : out) {
    pad.clearance = kDefaultClearance;
    // rotate() turns clockwise.
    if (angle != 0) rotate(pad, centre, -angle);
  }
  return out;
}

// Direction of the outline's longest edge in degrees, 0 to 90.
double longestEdgeDirection(const ClipperLib::Path& outline) {
  // Starting at −1 lets even a zero-length first edge set the angle; on equal lengths the first
  // edge found is kept.
  double best = -1, angle = 0;
  for (size_t k = 0; k < outline.size(); ++k) {
    const ClipperLib::IntPoint& p = outline[k];
    const ClipperLib::IntPoint& q = outline[(k + 1) % outline.size()];
    const double dx = double(q.X - p.X), dy = double(q.Y - p.Y), len = std::hypot(dx, dy);
    if (len <= best) continue;
    best = len;
    angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
  }
  // The candidates are boxes, which look the same after a quarter turn, so the direction is folded
  // into 0 to 90: −30 gives 60, and 135 gives 45.
  angle = std::fmod(angle, 90.0);
  if (angle < 0) angle += 90;
  // An edge along an axis within a hundredth of a degree is along it.
  if (angle < 0.01 || angle > 89.99) angle = 0;
  return angle;
}

ClipperLib::Paths unite(ClipperLib::Paths parts) {
  // Every part is made positively oriented first so that, under the non-zero rule, overlapping
  // parts add up instead of cancelling.
  for (ClipperLib::Path& p : parts)
    if (!ClipperLib::Orientation(p)) ClipperLib::ReversePath(p);
  return combinePaths(parts, {}, ClipperLib::ctUnion, ClipperLib::pftNonZero);
}

// The points within r of the segment a-b.
ClipperLib::Paths stadium(PointF a, PointF b, double r) {
  // Two end circles plus the rectangle offset by r along the segment's normal; a zero-length
  // segment yields only the circles.
  ClipperLib::Paths parts{circlePath(a.x, a.y, r), circlePath(b.x, b.y, r)};
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = std::hypot(dx, dy);
  if (len > 0) {
    const float nx = float(-dy / len * r), ny = float(dx / len * r);
    parts.push_back({clipperPoint({a.x + nx, a.y + ny}), clipperPoint({b.x + nx, b.y + ny}),
                     clipperPoint({b.x - nx, b.y - ny}), clipperPoint({a.x - nx, a.y - ny})});
  }
  return unite(std::move(parts));
}

// The area with round edges traced within a unit: the outlines of the
// checks are coarser than what tells a circle from an octagon.
ClipperLib::Paths fineArea(const LayoutObject& o) {
  ClipperLib::Paths area;
  // Oblong pads are traced as a stadium only when given by exactly two points; size2 is cut out as
  // a centred circular hole.
  if (o.type == Kind::Pad && (o.form == 1 || ((o.form == 4 || o.form == 7) && o.points.size() == 2))) {
    area = o.form == 1 ? ClipperLib::Paths{circlePath(o.x, o.y, o.size1)} : stadium(o.points[0], o.points[1], o.size1);
    if (o.size2 > 0)
      area = combinePaths(area, {circlePath(o.x, o.y, o.size2)}, ClipperLib::ctDifference, ClipperLib::pftNonZero);
    return area;
  }
  // Equal start and stop angles are taken as a full circle; an unfilled one loses its inner circle
  // of radius size2.
  if (o.type == Kind::Circle && o.startAngle() == o.stopAngle()) {
    area = {circlePath(o.x, o.y, o.size1)};
    if (!o.filled() && o.size2 > 0)
      area = combinePaths(area, {circlePath(o.x, o.y, o.size2)}, ClipperLib::ctDifference, ClipperLib::pftNonZero);
    return area;
  }
  if (o.type == Kind::Track && !o.points.empty()) {
    ClipperLib::Paths parts;
    // The `k == 0` clause and the clamped second index make a one-point track a single zero-length
    // stadium, a dot of the track's width.
    for (size_t k = 0; k + 1 < o.points.size() || k == 0; ++k) {
      const ClipperLib::Paths piece =
          stadium(o.points[k], o.points[std::min(k + 1, o.points.size() - 1)], o.width / 2.0);
      parts.insert(parts.end(), piece.begin(), piece.end());
    }
    return unite(std::move(parts));
  }
  // Every other object falls back to the coarser objectArea outline.
  return objectArea(o);
}

ClipperLib::Paths flashArea(const std::vector<LayoutObject>& flash) {
  ClipperLib::Paths parts;
  for (const LayoutObject& o : flash) {
    const ClipperLib::Paths a = fineArea(o);
    parts.insert(parts.end(), a.begin(), a.end());
  }
  // The union merges overlapping objects of the flash into shared outlines, so one path means one
  // piece.
  return combinePaths(parts, {}, ClipperLib::ctUnion, ClipperLib::pftNonZero);
}

}  // namespace

FlashRole roleOfFunction(const QByteArray& function) {
  const QByteArray f = function.toUpper();
  static const char* const pads[] = {"COMPONENTPAD", "SMDPAD",     "BGAPAD",         "CONNECTORPAD",
                                     "HEATSINKPAD",  "VIAPAD",     "TESTPAD",        "CASTELLATEDPAD",
                                     "FIDUCIALPAD",  "WASHERPAD",  "OTHERPAD"};
  // Copper that is no pad: tracks and pours, logos, balancing and plane
  // reliefs and clearances.
  static const char* const areas[] = {"CONDUCTOR",   "NONCONDUCTOR", "COPPERBALANCING", "BORDER",
                                      "OTHERCOPPER", "ETCHEDCOMPONENT", "THERMALRELIEFPAD", "ANTIPAD"};
  for (const char* p : pads)
    if (f == p) return FlashRole::Pad;
  for (const char* a : areas)
    if (f == a) return FlashRole::Area;
  return FlashRole::Guess;
}

std::optional<LayoutObject> padDrawing(const std::vector<LayoutObject>& flash, std::uint8_t layer) {
  // A flash consisting of one pad-like object is returned unchanged, with no area comparison.
  if (flash.size() == 1 && flash.front().isPadLike()) return flash.front();
  const ClipperLib::Paths area = flashArea(flash);
  // A pad is one piece without holes.
  if (area.size() != 1 || area.front().size() < 3) return std::nullopt;
  const double size = pathsArea(area);
  if (size <= 0) return std::nullopt;
  std::optional<LayoutObject> best;
  // The threshold starts at 1 % of the area, so no candidate outside it is ever accepted. Because
  // the test is `<=`, a later candidate with an equal mismatch replaces an earlier one.
  double bestMismatch = kPadMismatch * size;
  std::vector<double> angles{0.0};
  // The turned frame is tried only when the longest edge is not along an axis.
  if (const double turned = longestEdgeDirection(area.front()); turned != 0) angles.push_back(turned);
  for (const double angle : angles) {
    for (LayoutObject& pad : candidates(area.front(), angle, layer)) {
      // The mismatch is the area of the symmetric difference between the pad and the flash.
      const double mismatch =
          pathsArea(combinePaths(fineArea(pad), area, ClipperLib::ctXor, ClipperLib::pftNonZero));
      if (mismatch <= bestMismatch) {
        bestMismatch = mismatch;
        best = std::move(pad);
      }
    }
  }
  return best;
}

std::vector<LayoutObject> areaZones(const std::vector<LayoutObject>& flash, std::uint8_t layer) {
  return zonesOfArea(flashArea(flash), layer);
}

void mergeCloseZoneVertices(LayoutObject& zone) {
  if (zone.type != Kind::Zone || zone.points.empty()) return;
  std::vector<PointF> kept;
  kept.reserve(zone.points.size());
  for (PointF p : zone.points) {
    // A vertex is compared with the last kept vertex, so a run of steps each under 50 units
    // collapses to its first point, even when the whole run spans more than 50.
    if (!kept.empty() && std::fabs(p.x - kept.back().x) < 50 && std::fabs(p.y - kept.back().y) < 50) continue;
    kept.push_back(p);
  }
  // A closing vertex that repeats the first is dropped, but at least one vertex always remains.
  if (kept.size() > 1 && std::fabs(kept.back().x - kept.front().x) < 50 && std::fabs(kept.back().y - kept.front().y) < 50)
    kept.pop_back();
  zone.points = std::move(kept);
}

std::optional<LayoutObject> octagonalPad(const LayoutObject& zone) {
  if (zone.type != Kind::Zone) return std::nullopt;
  LayoutObject o = zone;
  mergeCloseZoneVertices(o);
  if (o.points.size() != 8) return std::nullopt;
  auto edge = [&](size_t k) {
    const PointF a = o.points[k], b = o.points[(k + 1) % 8];
    return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
  };
  const double first = edge(0);
  // Rejects degenerate octagons and any whose first edge exceeds 900000 units; each other edge
  // must be within 1 % of the first.
  if (first <= 0 || first > 900000) return std::nullopt;
  for (size_t k = 1; k < 8; ++k)
    if (std::fabs(edge(k) - first) > first * 0.01) return std::nullopt;
  double minX = o.points[0].x, maxX = minX, minY = o.points[0].y, maxY = minY;
  for (PointF p : o.points) {
    minX = std::min(minX, double(p.x));
    maxX = std::max(maxX, double(p.x));
    minY = std::min(minY, double(p.y));
    maxY = std::max(maxY, double(p.y));
  }
  // In a regular octagon, vertices 0 and 5 are three steps apart, and the distance between them
  // equals the distance across the flats, so half of it is the apothem.
  const double apothem = std::hypot(double(o.points[5].x) - o.points[0].x, double(o.points[5].y) - o.points[0].y) / 2;
  const PointF centre{float((minX + maxX) / 2), float((minY + maxY) / 2)};
  // The unrotated octagon has edges along the axes and diagonals.
  const double dir =
      std::atan2(double(o.points[1].y) - o.points[0].y, double(o.points[1].x) - o.points[0].x) * 180 / std::numbers::pi;
  // An octagon repeats every 45°, so the edge direction is folded into 0 to 45. Near 0 or near 45
  // the pad counts as unrotated, and only other turns are applied.
  double turn = std::fmod(dir, 45.0);
  if (turn < 0) turn += 45;
  LayoutObject pad = LayoutObject::makePad(centre, o.layer, 2, 0, float(apothem));
  pad.clearance = o.clearance;
  if (std::fabs(turn) > 0.01 && std::fabs(turn - 45) > 0.01) rotate(pad, centre, -turn);
  return pad;
}

}  // namespace tracora
