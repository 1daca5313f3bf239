// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/GerberLayers.h"

#include "cam/GerberObjectWriter.h"
#include "checks/GroundPlane.h"
#include "checks/PlaneNetCopper.h"
#include "checks/PlaneArea.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

// gerberKindInfo indexes this array by int(kind) - 1, so entries must stay in enum order from
// CopperTop = 1. The mask kinds read the copper layers.
constexpr std::array<GerberKindInfo, kGerberKindCount> kKinds = {{
    {GerberKind::CopperTop, "COPPER_TOP", Layer::C1, "K1", "_copper_top.gbr"},
    {GerberKind::CopperBottom, "COPPER_BOTTOM", Layer::C2, "K2", "_copper_bottom.gbr"},
    {GerberKind::SilkTop, "SILK_TOP", Layer::S1, "B1", "_silkscreen_top.gbr"},
    {GerberKind::SilkBottom, "SILK_BOTTOM", Layer::S2, "B2", "_silkscreen_bottom.gbr"},
    {GerberKind::CopperInner1, "COPPER_INNER1", Layer::I1, "I1", "_copper_inner1.gbr"},
    {GerberKind::CopperInner2, "COPPER_INNER2", Layer::I2, "I2", "_copper_inner2.gbr"},
    {GerberKind::Outline, "OUTLINE", Layer::O, "U", "_outline.gbr"},
    {GerberKind::SolderMaskTop, "SOLDERMASK_TOP", Layer::C1, "LS1", "_soldermask_top.gbr"},
    {GerberKind::SolderMaskBottom, "SOLDERMASK_BOTTOM", Layer::C2, "LS2", "_soldermask_bottom.gbr"},
    {GerberKind::SmdMaskTop, "SMDMASK_TOP", Layer::C1, "SMD1", "_smdmask_top.gbr"},
    {GerberKind::SmdMaskBottom, "SMDMASK_BOTTOM", Layer::C2, "SMD2", "_smdmask_bottom.gbr"},
}};

constexpr std::int32_t kFrameLineWidth = 20;     // 0.002 mm
constexpr std::int32_t kCentrePunchWidth = 3000;  // 0.3 mm mark
constexpr std::int32_t kMinShrunkPadSide = 500;   // a shrunk paste opening keeps 0.05 mm

bool isCopperKind(GerberKind k) {
  return k == GerberKind::CopperTop || k == GerberKind::CopperBottom || k == GerberKind::CopperInner1 ||
         k == GerberKind::CopperInner2;
}
bool isSolderMaskKind(GerberKind k) { return k == GerberKind::SolderMaskTop || k == GerberKind::SolderMaskBottom; }
bool isSmdMaskKind(GerberKind k) { return k == GerberKind::SmdMaskTop || k == GerberKind::SmdMaskBottom; }

// Traced top-left, top-right, bottom-right, bottom-left, top-left.
void traceFrame(GerberFile& f) {
  const auto c = f.frame().boardCorners();
  f.moveTo(c[0]);
  f.lineTo(c[1]);
  f.lineTo(c[2]);
  f.lineTo(c[3]);
  f.lineTo(c[0]);
}

// The whole board rectangle as one dark region. It is the plane when no outline clips it, and the
// dark background of inverted masks.
void darkBoardRegion(GerberFile& f) {
  f.beginRegion();
  traceFrame(f);
  f.endRegion();
}

std::vector<std::string> x2FileAttributes(GerberKind kind, const GerberOptions& o) {
  const GerberX2Info& x2 = o.x2;
  // Six %TF lines, in this order, are built from options.x2 as given. The polarity line follows
  // gerberFileIsNegative.
  return {"%TF.GenerationSoftware," + x2.software + "*%",
          "%TF.CreationDate," + x2.creationDate + "*%",
          "%TF.ProjectId," + x2.projectName + "," + x2.projectGuid + "," + x2.revision + "*%",
          "%TF.SameCoordinates," + x2.projectGuid + "*%",
          "%TF.FileFunction," + gerberFileFunction(kind, x2.copperLayers) + "*%",
          std::string("%TF.FilePolarity,") + (gerberFileIsNegative(kind, o) ? "Negative" : "Positive") + "*%"};
}

// Chooses and orders the drawing passes for one kind. It holds references to the board, the
// options and the file, so it must not outlive them.
class LayerRecipe {
 public:
  LayerRecipe(const Board& board, GerberKind kind, const GerberOptions& options, GerberFile& file)
      : board_(board), kind_(kind), layer_(gerberKindInfo(kind).layer), options_(options), file_(file),
        writer_(file), x2_(options.x2.enabled) {}

