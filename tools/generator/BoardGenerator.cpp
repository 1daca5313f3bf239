// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/BoardGenerator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "generator/Footprints.h"
#include "generator/Rng.h"
#include "model/TextStrokes.h"
#include "model/BoardOps.h"
#include "model/PadShape.h"

namespace tracora::gen {

namespace {

// Fills one board with a target number of objects, driven by a seeded generator. run() works in a
// fixed order: planHeader sizes a grid of placement cells from the target, then come the outline,
// the extras (only from 80 objects up) and one component per cell. Each component is linked to its
// left and upper neighbours, and stitching vias use up what is left. remaining() is the shared
// budget that every stage checks, so later stages get whatever earlier ones left. generateProject
// splits one object count over several boards and seeds each board differently. Coordinates use
// 10000 units per millimetre, with y running negative from the top edge downwards.
constexpr double kMm = 10000.0;
// One placement cell per component: room for the largest footprint with
// its texts, and for the tracks between neighbours.
constexpr double kCellW = 20 * kMm;
// Cells are 20 by 16 mm, so the grid is wider than tall per cell; planHeader balances the column
// count against this ratio.
constexpr double kCellH = 16 * kMm;
constexpr double kMargin = 8 * kMm;
// Objects a cell gets on average (component, texts, links); the grid is
// sized a little generously so the budget, not the grid, ends a board.
constexpr double kObjectsPerCell = 9.0;
// Below this target the budget is too small for the fixed extras (18 objects, 20 with inner
// layers), which addExtras adds without checking remaining().
constexpr size_t kExtrasFrom = 80;  // smaller boards skip zones, logo and holes

// A placed pin that links can connect to: centre is the pad position, or for an SMD the middle
// between its corners 0 and 2.
struct PinRef {
  ObjectId id;
  PointF centre;
  std::uint8_t kind;   // Kind::Pad or Kind::Smd
  std::uint8_t layer;
};

class BoardFiller {
 public:
  BoardFiller(Board& board, size_t target, std::uint32_t seed, bool multilayer)
      : board_(board), target_(target), rng_(seed), multilayer_(multilayer) {}

  void run() {
    board_.objects.clear();
    board_.objects.reserve(target_);
    planHeader();
    addOutline();
    if (target_ >= kExtrasFrom) addExtras();
    placeComponents();
    fillWithVias();
  }

 private:
  // Clamped so it returns 0 instead of wrapping once the board holds the target or more.
  size_t remaining() const { return target_ - std::min(target_, board_.objects.size()); }
  LayoutObject& add(LayoutObject o) { return board_.objects.append(std::move(o)); }
  PointF point(double x, double y) const { return {float(x), float(y)}; }

  // --- header ---

  void planHeader() {
    // Example: target 900 gives 100 cells, cols = ceil(sqrt(100*16/20)) = 9, rows = ceil(100/9) =
    // 12, so the board is 9*20+16 by 12*16+16 mm and 108 cells cover the 100 needed.
    const double cells = std::max(1.0, std::ceil(double(target_) / kObjectsPerCell));
    cols_ = std::max(1, int(std::ceil(std::sqrt(cells * kCellH / kCellW))));
    rows_ = std::max(1, int(std::ceil(cells / cols_)));
    const auto w = std::int32_t(cols_ * kCellW + 2 * kMargin);
    const auto h = std::int32_t(rows_ * kCellH + 2 * kMargin);
    BoardHeader hd = BoardHeader::forSize(w, h, rng_.chance(30));
    // Plane flags are indexed by layer minus one; the bottom always gets a plane and the top gets
    // one half the time.
    hd.groundPlane[Layer::C2 - 1] = 1;
    hd.groundPlane[Layer::C1 - 1] = rng_.chance(50) ? 1 : 0;
    hd.innerLayers = multilayer_ ? 1 : 0;
    if (multilayer_) hd.groundPlane[Layer::I1 - 1] = 1;
    // Inner layers are shown only when the board has them (innerLayers is 0 or 1).
    hd.layerVisible[Layer::I1 - 1] = hd.layerVisible[Layer::I2 - 1] = hd.innerLayers;
    hd.grid = rng_.chance(50) ? 12700 : 6350;
    hd.zoom = 0.0005 + 0.0001 * rng_.below(10);
    hd.scrollX = std::int32_t(rng_.below(200));
    hd.scrollY = std::int32_t(rng_.below(200));
    hd.activeLayer = rng_.chance(50) ? Layer::C1 : Layer::C2;
    board_.header = hd;
  }

