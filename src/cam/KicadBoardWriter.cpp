// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/KicadBoardWriter.h"

#include <cmath>
#include <map>
#include <numbers>

#include "cam/ComponentExport.h"
#include "cam/KicadNets.h"
#include "cam/SExpressionWriter.h"
#include "checks/GroundPlane.h"
#include "checks/PlaneArea.h"
#include "model/Ansi.h"
#include "model/ComponentSide.h"
#include "model/GeometryPoints.h"
#include "model/PadShape.h"
#include "model/TextStrokes.h"

namespace tracora {

namespace {
// Pseudo layer codes of the mask graphics.
constexpr int kFrontMask = 100, kBackMask = 101;
}  // namespace

// Any code without a case lands on Cmts.User, including layers KiCad has no match for. The two
// mask pseudo codes are only produced by maskLayer.
const char* kicadLayerName(int layer) {
  switch (layer) {
    case Layer::C1: return "F.Cu";
    case Layer::C2: return "B.Cu";
    case Layer::I1: return "In1.Cu";
    case Layer::I2: return "In2.Cu";
    case Layer::S1: return "F.SilkS";
    case Layer::S2: return "B.SilkS";
    case Layer::O: return "Edge.Cuts";
    case kFrontMask: return "F.Mask";
    case kBackMask: return "B.Mask";
    default: return "Cmts.User";
  }
}

namespace {

// Radians to degrees, the inverse of the Gerber writer's factor.
constexpr double kDegrees = 180.0 / std::numbers::pi;
// The octagon as a chamfered square: each corner cut by 1 - 1/sqrt(2) of half the side.
constexpr double kOctagonChamfer = 0.292893;

// Board units to millimetres.
double mm(double units) { return units / kUnitsPerMm; }

// KiCad's frame: millimetres, y pointing down.
struct KPoint {
  double x = 0, y = 0;
};
// The y negation is the only change between board axes and KiCad's y-down axes.
KPoint boardPoint(PointD p) { return {mm(p.x), -mm(p.y)}; }

// Counter-clockwise degrees from +x in board axes, in the range (-180, 180].
double angleOf(PointF from, PointF to) { return std::atan2(double(to.y) - from.y, double(to.x) - from.x) * kDegrees; }
double length(PointF a, PointF b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }
// Maps into [0, 360), so -90 becomes 270. Results within 1e-9 of 0 or 360 snap to 0, so near-zero
// turns omit the angle field.
double normalised(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360;
  if (std::abs(a) < 1e-9 || std::abs(a - 360) < 1e-9) a = 0;
  return a;
}

// Object texts are stored as ANSI; KiCad gets UTF-8.
std::string utf8(const std::string& ansi) { return fromAnsi(ansi).toStdString(); }

// Where things go: on the board, or inside a footprint at `origin` turned by `angle`.
struct Frame {
  bool footprint = false;
  PointD origin;
  double angle = 0;  // counter-clockwise degrees
  // The point as KiCad stores it in this frame.
  KPoint at(PointD p) const {
    // The board frame only converts units. The footprint frame measures from the origin and undoes
    // the footprint's turn. Origin (0,0) with angle 90 maps (0,1000) to (mm(1000), 0).
    if (!footprint) return boardPoint(p);
    const double a = -angle / kDegrees, dx = p.x - origin.x, dy = p.y - origin.y;
    return {mm(std::cos(a) * dx - std::sin(a) * dy), -mm(std::sin(a) * dx + std::cos(a) * dy)};
  }
  KPoint at(PointF p) const { return at(toPointD(p)); }
  // The same head then becomes fp_line or gr_line, fp_poly or gr_poly, and so on.
  const char* prefix() const { return footprint ? "fp_" : "gr_"; }
};

class Writer {
 public:
  // Net names and per-object net codes are computed once and shared by every write below.
  explicit Writer(const Board& board) : board_(board), nets_(kicadNets(board)) {}