  void write() {
    if (x2_ && kind_ == GerberKind::Outline) file_.setApertureFunction(ApertureFunction::Profile);
    if (kind_ == GerberKind::Outline && options_.includeFrame) {
      file_.setPenwidth(kFrameLineWidth);
      traceFrame(file_);
    }
    if (isCopperKind(kind_)) {
      // Order matters on a plane layer. The plane area is drawn dark, then clearances erase it in
      // clear polarity, then thermal spokes are drawn dark again, and the layer's own copper goes
      // on top. Drawing the spokes before the clearances would erase them.
      if (hasGroundPlane(board_.header, layer_)) {
        const PlaneArea area = planeArea(board_);
        function(ApertureFunction::Conductor);
        planeRegion(area);
        file_.setClearPolarity();
        function(ApertureFunction::None);
        clearancePass();
        file_.setDarkPolarity();
        function(ApertureFunction::Conductor);
        thermalPass(area);
      }
      // The objects get copper aperture functions only when X2 is on, and the marking is switched
      // off again afterwards.
      writer_.markCopperFunctions(x2_);
      normalPass();
      writer_.markCopperFunctions(false);
      function(ApertureFunction::None);
      // Holes come last so their clear layer cuts through every earlier pass.
      if (options_.punchHoles) holePass();
    } else if (isSolderMaskKind(kind_)) {
      maskPass();
    } else if (isSmdMaskKind(kind_)) {
      smdMaskPass();
    } else {
      normalPass();
    }
  }

 private:
  template <class Fn>
  void forEachOnLayer(Fn fn) {
    for (const LayoutObject& o : board_.objects)
      if (isOnPlaneLayer(o, layer_, board_.header)) fn(o);
  }

  // What takes part in the layer's plane: its objects, and the barrels of
  // pads of other layers that a plane with a net meets.
  template <class Fn>
  void forEachInPlane(Fn fn) {
    for (const LayoutObject& o : board_.objects)
      if (isInPlaneOf(o, layer_, board_.header)) fn(o);
  }

  void normalPass() {
    forEachOnLayer([&](const LayoutObject& o) {
      // Only objects passing isPlaneCopper are written, unenlarged and dark.
      if (isPlaneCopper(o)) writer_.writeObject(o, 0, false);
    });
  }

  void clearancePass() {
    const PlaneNetCopper netCopper = PlaneNetCopper::of(board_);
    forEachInPlane([&](const LayoutObject& o) {
      // Each object that cuts the plane is written enlarged by its grow value, as a clearance.
      const PlaneCutout c = planeCutout(o, layer_, netCopper);
      if (c.cut != PlaneCut::None) writer_.writeObject(o, c.grow, true);
    });
  }

  // The plane's area: the board rectangle, or inside a closed outline its
  // contours in order, holes with clear polarity.
  void planeRegion(const PlaneArea& area) {
    if (!area.clipped) {
      darkBoardRegion(file_);
      return;
    }
    bool clear = false;
    for (const PlaneContour& c : area.contours) {
      // Polarity changes only when a contour's hole flag differs from the previous contour's. Dark
      // is restored at the end.
      if (c.hole != clear) {
        clear = c.hole;
        if (clear)
          file_.setClearPolarity();
        else
          file_.setDarkPolarity();
      }
      std::vector<OutputPoint> points;
      // Points are only offset here; polygonRegion mirrors them on output.
      for (PointD p : c.points) points.push_back(file_.frame().unmirrored(p.x, p.y));
      file_.polygonRegion(points);
    }
    if (clear) file_.setDarkPolarity();
  }

  void thermalPass(const PlaneArea& area) {
    forEachInPlane([&](const LayoutObject& o) {
      // Only objects with plane spokes get thermals; through-hole and SMD pads use different
      // writers.
      if (!hasPlaneSpokes(o, board_.header, layer_)) return;
      if (o.type == Kind::Pad) writer_.writePadThermal(o, layer_, &area);
      if (o.type == Kind::Smd) writer_.writeSmdThermal(o, &area);
    });
  }

  void holePass() {
    file_.beginHoleLayer();
    forEachOnLayer([&](const LayoutObject& o) {
      if (o.type != Kind::Pad) return;
      // The drill diameter is taken as twice size2, rounded. For example, size2 4000 gives 8000
      // units, 0.8 mm.
      const std::int32_t drill = roundToInt32(2.0 * double(o.size2));
      if (drill <= 0) return;  // no hole to punch
      file_.setPenwidth(options_.centrePunch ? kCentrePunchWidth : drill);
      if (o.hasSlot()) {
        // A slot is punched as itself: its centre line drawn as wide as the drill.
        file_.moveTo(file_.frame().unmirrored(double(o.x) - o.slot.x, double(o.y) - o.slot.y));
        file_.lineTo(file_.frame().unmirrored(double(o.x) + o.slot.x, double(o.y) + o.slot.y));
        return;
      }
      file_.moveTo(file_.frame().unmirrored(o.x, o.y));
      file_.flash();
    });
  }