  double width() const { return board_.header.width; }
  double height() const { return board_.header.height; }

  // --- board furniture ---

  void addOutline() {
    if (!remaining()) return;
    // The outline repeats its first corner to close the rectangle from (0,0) to (width,-height).
    LayoutObject o = LayoutObject::makeTrack(0, Layer::O);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {width(), 0.0}, {width(), -height()}, {0.0, -height()}, {0.0, 0.0}})
      o.addPoint(point(x, y));
    o.name = "Outline";
    add(std::move(o));
  }

  LayoutObject rectZone(std::uint8_t layer, double x0, double y0, double x1, double y1, std::int32_t w) {
    LayoutObject z = LayoutObject::makeZone(w, layer);
    z.clearance = kDefaultClearance;
    z.addPoint(point(x0, y0));
    z.addPoint(point(x1, y0));
    z.addPoint(point(x1, y1));
    z.addPoint(point(x0, y1));
    return z;
  }

  // Strokes are generated before the text is stored; the returned reference lets callers set
  // groups after the text has been added.
  LayoutObject& addText(std::string s, PointF pos, std::uint8_t layer, double heightMm, int rotation,
                        bool mirror = false) {
    LayoutObject t = LayoutObject::makeText(pos, std::move(s), false, mirror, layer, 1, 1.0f,
                                            float(heightMm * kMm), rotation);
    t.clearance = kDefaultClearance;
    generateStrokes(t);
    return add(std::move(t));
  }

  void addExtras() {
    const double w = width(), h = height();
    // Ground pour over the whole board on the bottom, solid.
    LayoutObject ground = rectZone(Layer::C2, kMm, -kMm, w - kMm, -h + kMm, 3000);
    ground.name = "GND";
    add(std::move(ground));
    // A hatched area with its own grid on top.
    LayoutObject hatch = rectZone(Layer::C1, 2 * kMm, -h + 2 * kMm, 2 * kMm + w / 4, -h + 2 * kMm + h / 5, 4000);
    hatch.thermal = 1;
    hatch.hatchAuto = 0;
    hatch.spokePercent = 15000;
    add(std::move(hatch));
    // Keep-out under a mounting hole, a hexagon.
    LayoutObject keepOut = LayoutObject::makeZone(2000, Layer::C1);
    keepOut.cutout = 1;
    keepOut.clearance = kDefaultClearance;
    const PointF kc = point(w - 4 * kMm, -4 * kMm);
    // Six vertices 3 mm from kc, each turned 60 degrees further, form the hexagon.
    for (int i = 0; i < 6; ++i) keepOut.addPoint(rotatePoint(point(kc.x + 3 * kMm, kc.y), kc, 60.0 * i));
    add(std::move(keepOut));
    // Solder-mask openings without copper on both sides.
    for (std::uint8_t layer : {Layer::C1, Layer::C2}) {
      LayoutObject mask = rectZone(layer, w / 2, -2 * kMm, w / 2 + 6 * kMm, -4 * kMm, 1000);
      mask.maskOnly = 1;
      add(std::move(mask));
    }
    if (multilayer_) {
      add(rectZone(Layer::I1, kMm, -kMm, w - kMm, -h + kMm, 3000));
      LayoutObject inner = rectZone(Layer::I2, w / 3, -h / 3, 2 * w / 3, -2 * h / 3, 2000);
      inner.thermal = 1;  // hatched, grid following the outline width
      add(std::move(inner));
    }
    // Mounting holes in the corners: bare holes.
    for (auto [x, y] : {std::pair{4 * kMm, -4 * kMm}, {w - 4 * kMm, -4 * kMm}, {4 * kMm, -h + 4 * kMm},
                        {w - 4 * kMm, -h + 4 * kMm}}) {
      LayoutObject hole = LayoutObject::makePad(point(x, y), Layer::C2, 1, float(1.6 * kMm), float(1.6 * kMm));
      hole.clearance = 10000;
      hole.name = "Mounting hole";
      add(std::move(hole));
    }
    // Fiducials: filled copper discs with a mask opening.
    for (auto [x, y] : {std::pair{7 * kMm, -2.5 * kMm}, {w - 7 * kMm, -h + 2.5 * kMm}}) {
      LayoutObject f = LayoutObject::makeCircle(point(x, y), float(0.5 * kMm), Layer::C1, 0.0f);
      f.option = 1;
      f.solderMask = 1;
      f.clearance = 10000;
      add(std::move(f));
    }
    addLogo();
    // Plain texts: on the bottom silkscreen and in bottom copper, mirrored;
    // one turned.
    addText("BOTTOM", point(w - 12 * kMm, -h + 1.2 * kMm), Layer::S2, 1.5, 0, true);
    addText("REV 1.0", point(w - 2 * kMm, -h / 2), Layer::C2, 1.2, 90, true);
    // A cut-out ring on copper: no ground plane inside an antenna circle.
    LayoutObject ring = LayoutObject::makeCircle(point(w / 2, -h + 6 * kMm), float(4 * kMm), Layer::C1,
                                                 float(3.5 * kMm));
    ring.cutout = 1;
    ring.clearance = kDefaultClearance;
    add(std::move(ring));
  }

