// SPDX-License-Identifier: GPL-3.0-or-later
// The pick with candidates from a PickIndex gives exactly the answer of the
// plain scan over every element, on a generated board in many states.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "checks/HitTest.h"
#include "editor/PickElement.h"
#include "editor/Selection.h"
#include "generator/BoardGenerator.h"
#include "model/GeometryBounds.h"
#include "model/GeometryPick.h"
#include "model/Rounding.h"

using namespace tracora;

namespace {

// The plain scan, kept as the reference the indexed pick must agree with.
long scanPick(const Board& board, PointF p, double zoom) {
  // The pointer is rounded to integer board units, the same rounding the hit tests use.
  const ObjectList& list = board.objects;
  const BoardHeader& h = board.header;
  const IntPoint point{roundToInt32(p.x), roundToInt32(p.y)};
  GeometryContext context = GeometryContext::forBoard(h);
  context.zoom = zoom;
  // The hit margin is three screen pixels in board units plus 2. At zoom 0.01 it is 300 + 2 = 302;
  // a zoom of zero or less leaves 2.
  const std::int32_t margin = (zoom > 0 ? roundToInt32(3 / zoom) : 0) + 2;
  // A cheap check against the clearance bounds grown by the margin comes first, and the exact
  // hitTest runs only when it passes.
  const auto hits = [&](const LayoutObject& o) {
    return clearanceBounds(o, context).grown(margin).containsPoint(point.x, point.y) &&
           hitTest(o, point, true, context);
  };
  // A via counts on C1 and C2, and on every copper layer once the board has inner layers; any
  // other element counts only on its own layer.
  const auto onLayer = [&](const LayoutObject& o, int layer) {
    if (o.isVia()) return layer == Layer::C1 || layer == Layer::C2 || (h.innerLayers && isCopperLayer(layer));
    return o.layer == layer;
  };
  // Whether an element lower in the list replaces the one found so far: a pad-like one beats a
  // non-pad, a non-cutout beats a cutout, a non-mask-only beats a mask-only zone, and a via beats
  // a non-via.
  const auto better = [](const LayoutObject& lower, const LayoutObject& found) {
    return (lower.isPadLike() && !found.isPadLike()) || (found.cutout && !lower.cutout) ||
           (found.isMaskOnlyZone() && !lower.isMaskOnlyZone()) || (lower.isVia() && !found.isVia());
  };
  // Becomes the index of the sole selected element, or -1 when none is selected or a second one is
  // met.
  long only = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].selected) continue;
    if (only >= 0) {
      only = -1;
      break;
    }
    only = long(i);
  }
  // Selected elements are tried first, top of the list down. A selected cutout is not taken by its
  // area, but its vertex handle can still take it when it is the only selection.
  for (size_t k = list.size(); k-- > 0;) {
    const LayoutObject& o = list[k];
    if (!o.selected || !pickable(h, o)) continue;
    if (!o.cutout && hits(o)) return long(k);
    const bool handles = o.type == Kind::Track || o.type == Kind::Zone || o.type == Kind::Circle;
    if (handles && only == long(k) && nodeHit(o, point, zoom) >= 0) return long(k);
  }
  using namespace Layer;
  // This order is for C2 and any other active code. O always comes first and the inner layers come
  // last, unless an inner layer is active; for example, active C1 gives O, S1, S2, C1, C2, I2, I1.
  std::array<std::uint8_t, 7> order{O, S2, S1, C2, C1, I2, I1};
  switch (h.activeLayerCode()) {
    case C1:
    case S1: order = {O, S1, S2, C1, C2, I2, I1}; break;
    case I1: order = {O, S2, S1, I1, I2, C2, C1}; break;
    case I2: order = {O, S2, S1, I2, I1, C2, C1}; break;
    default: break;
  }
  // A zone found on a layer does not end the search. Each later layer that yields only a zone
  // replaces it, and it is returned only if no layer yields a non-zone.
  long zone = -1;
  for (std::uint8_t layer : order) {
    long found = -1;
    // Scanning from the end lets the later of two equal elements win; better() is the only way an
    // earlier one can replace it.
    for (size_t k = list.size(); k-- > 0;) {
      const LayoutObject& o = list[k];
      if (!onLayer(o, layer) || !pickable(h, o) || !hits(o)) continue;
      if (found < 0 || better(o, list[size_t(found)])) found = long(k);
    }
    if (found < 0) continue;
    if (list[size_t(found)].type != Kind::Zone) return found;
    zone = found;
  }
  return zone;
}