  void maskPass() {
    // Inverted: the board is dark and the openings clear. Otherwise the openings themselves are
    // dark, which is the negative file that gerberFileIsNegative reports.
    if (options_.invertedSolderMask) {
      darkBoardRegion(file_);
      file_.setClearPolarity();
    }
    forEachOnLayer([&](const LayoutObject& o) {
      // Objects without mask and cutouts are skipped. Mask-only zones are skipped here and written
      // by the next loop.
      if (!o.solderMask || o.cutout || o.isMaskOnlyZone()) return;
      if (o.type == Kind::Pad) {
        if (options_.maskPads) writer_.writeObject(o, options_.maskOffsetPads, false);
      } else if (o.type == Kind::Smd) {
        if (options_.maskSmdPads) writer_.writeObject(o, options_.maskOffsetSmdPads, false);
      } else if (options_.maskOthers) {
        writer_.writeObject(o, options_.maskOffsetOthers, false);
      }
    });
    forEachOnLayer([&](const LayoutObject& o) {
      // Mask-only zones are written after the openings, in whatever polarity the first part left.
      if (o.isMaskOnlyZone()) writer_.writeMaskZone(o);
    });
  }

  void smdMaskPass() {
    if (options_.invertedSmdMask) {
      darkBoardRegion(file_);
      file_.setClearPolarity();
    }
    forEachOnLayer([&](const LayoutObject& o) {
      if (o.type != Kind::Smd || o.cutout) return;
      std::int32_t a = options_.smdMaskOffset;
      // A shrinking offset stops at kMinShrunkPadSide. With offset -300 and size1 1000, 2·(-300) +
      // 1000 = 400 ≤ 500, so a = -250, leaving exactly 500. The size2 test then runs on the
      // adjusted value, whatever its sign.
      if (a < 0 && 2.0 * a + o.size1 <= kMinShrunkPadSide) a = -roundToInt32((o.size1 - kMinShrunkPadSide) / 2.0);
      if (2.0 * a + o.size2 <= kMinShrunkPadSide) a = -roundToInt32((o.size2 - kMinShrunkPadSide) / 2.0);
      writer_.writeObject(o, a, false);
    });
  }

  void function(ApertureFunction f) {
    // Without X2 no aperture function is set at all.
    if (x2_) file_.setApertureFunction(f);
  }

  const Board& board_;
  GerberKind kind_;
  int layer_;
  const GerberOptions& options_;
  GerberFile& file_;
  GerberObjectWriter writer_;
  bool x2_;
};

}  // namespace

// kind must be one of the eleven enum values; CopperTop maps to index 0.
const GerberKindInfo& gerberKindInfo(GerberKind kind) { return kKinds[size_t(int(kind) - 1)]; }
const std::array<GerberKindInfo, kGerberKindCount>& allGerberKinds() { return kKinds; }

std::string gerberFileFunction(GerberKind kind, int copperLayers) {
  switch (kind) {
    case GerberKind::CopperTop: return "Copper,L1,Top";
    // The bottom copper's layer number is the copper layer count: 4 gives "Copper,L4,Bot". The
    // inner layers are fixed at L2 and L3.
    case GerberKind::CopperBottom: return "Copper,L" + std::to_string(copperLayers) + ",Bot";
    case GerberKind::CopperInner1: return "Copper,L2,Inr";
    case GerberKind::CopperInner2: return "Copper,L3,Inr";
    case GerberKind::SilkTop: return "Legend,Top";
    case GerberKind::SilkBottom: return "Legend,Bot";
    case GerberKind::SolderMaskTop: return "Soldermask,Top";
    case GerberKind::SolderMaskBottom: return "Soldermask,Bot";
    case GerberKind::SmdMaskTop: return "Paste,Top";
    case GerberKind::SmdMaskBottom: return "Paste,Bot";
    case GerberKind::Outline: return "Profile,NP";
  }
  return "Other,Unknown";
}

bool gerberFileIsNegative(GerberKind kind, const GerberOptions& o) {
  // A solder mask is negative unless inverted; a paste mask is negative only when inverted; every
  // other kind is positive.
  if (isSolderMaskKind(kind)) return !o.invertedSolderMask;
  if (isSmdMaskKind(kind)) return o.invertedSmdMask;
  return false;
}

bool gerberKindHasContent(const Board& board, GerberKind kind) {
  if (kind == GerberKind::Outline) return true;
  const int layer = gerberKindInfo(kind).layer;
  for (const LayoutObject& o : board.objects) {
    if (!isOnPlaneLayer(o, layer, board.header)) continue;
    // A solder mask needs an object with solderMask set, a paste mask needs an Smd, and every
    // other kind needs any object on the layer. No option is consulted.
    if (isSolderMaskKind(kind) ? o.solderMask != 0 : isSmdMaskKind(kind) ? o.type == Kind::Smd : true) return true;
  }
  return false;
}

GerberOutput gerberLayerFile(const Board& board, GerberKind kind, const GerberOptions& options, bool useOrigin) {
  GerberFile file(gerberKindInfo(kind).layerName, OutputFrame::forBoard(board.header, useOrigin, options.mirror));
  // The attributes are set before writing, and finish puts them first in the header.
  if (options.x2.enabled) file.setFileAttributes(x2FileAttributes(kind, options));
  LayerRecipe(board, kind, options, file).write();
  return file.finish();
}

}  // namespace tracora