  // Logo: ring, arc, text and underline as one group; the text and its
  // underline form an inner group of their own.
  void addLogo() {
    // Both ids come from one counter, so on a fresh filler inner is 1 and outer is 2.
    const std::int32_t inner = nextGroup_++, outer = nextGroup_++;
    const PointF c = point(5 * kMm, -height() / 2);
    LayoutObject ring = LayoutObject::makeCircle(c, float(2.5 * kMm), Layer::S1, float(2.2 * kMm));
    ring.groups = {outer};
    ring.clearance = kDefaultClearance;
    add(std::move(ring));
    LayoutObject arc = LayoutObject::makeCircle(c, float(1.8 * kMm), Layer::S1, float(1.5 * kMm));
    arc.spokes = 30000;
    arc.width = 150000;
    arc.groups = {outer};
    arc.clearance = kDefaultClearance;
    add(std::move(arc));
    // The text is added first and grouped through the returned reference; ring and arc belong only
    // to the outer group.
    LayoutObject& text = addText("TRACORA", point(c.x - 1.5 * kMm, c.y - 4.5 * kMm), Layer::S1, 1.0, 0);
    text.groups = {inner, outer};
    LayoutObject line = LayoutObject::makeTrack(1500, Layer::S1);
    line.addPoint(point(c.x - 1.5 * kMm, c.y - 4.8 * kMm));
    line.addPoint(point(c.x + 6 * kMm, c.y - 4.8 * kMm));
    line.form = 3;  // flat both ends
    line.groups = {inner, outer};
    add(std::move(line));
  }

  // --- components ---

  static constexpr FootprintKind kMix[] = {
      FootprintKind::Chip,  FootprintKind::Chip, FootprintKind::Chip,      FootprintKind::AxialResistor,
      FootprintKind::Soic,  FootprintKind::Dip,  FootprintKind::RadialCap, FootprintKind::To92,
      FootprintKind::Header, FootprintKind::Qfp, FootprintKind::Terminal,  FootprintKind::Chip,
  };

  void placeComponents() {
    // One pin list per cell, indexed row*cols+col, so link() can find the neighbouring cells by
    // index.
    pins_.assign(size_t(rows_) * size_t(cols_), {});
    for (int r = 0; r < rows_; ++r) {
      for (int col = 0; col < cols_; ++col) {
        // Placement stops for the whole grid, not just this cell, once fewer than 6 objects
        // remain.
        if (remaining() < 6) return;  // the smallest part with its texts
        const PointF centre =
            point(kMargin + (col + 0.5) * kCellW, -(kMargin + (r + 0.5) * kCellH));
        // A cell whose part did not fit keeps an empty pin list, and link() then skips it.
        if (!placeComponent(centre, size_t(r) * size_t(cols_) + size_t(col))) continue;
        const size_t cell = size_t(r) * size_t(cols_) + size_t(col);
        // Only the left and upper neighbours are linked; both were visited earlier in row-major
        // order.
        if (col > 0) link(cell, cell - 1);
        if (r > 0) link(cell, cell - size_t(cols_));
      }
    }
  }