// A point near an element (a vertex or centre, a little off) or anywhere.
PointF somePoint(const Board& b, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  // One point in five lands uniformly on the board, with y negative because the board extends
  // below the origin.
  if (unit(rng) < 0.2) return {float(unit(rng) * b.header.width), float(-unit(rng) * b.header.height)};
  // This needs at least one element. The modulo keeps the index below the size even if the product
  // rounds up to it.
  const LayoutObject& o = b.objects[size_t(unit(rng) * double(b.objects.size())) % b.objects.size()];
  PointF at{o.x, o.y};
  if (!o.points.empty()) at = o.points[size_t(unit(rng) * double(o.points.size())) % o.points.size()];
  else if (!o.strokes.empty() && !o.strokes[0].points.empty()) at = o.strokes[0].points[0];
  // The offset has a standard deviation of 3000 units, so most points fall near the element's
  // anchor but some land just outside its margin.
  std::normal_distribution<double> off(0, 3000);
  return {float(at.x + off(rng)), float(at.y + off(rng))};
}

double someZoom(std::mt19937& rng) {
  // This gives zooms from about 0.00016 to about 0.32, which makes the pick margin range from
  // roughly 19000 units down to about 11.
  std::uniform_real_distribution<double> exponent(-3.8, -0.5);  // beyond the whole board to closest view
  return std::pow(10.0, exponent(rng));
}

// Counts the points compared and how many of them hit an element in the reference scan.
struct Agreement {
  int points = 0;
  int hits = 0;
};

// Compares both picks at many points; returns how many hit anything.
Agreement compare(const Board& b, const PickIndex& index, std::mt19937& rng, int points, const char* state) {
  Agreement a;
  for (int i = 0; i < points; ++i) {
    const PointF p = somePoint(b, rng);
    const double zoom = someZoom(rng);
    const long expected = scanPick(b, p, zoom);
    const long got = pickElement(b, p, zoom, &index);
    ++a.points;
    if (expected >= 0) ++a.hits;
    // The comparison stops at the first disagreement, so the counts after a failure cover only the
    // points up to that one.
    if (got != expected) {
      ADD_FAILURE() << state << ": at (" << p.x << ", " << p.y << ") zoom " << zoom << " indexed " << got
                    << ", scan " << expected;
      return a;
    }
  }
  return a;
}

}  // namespace