  // The order is header, layers, setup, the net table, then components, then loose objects. An
  // outline rectangle follows only when no loose object is on the outline layer, and planes come
  // last.
  KicadBoardFile run() {
    w_.open("kicad_pcb").leafWord("version", "20211014").leafWord("generator", "tracora");
    w_.open("general").leaf("thickness", 1.6).close();
    w_.open("paper").quoted("A4").close();
    writeLayers();
    // The board's origin is KiCad's origin of drill and placement files.
    const KPoint origin = boardPoint(PointD{double(board_.header.originX), double(board_.header.originY)});
    w_.open("setup").leaf("pad_to_mask_clearance", 0).leaf("aux_axis_origin", origin.x, origin.y).close();
    // Net codes are indices into nets_.names; every later net reference uses them.
    for (size_t code = 0; code < nets_.names.size(); ++code)
      w_.open("net").integer(long(code)).quoted(nets_.names[code]).close();

    const ObjectList& list = board_.objects;
    // Only objects with a nonzero component number are grouped. std::map writes components in
    // ascending number, each with its members in list order.
    std::map<int, std::vector<size_t>> components;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].component) components[list[i].component].push_back(i);
    for (const auto& [n, members] : components) writeComponent(members);

    const Frame board;
    // Only loose objects count here, because component members are skipped before this is updated.
    bool edge = false;
    int looseFootprint = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const LayoutObject& o = list[i];
      if (o.component) continue;
      edge = edge || o.layer == Layer::O;
      // Each loose pad gets a footprint of its own, numbered PAD1, PAD2 … in list order; vias stay
      // bare vias.
      if (o.isVia()) {
        writeVia(i);
      } else if (o.isPadLike()) {
        w_.open("footprint").quoted("Tracora:Pad").leafQuoted("layer", side(o.layer) == Layer::C2 ? "B.Cu" : "F.Cu");
        const PointD centre = o.type == Kind::Smd ? smdCentre(o) : toPointD(PointF{o.x, o.y});
        const KPoint c = boardPoint(centre);
        w_.leaf("at", c.x, c.y);
        // Angle 0 with the centre as origin puts the pad at (0,0) inside its footprint.
        Frame frame{true, centre, 0};
        writeLabel("reference", "PAD" + std::to_string(++looseFootprint), side(o.layer) == Layer::C2, frame, centre,
                   true);
        writeLabel("value", "", side(o.layer) == Layer::C2, frame, centre, true);
        writePad(i, frame);
        w_.close();
      } else {
        writeObject(i, board);
      }
    }
    // Without an outline the board's header size is drawn as Edge.Cuts.
    if (!edge) writeBoardRectangle();
    writePlanes();
    w_.close();
    KicadBoardFile file;
    file.text = w_.take();
    // One line per message, in the map's alphabetical order, such as "3 hatched zones written
    // solid".
    for (const auto& [what, count] : unmatched_) file.unmatched.push_back(std::to_string(count) + " " + what);
    return file;
  }

 private:
  // Counts each kind of object that could not be written as it is.
  void note(const std::string& what) { ++unmatched_[what]; }

  // Bottom copper and bottom silk count as the bottom side; every other layer is the top side.
  static int side(int layer) { return layer == Layer::C2 || layer == Layer::S2 ? Layer::C2 : Layer::C1; }

  // Fixed KiCad layer numbers. Inner layers are listed only when the header says the board has
  // them, matching layerExists.
  void writeLayers() {
    w_.open("layers");
    auto layer = [&](int number, const char* name, const char* kind) {
      w_.open("").integer(number).quoted(name).word(kind).close();
    };
    layer(0, "F.Cu", "signal");
    if (board_.header.innerLayers) {
      layer(1, "In1.Cu", "signal");
      layer(2, "In2.Cu", "signal");
    }
    layer(31, "B.Cu", "signal");
    layer(34, "B.Paste", "user");
    layer(35, "F.Paste", "user");
    layer(36, "B.SilkS", "user");
    layer(37, "F.SilkS", "user");
    layer(38, "B.Mask", "user");
    layer(39, "F.Mask", "user");
    layer(44, "Edge.Cuts", "user");
    layer(49, "F.Fab", "user");
    w_.close();
  }

  // Objects on inner layers of a board without them are left out by the callers.
  bool layerExists(int layer) const {
    return (layer != Layer::I1 && layer != Layer::I2) || board_.header.innerLayers;
  }

  // Pads name their net; tracks and vias give its code only.
  void netOf(size_t i) {
    // objectNet is indexed like board_.objects, and its codes index nets_.names.
    const int code = nets_.objectNet[i];
    w_.open("net").integer(code).quoted(nets_.names[size_t(code)]).close();
  }

  void writeComponent(const std::vector<size_t>& indices) {
    const ObjectList& list = board_.objects;
    std::vector<const LayoutObject*> members;
    for (size_t i : indices) members.push_back(&list[i]);
    // The side and the placement centre come from the members together; the centre becomes the
    // footprint origin.
    const bool top = isTopSide(members);
    double cx = 0, cy = 0;
    placementCentreOf(members, &cx, &cy);
    const LayoutObject* idText = nullptr;
    const LayoutObject* valueText = nullptr;
    for (const LayoutObject* o : members) {
      // Only the first ID text and the first value text are used.
      if (o->isIdText() && !idText) idText = o;
      if (o->isValueText() && !valueText) valueText = o;
    }
    // The rotation comes from the ID text's component data and is 0 without it.
    const double rotation = idText && idText->hasComponentData() ? idText->componentData().pnpRotation : 0;
    const std::string reference = idText ? utf8(idText->text) : std::string();
    // Without package data the reference names the footprint, which may leave just "Tracora:".
    const std::string package =
        idText && idText->hasComponentData() && !idText->componentData().package.empty()
            ? utf8(idText->componentData().package)
            : reference;
    w_.open("footprint").quoted("Tracora:" + package).leafQuoted("layer", top ? "F.Cu" : "B.Cu");
    const Frame frame{true, {cx, cy}, normalised(rotation)};
    const KPoint at = boardPoint(frame.origin);
    w_.open("at").number(at.x).number(at.y);
    // A zero angle is left out, as KiCad allows.
    if (frame.angle != 0) w_.number(frame.angle);
    w_.close();
    // KiCad footprints carry reference and value fields, so missing ones get empty hidden
    // placeholders at the origin.
    if (!idText) writeLabel("reference", "", !top, frame, frame.origin, true);
    if (!valueText) writeLabel("value", "", !top, frame, frame.origin, true);
    for (size_t i : indices) {
      const LayoutObject& o = list[i];
      // Pads and other members share the component's frame.
      if (o.isPadLike())
        writePad(i, frame);
      else
        writeObject(i, frame);
    }
    w_.close();
  }

  void writeLabel(const char* role, const std::string& text, bool bottom, const Frame& frame, PointD place,
                  bool hidden) {
    const KPoint p = frame.at(place);
    w_.open("fp_text").word(role).quoted(text).leaf("at", p.x, p.y).leafQuoted("layer", bottom ? "B.SilkS" : "F.SilkS");
    if (hidden) w_.word("hide");
    w_.open("effects").open("font").leaf("size", 1, 1).leaf("thickness", 0.15).close();
    // Bottom-side labels are mirrored.
    if (bottom) w_.open("justify").word("mirror").close();
    w_.close().close();
  }

  void padLayers(const LayoutObject& o, bool through) {
    w_.open("layers");
    // Through pads go on all copper layers, and on both masks when they get a mask opening. Other
    // pads name only their own copper layer. Their mask, and paste for SMD pads, is the front one
    // on C1 and the back one otherwise.
    if (through) {
      w_.quoted("*.Cu");
      if (o.getsSolderMaskOpening()) w_.quoted("*.Mask");
    } else {
      w_.quoted(kicadLayerName(o.layer));
      if (o.getsSolderMaskOpening()) {
        w_.quoted(o.layer == Layer::C1 ? "F.Mask" : "B.Mask");
        if (o.type == Kind::Smd) w_.quoted(o.layer == Layer::C1 ? "F.Paste" : "B.Paste");
      }
    }
    w_.close();
  }

  // A slot is KiCad's oval drill, which lies along one of its pad's axes.
  void writeSlot(const LayoutObject& o, double padAngle) {
    // size2 is the hole radius. Slot (1000,0) with size2 = 500 gives along = 3000 and across =
    // 1000.
    const double along = 2.0 * std::hypot(double(o.slot.x), double(o.slot.y)) + 2.0 * o.size2;
    const double across = 2.0 * o.size2;
    // The slot's direction relative to the pad, folded to [0, 180). Only 0 and 90 fit KiCad's oval
    // drill; any other angle becomes a round hole across the slot, with a note.
    const double turn = std::fmod(normalised(angleOf(PointF{0, 0}, o.slot) - padAngle), 180.0);
    auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    if (near(turn, 0) || near(turn, 180)) {
      w_.open("drill").word("oval").number(mm(along)).number(mm(across)).close();
    } else if (near(turn, 90)) {
      w_.open("drill").word("oval").number(mm(across)).number(mm(along)).close();
    } else {
      note("slots across their pad's axes written as round holes");
      w_.leaf("drill", mm(across));
    }
  }

  // A pad: its shape from the stored points, so that size and turn are the pad's own.
  void writePad(size_t i, const Frame& frame) {
    const LayoutObject& o = board_.objects[i];
    // Pads off copper, or on inner layers the board lacks, are counted and skipped.
    if (!isCopperLayer(o.layer) || !layerExists(o.layer)) {
      note(o.type == Kind::Smd ? "SMD pads off copper left out" : "pads off copper left out");
      return;
    }
    const bool smd = o.type == Kind::Smd;
    const bool bareHole = !smd && o.isBareHole();
    PointD centre = smd ? smdCentre(o) : toPointD(PointF{o.x, o.y});
    std::string shape = "rect";
    double sx = 0, sy = 0, angle = 0, chamfer = 0;
    const double r = o.size1;
    // Rectangles take their sides from the first two edges and their angle from the first edge.
    if (smd || (!bareHole && (o.form == 3 || o.form == 6 || o.form == 9) && o.points.size() == 4)) {
      // Only SMD pads can reach this, since the other rectangle forms are required to have four
      // points.
      if (o.points.size() != 4) {
        note("SMD pads without corners left out");
        return;
      }
      sx = length(o.points[0], o.points[1]);
      sy = length(o.points[1], o.points[2]);
      angle = angleOf(o.points[0], o.points[1]);
      if (smd) centre = smdCentre(o);
    } else if (bareHole || o.form == 1 || o.points.size() < 2) {
      shape = "circle";
      sx = sy = bareHole ? 2.0 * o.size2 : 2 * r;
    } else if ((o.form == 4 || o.form == 7) && o.points.size() == 2) {
      shape = "oval";
      sx = length(o.points[0], o.points[1]) + 2 * r;
      sy = 2 * r;
      angle = angleOf(o.points[0], o.points[1]);
    } else {
      // Octagons: a square or oblong with its corners cut.
      shape = "roundrect";
      chamfer = kOctagonChamfer;
      sx = o.form == 5 ? 4 * r : 2 * r;
      sy = o.form == 8 ? 4 * r : 2 * r;
      angle = -padRotation(o);
    }
    // A round pad turns freely: it takes its slot's direction.
    const bool slotted = !smd && o.hasSlot();
    // Once a round pad takes the slot's angle, writeSlot sees a turn of 0 and writes an oval drill
    // along the slot.
    if (slotted && shape == "circle") angle = angleOf(PointF{0, 0}, o.slot);
    // Normalised here, so writeSlot and the "at" field use the same angle.
    angle = normalised(angle);
    const std::string number = o.name.empty() ? std::string() : utf8(o.name);
    w_.open("pad").quoted(number);
    w_.word(smd ? "smd" : bareHole ? "np_thru_hole" : "thru_hole");
    w_.word(shape);
    const KPoint p = frame.at(centre);
    w_.open("at").number(p.x).number(p.y);
    if (angle != 0) w_.number(angle);
    w_.close();
    w_.leaf("size", mm(sx), mm(sy));
    // Unslotted through pads get a round drill of twice size2; SMD pads get none.
    if (slotted) {
      writeSlot(o, angle);
    } else if (!smd) {
      w_.leaf("drill", mm(2.0 * o.size2));
    }
    padLayers(o, !smd && (o.isVia() || bareHole));
    if (chamfer > 0) {
      w_.leaf("roundrect_rratio", 0).leaf("chamfer_ratio", chamfer);
      w_.open("chamfer").word("top_left").word("top_right").word("bottom_left").word("bottom_right").close();
    }
    // Bare holes carry no net.
    if (!bareHole) netOf(i);
    w_.leaf("clearance", mm(o.clearance));
    if (o.thermal) {
      w_.leaf("zone_connect", 1);
      // Spoke widths use the same formulas as the Gerber thermal writer, and the gap is the pad's
      // clearance.
      const double spoke = smd ? std::min(o.size1, o.size2) / 3.0 / 100 * o.spokePercent
                               : o.size1 / 1.5 / 100 * o.spokePercent;
      w_.leaf("thermal_width", mm(spoke)).leaf("thermal_gap", mm(o.clearance));
    } else {
      w_.leaf("zone_connect", 0);
    }
    w_.close();
  }

  void writeVia(size_t i) {
    const LayoutObject& o = board_.objects[i];
    // Vias always span F.Cu to B.Cu, sized 2·size1 with a drill of 2·size2.
    if (o.form != 1) note("non-round vias written round");
    const KPoint c = boardPoint(toPointD(PointF{o.x, o.y}));
    w_.open("via").leaf("at", c.x, c.y).leaf("size", mm(2.0 * o.size1)).leaf("drill", mm(2.0 * o.size2));
    w_.open("layers").quoted("F.Cu").quoted("B.Cu").close();
    w_.leaf("net", nets_.objectNet[i]);
    w_.close();
  }

  void stroke(const char* head, const Frame& frame, PointF a, PointF b, int layer, double width) {
    const KPoint p = frame.at(a), q = frame.at(b);
    w_.open(std::string(frame.prefix()) + head).leaf("start", p.x, p.y).leaf("end", q.x, q.y);
    w_.leafQuoted("layer", kicadLayerName(layer)).leaf("width", mm(width)).close();
  }

  // Tracks, zones and circles on outer copper with their own opening in the
  // solder mask: the opening as a graphic on the mask layer (a pseudo layer
  // code for F.Mask / B.Mask). 0 for none.
  static int maskLayer(const LayoutObject& o) {
    // Pads get their mask through padLayers; this covers only other outer-copper objects with
    // solderMask set.
    if (!o.solderMask || o.isPadLike() || !isOuterCopperLayer(o.layer)) return 0;
    return o.layer == Layer::C1 ? kFrontMask : kBackMask;
  }

  void writeObject(size_t i, const Frame& frame) {
    const LayoutObject& o = board_.objects[i];
    // Every object kind passes this check first, even in footprints.
    if (!layerExists(o.layer)) {
      note("objects on inner layers of a board without them left out");
      return;
    }
    switch (o.type) {
      case Kind::Track: return writeTrack(i, frame);
      case Kind::Zone: return writeZone(i, frame);
      case Kind::Circle: return writeCircle(i, frame);
      case Kind::Text: return writeText(i, frame);
      default: note("objects of unknown kind left out");
    }
  }

  void writeTrack(size_t i, const Frame& frame) {
    const LayoutObject& o = board_.objects[i];
    if (o.points.size() < 2) {
      note("tracks of fewer than two points left out");
      return;
    }
    // Either of the two low form bits set triggers the note; every end is written round.
    if (o.form & 3) note("flat track ends written round");
    const bool copper = isCopperLayer(o.layer);
    const int mask = maskLayer(o);
    // For each segment the mask copy comes first. Then non-copper segments become graphic lines in
    // the frame, and copper ones become segments with the object's net.
    for (size_t k = 0; k + 1 < o.points.size(); ++k) {
      if (mask) stroke("line", frame, o.points[k], o.points[k + 1], mask, o.width);
      if (!copper) {
        stroke("line", frame, o.points[k], o.points[k + 1], o.layer, o.width);
        continue;
      }
      // Copper segments always use board coordinates, even for component members, since segments
      // are board items.
      const KPoint p = boardPoint(toPointD(o.points[k])), q = boardPoint(toPointD(o.points[k + 1]));
      w_.open("segment").leaf("start", p.x, p.y).leaf("end", q.x, q.y).leaf("width", mm(o.width));
      w_.leafQuoted("layer", kicadLayerName(o.layer)).leaf("net", nets_.objectNet[i]).close();
    }
  }

  void points(const Frame& frame, const std::vector<PointF>& pts) {
    w_.open("pts");
    for (PointF p : pts) {
      const KPoint k = frame.at(p);
      w_.leaf("xy", k.x, k.y);
    }
    w_.close();
  }

  void writeZone(size_t i, const Frame& frame) {
    const LayoutObject& o = board_.objects[i];
    if (o.points.size() < 3) {
      note("zones of fewer than three points left out");
      return;
    }
    // Mask-only zones go to F.Mask on C1 and to B.Mask otherwise. Outline-layer polygons stay
    // unfilled.
    if (!isCopperLayer(o.layer) || o.isMaskOnlyZone()) {
      const int layer = o.isMaskOnlyZone() ? -1 : o.layer;
      w_.open(std::string(frame.prefix()) + "poly");
      points(frame, o.points);
      w_.leafQuoted("layer", layer < 0 ? (o.layer == Layer::C1 ? "F.Mask" : "B.Mask") : kicadLayerName(layer));
      w_.leaf("width", mm(o.width)).leafWord("fill", o.layer == Layer::O ? "none" : "solid").close();
      return;
    }
    // A copper zone with its own mask opening also gets a solid polygon on the mask layer.
    if (const int mask = maskLayer(o)) {
      w_.open(std::string(frame.prefix()) + "poly");
      points(frame, o.points);
      w_.leafQuoted("layer", kicadLayerName(mask)).leaf("width", mm(o.width)).leafWord("fill", "solid").close();
    }
    if (o.hatched() && !o.cutout) note("hatched zones written solid");
    const Frame board;
    // Cutouts get net 0 and become keepouts below.
    const int net = o.cutout ? 0 : nets_.objectNet[i];
    w_.open("zone").leaf("net", net).leafQuoted("net_name", nets_.names[size_t(net)]);
    w_.leafQuoted("layer", kicadLayerName(o.layer)).leafWord("hatch", "edge 0.508");
    w_.leaf("priority", 1);
    w_.open("connect_pads").word("yes").leaf("clearance", mm(o.clearance)).close();
    // Keeps min_thickness positive even for a zone width of 0.
    w_.leaf("min_thickness", std::max(0.01, mm(o.width)));
    if (o.cutout) {
      w_.open("keepout").leafWord("tracks", "not_allowed").leafWord("vias", "not_allowed");
      w_.leafWord("pads", "allowed").leafWord("copperpour", "not_allowed").leafWord("footprints", "allowed").close();
    }
    w_.open("fill");
    if (!o.cutout) w_.word("yes");
    w_.leaf("thermal_gap", 0.5).leaf("thermal_bridge_width", 0.5).close();
    w_.open("polygon");
    // Zones are board items, so their points use the board frame even inside a footprint; frame is
    // unused here.
    points(board, o.points);
    w_.close();
    if (!o.cutout) {
      w_.open("filled_polygon").leafQuoted("layer", kicadLayerName(o.layer));
      points(board, o.points);
      w_.close();
    }
    w_.close();
    (void)frame;
  }

  void writeCircle(size_t i, const Frame& frame) {
    const LayoutObject& o = board_.objects[i];
    // size1 = 5000 and size2 = 3000 give radius 4000 and width 2000, the ring the Gerber writer
    // draws.
    const double radius = (double(o.size1) + o.size2) / 2, width = double(o.size1) - o.size2;
    // Only exactly equal angles count as full here, unlike the 0.1° tolerance in the Gerber
    // writer.
    const bool full = o.startAngle() == o.stopAngle();
    const bool copper = isCopperLayer(o.layer);
    if (full || o.filled()) {
      if (copper) note("copper circles and discs written as graphics without a net");
      const KPoint c = frame.at(PointF{o.x, o.y});
      // A disc is a circle of radius size1/2 stroked size1 wide, so it is filled from the centre
      // out to size1.
      const KPoint e = frame.at(pointOnCircle(o, o.filled() ? o.size1 / 2.0 : radius, 0));
      w_.open(std::string(frame.prefix()) + "circle").leaf("center", c.x, c.y).leaf("end", e.x, e.y);
      w_.leafQuoted("layer", kicadLayerName(o.layer)).leaf("width", mm(o.filled() ? o.size1 : width));
      w_.leafWord("fill", o.filled() ? "solid" : "none").close();
      return;
    }
    const double start = o.startAngle() / 1000.0;
    // The sweep runs counter-clockwise in (0, 360]. Start 350000 with stop 10000 gives start 350
    // and sweep 20, with the midpoint at 360.
    double sweep = std::fmod(o.stopAngle() / 1000.0 - start, 360.0);
    if (sweep <= 0) sweep += 360;
    const PointD a = pointOnCircle(o, radius, start), m = pointOnCircle(o, radius, start + sweep / 2),
                 b = pointOnCircle(o, radius, start + sweep);
    if (copper && frame.footprint) note("copper arcs of components written as graphics without a net");
    // Copper arcs outside components become arc tracks in board coordinates, with their net;
    // inside components they are graphics.
    const bool track = copper && !frame.footprint;
    const Frame& f = track ? Frame{} : frame;
    const KPoint p = f.at(a), q = f.at(m), r = f.at(b);
    w_.open(track ? std::string("arc") : std::string(frame.prefix()) + "arc");
    w_.leaf("start", p.x, p.y).leaf("mid", q.x, q.y).leaf("end", r.x, r.y);
    if (track) {
      w_.leaf("width", mm(width)).leafQuoted("layer", kicadLayerName(o.layer)).leaf("net", nets_.objectNet[i]);
    } else {
      w_.leafQuoted("layer", kicadLayerName(o.layer)).leaf("width", mm(width));
    }
    w_.close();
  }

  void writeText(size_t i, const Frame& frame) {
    const LayoutObject& o = board_.objects[i];
    // Texts on the outline layer are counted and skipped.
    if (o.layer == Layer::O) {
      note("texts on the board outline left out");
      return;
    }
    if (o.mirrorVertical()) note("upside-down mirrored texts written unmirrored");
    const StrokeMetrics metrics = strokeMetrics(o);
    const bool bottom = o.layer == Layer::C2 || o.layer == Layer::S2;
    // KiCad shows bottom-layer texts mirrored. A bottom text without the horizontal flag is
    // therefore marked mirrored, and a flagged one is not.
    const bool mirrored = o.mirrorHorizontal() != bottom;
    const std::string text = utf8(o.text);
    const KPoint p = frame.at(PointF{o.x, o.y});
    const double angle = normalised(o.textRotation());
    // Component texts keep their role; other footprint texts are "user" texts.
    if (frame.footprint)
      w_.open("fp_text").word(o.isIdText() ? "reference" : o.isValueText() ? "value" : "user");
    else
      w_.open("gr_text");
    w_.quoted(text);
    w_.open("at").number(p.x).number(p.y);
    if (angle != 0) w_.number(angle);
    w_.close();
    w_.leafQuoted("layer", kicadLayerName(o.layer));
    if (o.isHiddenComponentText()) w_.word("hide");
    const double height = mm(o.size1);
    // The width is derived from the height through the stroke style factor, scaled by 1 / 1.2.
    w_.open("effects").open("font").leaf("size", height, height * metrics.styleFactor / 1.2);
    w_.leaf("thickness", mm(metrics.strokeWidth)).close();
    // Anchored at the left and bottom.
    w_.open("justify").word("left").word("bottom");
    if (mirrored) w_.word("mirror");
    w_.close().close().close();
  }

  void writeBoardRectangle() {
    const Frame board;
    // The rectangle spans (0,0) to (width, -height) in board units, which boardPoint flips to
    // positive KiCad y. It is drawn with a 1000-unit pen.
    const float w = float(board_.header.width), h = float(-board_.header.height);
    const PointF corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int k = 0; k < 4; ++k) stroke("line", board, corners[k], corners[(k + 1) % 4], Layer::O, 1000);
  }

  void writePlanes() {
    constexpr int kLayers[4] = {Layer::C1, Layer::C2, Layer::I1, Layer::I2};
    bool any = false;
    // The plane area is computed only when at least one existing layer has a plane.
    for (int layer : kLayers) any = any || (hasGroundPlane(board_.header, layer) && layerExists(layer));
    if (!any) return;
    const PlaneArea area = planeArea(board_);
    for (int k = 0; k < 4; ++k) {
      const int layer = kLayers[k];
      if (!hasGroundPlane(board_.header, layer) || !layerExists(layer)) continue;
      // The plane keeps each object's own clearance; the zone keeps the
      // smallest, and pads bring their own larger ones as local clearances.
      std::int32_t clearance = 0;
      for (const LayoutObject& o : board_.objects)
        if (isOnPlaneLayer(o, layer, board_.header) && o.clearance > 0 && (!clearance || o.clearance < clearance))
          clearance = o.clearance;
      // planeNet is indexed by position in kLayers, so this order must match the one used when the
      // nets were built.
      const int net = nets_.planeNet[k];
      for (const PlaneContour& contour : area.contours) {
        // Each outer contour becomes a separate zone. Hole contours, and contours of fewer than
        // three points, are not written.
        if (contour.hole || contour.points.size() < 3) continue;
        w_.open("zone").leaf("net", net).leafQuoted("net_name", nets_.names[size_t(net)]);
        w_.leafQuoted("layer", kicadLayerName(layer)).leafWord("hatch", "edge 0.508");
        w_.open("connect_pads").leaf("clearance", mm(clearance)).close();
        w_.leaf("min_thickness", 0.1);
        // The plane keeps islands that touch nothing of its net.
        w_.open("fill").word("yes").leaf("thermal_gap", mm(clearance)).leaf("thermal_bridge_width", 0.3);
        w_.leaf("island_removal_mode", 1).close();
        w_.open("polygon").open("pts");
        for (PointD p : contour.points) {
          const KPoint q = boardPoint(p);
          w_.leaf("xy", q.x, q.y);
        }
        w_.close().close().close();
      }
    }
  }

  const Board& board_;
  KicadNets nets_;
  SExpressionWriter w_;
  std::map<std::string, int> unmatched_;
};

}  // namespace

// One Writer per board; run emits everything in a single pass.
KicadBoardFile kicadBoardFile(const Board& board) { return Writer(board).run(); }

}  // namespace tracora