  // Rotation of the part, if its box with texts still fits the cell.
  double chooseRotation(const Footprint& fp, double textRoom) {
    // Repeated entries weight the draw: 0 comes up 3 times in 8, 90 twice, and 45 only survives
    // for U and C parts.
    static constexpr double kAngles[] = {0, 0, 0, 90, 180, 270, 90, 45};
    double a = rng_.pick(kAngles);
    if (a == 45 && fp.prefix != "U" && fp.prefix != "C") a = 0;
    const double w = 2 * fp.halfWidth, h = 2 * fp.halfHeight + textRoom;
    const double rad = a * M_PI / 180.0;
    // Bounding box of the turned box. Example: a 10 by 6 mm box at 45 degrees needs about 11.3 by
    // 11.3 mm, which fits a 19 by 15 mm allowance; anything that does not fit falls back to 0
    // without a second check.
    const double rw = std::fabs(w * std::cos(rad)) + std::fabs(h * std::sin(rad));
    const double rh = std::fabs(w * std::sin(rad)) + std::fabs(h * std::cos(rad));
    return rw <= kCellW - kMm && rh <= kCellH - kMm ? a : 0;
  }

  bool placeComponent(PointF centre, size_t cell) {
    Side side{rng_.chance(15)};
    FootprintKind kind = rng_.pick(kMix);
    Footprint fp = buildFootprint(kind, centre, side, rng_, board_.header.groundPlane);
    // The 2 counts the id and value texts; a Chip is tried next, and if even that does not fit the
    // cell stays empty.
    if (fp.objects.size() + 2 > remaining()) {
      fp = buildFootprint(FootprintKind::Chip, centre, side, rng_, board_.header.groundPlane);
      if (fp.objects.size() + 2 > remaining()) return false;
    }
    const std::uint16_t number = nextComponent_++;
    // Each prefix counts on its own: the first R becomes R1, the next R2.
    const std::string refdes = fp.prefix + std::to_string(++refCounters_[fp.prefix]);

    // ID text above the body, value text below; both on the part's side.
    const double textH = 1.2 + 0.1 * rng_.below(4);
    const double gap = 0.6 * kMm;
    auto makeCompText = [&](const std::string& s, double y, std::uint8_t form) {
      // One draw per statement: argument order is unspecified.
      const int style = rng_.below(3);
      const int weight = rng_.below(3);
      LayoutObject t = LayoutObject::makeText(point(centre.x - fp.halfWidth, y), s, false, side.bottom,
                                              side.silkLayer(), style, float(weight), float(textH * kMm), 0);
      t.form = form;
      t.clearance = kDefaultClearance;
      return t;
    };
    // The id sits a gap beyond the top half-height; the value goes below by the gap plus its own
    // height.
    LayoutObject id = makeCompText(refdes, centre.y + fp.halfHeight + gap, 1);
    LayoutObject value = makeCompText(fp.value, centre.y - fp.halfHeight - gap - textH * kMm, 2);
    if (rng_.chance(5)) id.option = 0;      // hidden
    if (rng_.chance(15)) value.option = 0;  // hidden

    // The room reserved for the texts is both texts plus both gaps.
    const double angle = chooseRotation(fp, 2 * (gap + textH * kMm));
    ComponentData& data = id.componentData();
    data.package = fp.package;
    data.usePickPlace = rng_.chance(80) ? 1 : 0;
    // Bottom-side parts store the mirrored angle: 90 becomes 270, and 0 stays 0 through fmod.
    data.pnpRotation = side.bottom ? std::fmod(360.0 - angle, 360.0) : angle;
    data.pnpCenterMode = std::uint8_t(rng_.below(3));
    if (rng_.chance(20)) {
      // Subtracting 2 centres the random offset on zero in steps of 2500.
      data.pnpOffsetX = float(2500 * (rng_.below(5) - 2));
      data.pnpOffsetY = float(2500 * (rng_.below(5) - 2));
    }
    static constexpr const char* kComments[] = {"", "", "", "1%", "X7R", "DNP", "Reichelt"};
    data.comment = rng_.pick(kComments);

    std::vector<PinRef>& pins = pins_[cell];
    // The first pinCount objects of a footprint are its pins; only those are recorded as link
    // targets.
    for (size_t i = 0; i < fp.objects.size(); ++i) {
      LayoutObject& o = fp.objects[i];
      turnObject(o, centre, angle);
      o.component = number;
      LayoutObject& placed = add(std::move(o));
      if (i < fp.pinCount) {
        // Centres are read from the stored object after turning, so they match the rotated
        // positions.
        const PointF pc = placed.type == Kind::Smd ? midpoint(placed.points[0], placed.points[2])
                                                   : PointF{placed.x, placed.y};
        pins.push_back({placed.id(), pc, placed.type, placed.layer});
      }
    }
    // The texts are added after the part's objects, carry the same component number, and get their
    // strokes only after turning.
    for (LayoutObject* t : {&id, &value}) {
      turnObject(*t, centre, angle);
      t->component = number;
      generateStrokes(*t);
      add(std::move(*t));
    }
    return true;
  }