TEST(PickIndex, SameAnswerAsTheScanInEveryBoardState) {
  // A multilayer board is needed so that the via rules and the inner-layer orders are exercised.
  Project project = gen::generateProject({.seed = 7, .objects = 4000, .boards = 1, .multilayer = true});
  Board& b = *project.active();
  ASSERT_TRUE(b.header.innerLayers);
  std::mt19937 rng(11);
  // Some thermal pads with the ground plane on, so that spokes widen bounds.
  for (size_t k = 0; k < b.objects.size(); k += 7)
    if (b.objects[k].isPadLike()) b.objects[k].thermal = 1;
  b.header.groundPlane = {1, 1, 1, 1, 1, 1, 1};
  // Elements without extent still count.
  b.objects.append(LayoutObject::makeCircle({50000, -50000}, 0, Layer::C1, 0));
  LayoutObject text;
  text.type = Kind::Text;
  text.layer = Layer::S1;
  b.objects.append(text);

  struct State {
    const char* what;
    std::uint8_t active;
    std::array<std::uint8_t, 7> visible;
    size_t selectEvery;  // 0: nothing selected
  };
  const State states[] = {
      {"all visible, active C1", Layer::C1, {1, 1, 1, 1, 1, 1, 1}, 0},
      {"all visible, active C2", Layer::C2, {1, 1, 1, 1, 1, 1, 1}, 0},
      {"inner active, copper C1 hidden", Layer::I1, {0, 1, 1, 1, 1, 1, 1}, 0},
      {"I2 active, silkscreen and C2 hidden", Layer::I2, {1, 0, 0, 1, 1, 0, 1}, 0},
      {"every copper layer hidden", Layer::S1, {0, 1, 0, 1, 0, 0, 1}, 0},
      {"many selected", Layer::C1, {1, 1, 1, 1, 1, 1, 1}, 13},
      {"one selected", Layer::C2, {1, 1, 1, 1, 1, 1, 1}, 100000},
  };
  int hits = 0;
  for (const State& s : states) {
    b.header.activeLayer = s.active;
    b.header.layerVisible = s.visible;
    for (size_t k = 0; k < b.objects.size(); ++k)
      b.objects[k].selected = s.selectEvery && (k + 3) % s.selectEvery == 0;
    // The index is rebuilt for each state, so fits must hold before the comparison.
    const PickIndex index(b);
    ASSERT_TRUE(index.fits(b)) << s.what;
    hits += compare(b, index, rng, 500, s.what).hits;
  }
  // This keeps the agreement from passing trivially: more than 1000 of the 3500 points must land
  // on an element.
  EXPECT_GT(hits, 1000);  // the points do land on elements

  // An index built before elements were appended or the active layer and
  // ground planes changed still gives the scan's answer.
  b.header.activeLayer = Layer::C1;
  b.header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
  // This index is built with C1 active and every layer visible.
  const PickIndex before(b);
  for (int i = 0; i < 50; ++i) {
    // The copies of every 31st element are appended unselected, so the old index knows nothing of
    // them.
    LayoutObject copy = b.objects[size_t(i) * 31];
    copy.selected = false;
    b.objects.append(copy);
  }
  compare(b, before, rng, 400, "elements appended");
  b.header.activeLayer = Layer::C2;
  // A changed active layer makes the index stop fitting, yet a pick given that index must still
  // match the scan.
  EXPECT_FALSE(before.fits(b));
  compare(b, before, rng, 300, "active layer changed");
  b.header.activeLayer = Layer::C1;
  b.header.groundPlane = {};
  EXPECT_FALSE(before.fits(b));
  compare(b, before, rng, 300, "ground planes off");
}

// A board that lost elements is not described by an older index.
TEST(PickIndex, NotUsedForAnotherBoardOrFewerElements) {
  Project project = gen::generateProject({.seed = 3, .objects = 200, .boards = 2});
  Board& b = *project.boards[0];
  const PickIndex index(b);
  EXPECT_TRUE(index.fits(b));
  // An index built for one board does not fit the other board of the same project.
  EXPECT_FALSE(index.fits(*project.boards[1]));
  b.objects.erase(0);
  // Erasing any element makes an older index stop fitting.
  EXPECT_FALSE(index.fits(b));
  std::mt19937 rng(5);
  compare(b, index, rng, 300, "element removed");
}

// An element whose hit rectangle is empty (a track of negative width) may
// still be reached by the grown hit area at a coarse zoom.
TEST(PickIndex, ElementsWithEmptyRectangles) {
  Project project = gen::generateProject({.seed = 5, .objects = 300, .boards = 1});
  Board& b = *project.active();
  b.header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
  // Each track has both vertices at one point, and its negative width shrinks the bounds; at
  // -200000 the rectangle is empty.
  for (std::int32_t width : {-2000, -20000, -200000}) {
    LayoutObject t = LayoutObject::makeTrack(width, Layer::C1);
    t.clearance = 0;
    t.points = {{400000, -400000}, {400000, -400000}};
    b.objects.append(t);
  }
  const GeometryContext context = GeometryContext::forBoard(b.header);
  const Rect r = clearanceBounds(b.objects.back(), context);
  ASSERT_TRUE(r.minX > r.maxX || r.minY > r.maxY);
  const PickIndex index(b);
  std::mt19937 rng(2);
  std::normal_distribution<double> off(0, 30000);
  int onTrack = 0;
  for (int i = 0; i < 1500; ++i) {
    // The points are scattered with a standard deviation of 30000 around the point where the three
    // tracks sit.
    const PointF p{float(400000 + off(rng)), float(-400000 + off(rng))};
    const double zoom = someZoom(rng);
    const long expected = scanPick(b, p, zoom);
    // The three appended tracks are the last three indices, so this counts picks that land on one
    // of them.
    if (expected >= long(b.objects.size()) - 3) ++onTrack;
    ASSERT_EQ(pickElement(b, p, zoom, &index), expected) << p.x << ", " << p.y << " zoom " << zoom;
  }
  EXPECT_GT(onTrack, 0);
}