  // Computed in double to avoid float loss on large coordinates.
  static PointF midpoint(PointF p, PointF q) {
    return {float(double(p.x) + (double(q.x) - p.x) * 0.5), float(double(p.y) + (double(q.y) - p.y) * 0.5)};
  }

  // --- connections between neighbouring parts ---

  LayoutObject* object(ObjectId id) { return board_.objects.find(id); }

  // Records the connection on both pads and adds no objects, so it needs no budget check.
  void rubberband(const PinRef& a, const PinRef& b) {
    object(a.id)->connections.push_back(b.id);
    object(b.id)->connections.push_back(a.id);
  }

  // A 45-degree dog-leg from p to q: straight first, diagonal last.
  static std::vector<PointF> dogLeg(PointF p, PointF q) {
    // Example: p=(0,0), q=(10,4): |dx| wins, so the bend is (6,0), and the track runs straight to
    // the bend and then diagonally to q.
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    PointF bend;
    if (std::fabs(dx) >= std::fabs(dy))
      bend = {float(q.x - std::copysign(std::fabs(dy), dx)), p.y};
    else
      bend = {p.x, float(q.y - std::copysign(std::fabs(dx), dy))};
    std::vector<PointF> pts{p};
    // A bend equal to an end point, as on a purely straight or diagonal run, is dropped so the
    // track has two points.
    if (!(bend == p) && !(bend == q)) pts.push_back(bend);
    pts.push_back(q);
    return pts;
  }

  LayoutObject makeTrackThrough(const std::vector<PointF>& pts, std::uint8_t layer) {
    // The repeated 4000 makes that width twice as likely as the others.
    static constexpr std::int32_t kWidths[] = {3000, 4000, 4000, 6000, 8000};
    LayoutObject t = LayoutObject::makeTrack(rng_.pick(kWidths), layer);
    t.clearance = rng_.chance(80) ? kDefaultClearance : 6000;
    const int caps = rng_.below(20);
    // A draw of 0 to 2 sets form 1 to 3; other draws keep the default form.
    if (caps < 3) t.form = std::uint8_t(caps + 1);  // some flat ends
    t.points = pts;
    return t;
  }

  LayoutObject makeVia(PointF at, std::uint8_t layer) {
    LayoutObject v = LayoutObject::makePad(at, layer, 1, 1500.0f, 3500.0f);
    v.via = 1;
    v.clearance = kDefaultClearance;
    return v;
  }

  void link(size_t cell, size_t other) {
    if (pins_[cell].empty() || pins_[other].empty()) return;
    // A random pin is taken from each cell, so repeated runs with the same seed pick the same pins
    // only if every earlier draw matches.
    const PinRef& a = pins_[cell][size_t(rng_.below(int(pins_[cell].size())))];
    const PinRef& b = pins_[other][size_t(rng_.below(int(pins_[other].size())))];
    // roll decides the result: below 20 nothing, 20 to 54 a rubberband, 55 and up a track, and 85
    // and up a track marked as autorouted.
    const int roll = rng_.below(100);
    if (roll < 20) return;
    if (roll < 55) {
      rubberband(a, b);
      return;
    }
    const std::vector<PointF> path = dogLeg(a.centre, b.centre);
    const bool bothSmd = a.kind == Kind::Smd && b.kind == Kind::Smd;
    // SMD pads on opposite layers cost three objects, so the whole via route is skipped when fewer
    // than three remain.
    if (bothSmd && a.layer != b.layer) {
      // Change sides through a via at the bend.
      if (remaining() < 3) return;
      // The via goes on the dog-leg bend, or at the midpoint when the path is a straight two-point
      // line.
      const PointF mid = path.size() == 3 ? path[1] : midpoint(a.centre, b.centre);
      add(makeTrackThrough({a.centre, mid}, a.layer));
      add(makeVia(mid, a.layer));
      add(makeTrackThrough({mid, b.centre}, b.layer));
      return;
    }
    if (remaining() < 1) return;
    // 0 means neither end is SMD; otherwise the SMD end's layer is used, with a preferred over b.
    std::uint8_t layer = a.kind == Kind::Smd ? a.layer : b.kind == Kind::Smd ? b.layer : 0;
    if (!layer) {
      // Through-hole to through-hole: any copper layer the board has.
      layer = multilayer_ && rng_.chance(30) ? (rng_.chance(50) ? Layer::I1 : Layer::I2)
                                             : (rng_.chance(50) ? Layer::C1 : Layer::C2);
    }
    LayoutObject t = makeTrackThrough(path, layer);
    if (roll >= 85) {
      // Laid by the autorouter in place of the rubberband between a and b.
      t.autorouted = 1;
      t.routeStart = a.id;
      t.routeEnd = b.id;
    }
    if (rng_.chance(5)) t.name = "VCC";
    add(std::move(t));
  }

  // --- exact count ---

  // Stitching vias along the edges, then across the board, until the
  // board holds exactly the target.
  void fillWithVias() {
    const double step = 2.54 * kMm;
    // Example: on a 200 mm wide board, perRow = floor(198/2.54) = 77 vias per row.
    const auto perRow = std::max<long>(1, long((width() - 2 * kMm) / step));
    for (long i = 0; remaining() > 0; ++i) {
      const long row = i / perRow, col = i % perRow;
      const double x = kMm + step / 2 + double(col) * step;
      // Even rows start 1.2 mm below the top edge and odd rows 1.2 mm above the bottom, so rows
      // 0,1,2,3 go top, bottom, then one pitch further in from each edge.
      const double y = row % 2 == 0 ? -(1.2 * kMm + double(row / 2) * step)
                                    : -(height() - 1.2 * kMm - double(row / 2) * step);
      // The loop ends only when remaining() reaches zero.
      add(makeVia(point(x, y), rng_.chance(50) ? Layer::C1 : Layer::C2));
    }
  }

  Board& board_;
  size_t target_;
  Rng rng_;
  bool multilayer_;
  // cols_ and rows_ are set by planHeader; placeComponents and pins_ depend on them.
  int cols_ = 1, rows_ = 1;
  std::uint16_t nextComponent_ = 1;
  std::int32_t nextGroup_ = 1;
  // Per-prefix counters that give each reference designator its number.
  std::map<std::string, int> refCounters_;
  // One pin list per grid cell, filled by placeComponent and read by link.
  std::vector<std::vector<PinRef>> pins_;
};

}  // namespace

void generateBoard(Board& board, std::size_t objects, std::uint32_t seed, bool multilayer) {
  BoardFiller(board, objects, seed, multilayer).run();
}

Project generateProject(const GeneratorOptions& opts) {
  Project project;
  const int boards = std::max(1, opts.boards);
  for (int i = 0; i < boards; ++i) {
    // The remainder goes to the first boards: 10 objects on 3 boards gives 4, 3 and 3.
    const size_t share = opts.objects / size_t(boards) + (size_t(i) < opts.objects % size_t(boards) ? 1 : 0);
    // With several boards only odd-indexed ones get inner layers; a single board gets them
    // whenever requested.
    const bool multilayer = opts.multilayer && (boards == 1 || i % 2 == 1);
    addBoard(project, "Board " + std::to_string(i + 1), 1600000, 1000000);
    // Each board gets its own seed from the option seed and its index, so boards in one project
    // differ.
    generateBoard(project.board(size_t(i)), share, opts.seed * 2654435761u + std::uint32_t(i) * 40503u, multilayer);
  }
  project.activeBoard = 0;
  project.info.title = "Generated project";
  project.info.author = "tracora-generate";
  project.info.company = "Tracora";
  project.info.comment = "Seed " + std::to_string(opts.seed) + "\r\nObjects " + std::to_string(opts.objects) +
                         " on " + std::to_string(boards) + " boards";
  return project;
}

}  // namespace tracora::gen
